// Benchmark of an area reaching far beyond the photo (x0 = y0 = -4, x1 = y1 = 5, turned 12.5
// degrees): time and peak memory of a 40-image batch against the same batch with a normal area,
// each in a fresh child process, best of the given number of rounds.
//
//   bench_area_longe [pasta-de-dados] [repeticoes]
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/comum.h"
#include "engine/entrada/imagem.h"
#include "engine/lote/lote.h"

namespace {

using namespace bench;

// In the full run 4 mockups by 10 designs give the 40-image batch; the second argument of each
// constant is its size in the tiny run.
const int MOCKUPS = tamanho(4, 2);
const int ARTES = tamanho(10, 2);
const int LARGURA = tamanho(2000, 400);
const int ALTURA = tamanho(1500, 300);
const int LADO_ARTE = tamanho(1500, 150);

// Both runs build their slot here, so the two batches share the same folder of designs, larg and
// 12.5-degree turn; only the box differs. With x0 = -4 and x1 = 5 the box is nine photo widths
// across and starts four widths left of the photo.
engine::Area area(double x0, double y0, double x1, double y1, const fs::path& artes) {
  engine::Area a;
  a.nome = "Arte";
  a.tipo = engine::TipoArea::arte;
  a.caminho = artes.string();
  a.x0 = x0, a.y0 = y0, a.x1 = x1, a.y1 = y1;
  a.larg = 0.95;
  a.angulo = 12.5;
  return a;
}

// The data generator and both children take their mockup paths from here, so all three agree on
// the names.
std::vector<std::string> mockups_em(const fs::path& pasta) {
  std::vector<std::string> m;
  for (int i = 0; i < MOCKUPS; ++i)
    m.push_back((pasta / ("mockup-" + std::to_string(i) + ".jpg")).string());
  return m;
}

void preparar_dados(const fs::path& pasta) {
  const auto mockups = mockups_em(pasta);
  // Only the last mockup and the last design are checked; if both exist, the whole set is taken as
  // already made and reused.
  const fs::path ultima = pasta / "artes" / ("arte-" + std::to_string(ARTES - 1) + ".png");
  if (fs::exists(mockups.back()) && fs::exists(ultima)) return;
  std::fprintf(stderr, "Gerando dados em %s ...\n", pasta.c_str());
  fs::create_directories(pasta / "artes");
  for (int i = 0; i < MOCKUPS; ++i) fazer_mockup(mockups[i], i, LARGURA, ALTURA);
  for (int i = 0; i < ARTES; ++i)
    fazer_arte(pasta / "artes" / ("arte-" + std::to_string(i) + ".png"), i, LADO_ARTE);
}

// Child: the batch with the normal or the far-reaching area.
int medir(const fs::path& pasta, bool longe) {
  // Each side has its own output folder, emptied first, so conferir counts only this run's files.
  const fs::path saida = pasta / (longe ? "saida-longe" : "saida-normal");
  fs::remove_all(saida);
  const engine::Area a =
      longe ? area(-4, -4, 5, 5, pasta / "artes") : area(0.37, 0.3, 0.63, 0.7, pasta / "artes");
  // Only gerar_lote is timed, not the slot setup or the folder removal.
  const auto t0 = Relogio::now();
  const engine::ContagemLote c = engine::gerar_lote(mockups_em(pasta), {a}, saida.string(), {});
  // The count must equal MOCKUPS * ARTES (40 in the full run), or the benchmark fails.
  conferir(longe ? "area muito alem" : "area normal", c.gravadas, MOCKUPS * ARTES, saida);
  // This single line of count, seconds and peak KB is the child's report to the parent.
  std::printf("%d %.4f %ld\n", c.gravadas, segundos_desde(t0), pico_kb());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  engine::iniciar();
  if (VIPS_INIT(argv[0]) != 0) return 1;
  // A child is recognised by exactly two arguments with a mode flag, and it returns before the
  // parent path, so it never regenerates data.
  if (argc == 3 && std::strcmp(argv[1], "--normal") == 0) return medir(argv[2], false);
  if (argc == 3 && std::strcmp(argv[1], "--longe") == 0) return medir(argv[2], true);

  const fs::path pasta = argc > 1 ? fs::path(argv[1]) : fs::path("bench-dados-longe");
  // A missing or non-numeric count becomes 3 or 1 respectively, because std::max keeps at least
  // one round.
  const int repeticoes = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
  preparar_dados(pasta);
  // The parent re-runs its own executable as each child, located through /proc/self/exe.
  const std::string eu = fs::canonical("/proc/self/exe").string();
  Medida normal, longe;
  // Starting at 1e9 seconds makes the first round's measurements always replace these.
  normal.segundos = longe.segundos = 1e9;
  for (int r = 0; r < repeticoes; ++r) {
    const Medida n = rodar_filho(eu.c_str(), "--normal", pasta, MOCKUPS * ARTES);
    const Medida l = rodar_filho(eu.c_str(), "--longe", pasta, MOCKUPS * ARTES);
    std::fprintf(stderr, "  rodada %d: normal %.2f s (%ld MB), longe %.2f s (%ld MB)\n", r + 1,
                 n.segundos, n.pico_kb / 1024, l.segundos, l.pico_kb / 1024);
    // The whole Medida of the fastest round is kept, so the peak memory shown is that round's, not
    // the highest seen.
    if (n.segundos < normal.segundos) normal = n;
    if (l.segundos < longe.segundos) longe = l;
  }
  std::printf("imagens:            %d normal, %d longe (%d mockups de %d x %d, %d artes)\n",
              normal.imagens, longe.imagens, MOCKUPS, LARGURA, ALTURA, ARTES);
  std::printf("area normal:        %.2f s, pico %ld MB\n", normal.segundos, normal.pico_kb / 1024);
  std::printf("area muito alem:    %.2f s, pico %ld MB\n", longe.segundos, longe.pico_kb / 1024);
  // Above 1 means the far-reaching area is slower than the normal one.
  std::printf("razao de tempo:     %.2f\n", longe.segundos / normal.segundos);
  return 0;
}
