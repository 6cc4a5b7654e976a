// Batch benchmark: images per second of gerar_lote against the least work any batch must do (the
// floor), measured in the same run, plus the peak memory of a batch.
//
//   bench_lote [pasta-de-dados] [repeticoes]
//
// Builds a deterministic, photo-like data set once (6 mockups of about 20 MP as JPEG, 24 RGBA
// artworks of 1500 x 1500 as PNG, a logo), then runs the batch and the floor in fresh child
// processes (so each peak memory is that run's own), best of `repeticoes` for each. With
// MARVESSA_BENCH_PERSPECTIVA set (see perspectiva_do_ambiente), the art area is in perspective.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/comum.h"
#include "bench/piso.h"
#include "engine/entrada/imagem.h"
#include "engine/jpeg/gravacao.h"
#include "engine/lote/lote.h"
#include "engine/lote/pool.h"

namespace {

using namespace bench;

const int MOCKUPS = tamanho(6, 2);
const int ARTES = tamanho(24, 3);
const int LARGURA = tamanho(5472, 547);  // 5472 x 3648 = 19.96 MP, a common camera size
const int ALTURA = tamanho(3648, 365);
const int LADO_ARTE = tamanho(1500, 150);
constexpr int QUALIDADE = 92;

struct Dados {
  std::vector<std::string> mockups;
  std::vector<engine::Area> areas;
  std::vector<std::string> artes;
};

Dados dados_em(const fs::path& pasta) {
  Dados d;
  for (int i = 0; i < MOCKUPS; ++i) {
    d.mockups.push_back((pasta / ("mockup-" + std::to_string(i) + ".jpg")).string());
  }
  for (int i = 0; i < ARTES; ++i) {
    d.artes.push_back((pasta / "artes" / ("arte-" + std::to_string(100 + i) + ".png")).string());
  }
  engine::Area logo;
  logo.nome = "Logo";
  logo.tipo = engine::TipoArea::fixo;
  logo.caminho = (pasta / "logo.png").string();
  logo.x0 = 0.62, logo.y0 = 0.2, logo.x1 = 0.7, logo.y1 = 0.28, logo.larg = 0.9;
  engine::Area peito;
  peito.nome = "Peito";
  peito.caminho = (pasta / "artes").string();
  peito.x0 = 0.37, peito.y0 = 0.3, peito.x1 = 0.63, peito.y1 = 0.7, peito.angulo = 12.5;
  perspectiva_do_ambiente(peito, LARGURA, ALTURA);
  d.areas = {logo, peito};
  return d;
}

void preparar_dados(const fs::path& pasta) {
  const Dados d = dados_em(pasta);
  if (fs::exists(d.artes.back()) && fs::exists(pasta / "logo.png")) return;
  std::fprintf(stderr, "Gerando dados em %s ...\n", pasta.c_str());
  fs::create_directories(pasta / "artes");
  for (int i = 0; i < MOCKUPS; ++i) fazer_mockup(d.mockups[i], i, LARGURA, ALTURA);
  for (int i = 0; i < ARTES; ++i) fazer_arte(d.artes[i], i, LADO_ARTE);
  fazer_arte(pasta / "logo.png", 99, LADO_ARTE * 2 / 5);
}

// Child: the batch as the window runs it (parallel path, JPEG at 92).
int medir_lote(const fs::path& pasta) {
  const Dados d = dados_em(pasta);
  const fs::path saida = pasta / "saida-lote";
  fs::remove_all(saida);
  const auto t0 = Relogio::now();
  const int feitos =
      engine::gerar_lote(d.mockups, d.areas, saida.string(), {.qual = QUALIDADE}).gravadas;
  const double s = segundos_desde(t0);
  conferir("lote", feitos, MOCKUPS * ARTES, saida);
  std::printf("%d %.4f %ld\n", feitos, s, pico_kb());
  return 0;
}

// Child: the least work any batch must do. Each artwork decoded once, each mockup decoded once,
// each output JPEG-encoded from the decoded base at the same settings, on the same threads.
int medir_piso(const fs::path& pasta) {
  const Dados d = dados_em(pasta);
  const fs::path saida = pasta / "saida-piso";
  fs::remove_all(saida);
  fs::create_directories(saida);
  const auto t0 = Relogio::now();
  const int feitos = rodar_piso(d.mockups, d.artes, ARTES, saida, QUALIDADE);
  const double s = segundos_desde(t0);
  conferir("piso", feitos, MOCKUPS * ARTES, saida);
  std::printf("%d %.4f %ld\n", feitos, s, pico_kb());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  engine::iniciar();
  if (VIPS_INIT(argv[0]) != 0) return 1;
  if (argc == 3 && std::strcmp(argv[1], "--lote") == 0) return medir_lote(argv[2]);
  if (argc == 3 && std::strcmp(argv[1], "--piso") == 0) return medir_piso(argv[2]);

  const fs::path pasta = argc > 1 ? fs::path(argv[1]) : fs::path("bench-dados");
  const int repeticoes = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
  const int planejadas = MOCKUPS * ARTES;
  preparar_dados(pasta);
  const std::string eu = fs::canonical("/proc/self/exe").string();

  Medida lote, piso;
  lote.segundos = piso.segundos = 1e9;
  for (int r = 0; r < repeticoes; ++r) {
    // Alternate the two so that load from elsewhere on the machine hits both alike.
    const Medida p = rodar_filho(eu.c_str(), "--piso", pasta, planejadas);
    const Medida l = rodar_filho(eu.c_str(), "--lote", pasta, planejadas);
    std::fprintf(stderr, "  rodada %d: piso %.2f s, lote %.2f s (%ld MB)\n", r + 1, p.segundos,
                 l.segundos, l.pico_kb / 1024);
    if (p.segundos < piso.segundos) piso = p;
    if (l.segundos < lote.segundos) lote.segundos = l.segundos, lote.imagens = l.imagens;
    lote.pico_kb = std::max(lote.pico_kb, l.pico_kb);
    piso.pico_kb = std::max(piso.pico_kb, p.pico_kb);
  }
  const double base_mb = LARGURA * static_cast<double>(ALTURA) * 4 / (1024 * 1024);
  std::printf("workers:              %d\n", engine::numero_de_workers());
  std::printf("imagens:              %d (%d mockups x %d artes)\n", lote.imagens, MOCKUPS, ARTES);
  std::printf("gerar_lote:           %.2f s, %.2f imagens/s\n", lote.segundos,
              lote.imagens / lote.segundos);
  std::printf("piso:                 %.2f s, %.2f imagens/s\n", piso.segundos,
              piso.imagens / piso.segundos);
  std::printf("razao lote/piso:      %.2f (meta <= 1.5)\n", lote.segundos / piso.segundos);
  std::printf(
      "pico de memoria:      %.0f MB (meta < %.0f MB = base %.0f MB + 300 MB; piso %.0f MB)\n",
      lote.pico_kb / 1024.0, base_mb + 300, base_mb, piso.pico_kb / 1024.0);
  return 0;
}
