// Batch benchmark on data that looks like a print shop's: gerar_lote encoding every output whole
// and gerar_lote copying the JPEG photos' blocks, against their floor in the same run; the time of
// each phase of one image, the peak memory against its bound, how close the two ways are inside the
// areas, how much larger the restart markers make a file, and (with --escala) how the time per
// image follows the number of designs and the photo's size, or (with --realismo) what a realism of
// 0.6 on the art area costs, or (with --tamanhos) the batch at 1080 and 2048 px on the longer side
// against the photo's own size. With MARVESSA_BENCH_PERSPECTIVA set (see perspectiva_do_ambiente),
// the art area is in perspective.
//
//   bench_lote_real [pasta-de-dados] [repeticoes] [--escala | --realismo | --tamanhos]
//
// The data: 6 portrait photos of 4000 x 5000 with grain (the last one a PNG with its background cut
// out), 24 RGBA designs of mixed proportions around 1500 x 1500 with transparent margins and soft
// shadows, a large art area (60% x 44% of the photo, larg 0.9, turned 12.5 degrees, anchored at the
// centre) and a fixed logo overlapping it; JPEG at quality 90, 144 outputs. Then two more data sets
// of the same kind: 12 photos x 8 designs, and 1 photo x 96 designs. Each measurement runs in a
// fresh child process, so each peak memory and page-fault count is that run's own.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/comum.h"
#include "bench/dados_reais.h"
#include "bench/piso.h"
#include "engine/colocacao/encaixe.h"
#include "engine/entrada/imagem.h"
#include "engine/jpeg/faixas_jpeg.h"
#include "engine/jpeg/gravacao.h"
#include "engine/jpeg/jpeg_blocos.h"
#include "engine/lote/colocados.h"
#include "engine/lote/lote.h"
#include "engine/lote/pool.h"
#include "plataforma/plataforma.h"

namespace {

using namespace bench;

constexpr int QUALIDADE = 90;
constexpr double REALISMO = 0.6;  // the art area's realism in the --realismo comparison

// One data set; written beside its files so that a child process knows what it measures.
struct Conjunto {
  int mockups = 6;
  int designs = 24;
  int largura = 4000;
  int altura = 5000;

  std::string foto(int i) const {
    return "foto-" + std::to_string(i) + (i == mockups - 1 && mockups > 1 ? ".png" : ".jpg");
  }
  int imagens() const { return mockups * designs; }
};

// The representative data set, or a tenth of its sides with a few files in the tiny run.
Conjunto conjunto_padrao() {
  return pequeno() ? Conjunto{2, 3, 400, 500} : Conjunto{};
}

// Two more shapes of batch: many photos per design (12 x 8) and many designs on one photo (1 x 96).
struct Extra {
  const char* nome;
  Conjunto c;
};
std::vector<Extra> conjuntos_extras() {
  if (pequeno()) return {{"fotos-12x8", {3, 2, 400, 500}}, {"fotos-1x96", {1, 6, 400, 500}}};
  return {{"fotos-12x8", {12, 8, 4000, 5000}}, {"fotos-1x96", {1, 96, 4000, 5000}}};
}

// Designs are a tenth of their size in the tiny run, as its photos are.
std::pair<int, int> tamanho_design_rodada(int n) {
  const auto [w, h] = tamanho_design(n);
  const int fator = tamanho(1, 10);
  return {w / fator, h / fator};
}

Conjunto ler_conjunto(const fs::path& pasta) {
  Conjunto c;
  std::ifstream(pasta / "conjunto.txt") >> c.mockups >> c.designs >> c.largura >> c.altura;
  return c;
}

struct Dados {
  Conjunto c;
  std::vector<std::string> mockups;
  std::vector<std::string> designs;
  std::string logo;
  std::vector<engine::Area> areas;
};

Dados dados_em(const fs::path& pasta) {
  Dados d;
  d.c = ler_conjunto(pasta);
  for (int i = 0; i < d.c.mockups; ++i) d.mockups.push_back((pasta / d.c.foto(i)).string());
  for (int i = 0; i < d.c.designs; ++i) {
    char nome[32];
    std::snprintf(nome, sizeof nome, "design-%03d.png", i);
    d.designs.push_back((pasta / "designs" / nome).string());
  }
  d.logo = (pasta / "logo.png").string();
  d.areas = areas_representativas(d.logo, (pasta / "designs").string());
  perspectiva_do_ambiente(d.areas[1], d.c.largura, d.c.altura);
  return d;
}

void preparar_dados(const fs::path& pasta, const Conjunto& c) {
  fs::create_directories(pasta / "designs");
  std::ofstream(pasta / "conjunto.txt")
      << c.mockups << ' ' << c.designs << ' ' << c.largura << ' ' << c.altura << '\n';
  const Dados d = dados_em(pasta);
  if (fs::exists(d.designs.back()) && fs::exists(d.mockups.back()) && fs::exists(d.logo)) return;
  std::fprintf(stderr, "Gerando dados em %s ...\n", pasta.c_str());
  for (int i = 0; i < c.mockups; ++i) {
    fazer_foto(d.mockups[i], i, c.largura, c.altura, i == c.mockups - 1);
  }
  for (int i = 0; i < c.designs; ++i) {
    const auto [w, h] = tamanho_design_rodada(i);
    fazer_design(d.designs[i], i, w, h);
  }
  fazer_design(d.logo, 7, 700 / tamanho(1, 10), 450 / tamanho(1, 10));
}

void imprimir_medida(double segundos, int imagens) {
  std::printf("%d %.4f %ld %ld %.3f\n", imagens, segundos, pico_kb(), faltas_de_pagina(),
              segundos_de_cpu());
}

// Child: the batch as the window runs it (parallel path), every output encoded whole (`blocos`
// false) or from the JPEG photos' blocks where they qualify (the PNG photo is encoded whole); with
// `realismo`, the art area at that realism; with `lado_maior`, every output at that size.
int medir_lote(const fs::path& pasta, bool blocos, double realismo = 0,
               int lado_maior = engine::LADO_MAIOR_ORIGINAL) {
  Dados d = dados_em(pasta);
  d.areas[1].realismo = realismo;
  const fs::path saida =
      pasta / (lado_maior > 0 ? "saida-" + std::to_string(lado_maior)
                              : std::string(blocos ? "saida-blocos" : "saida-lote"));
  fs::remove_all(saida);
  const auto t0 = Relogio::now();
  const int feitos =
      engine::gerar_lote(
          d.mockups, d.areas, saida.string(),
          {.qual = QUALIDADE, .lado_maior = lado_maior, .copiar_blocos_jpeg = blocos})
          .gravadas;
  conferir(blocos ? "lote (blocos)" : "lote", feitos, d.c.imagens(), saida);
  imprimir_medida(segundos_desde(t0), feitos);
  return 0;
}

// How close the two ways are inside the art area's box: the lowest and the mean PSNR of the colour
// over the outputs of the JPEG photos with the first designs (the last run's files of each way).
std::pair<double, double> psnr_nas_areas(const fs::path& pasta) {
  const Dados d = dados_em(pasta);
  const engine::Area& a = d.areas[1];
  double menor = 1e9, soma = 0;
  int n = 0;
  for (int m = 1; m < d.c.mockups; ++m) {
    for (int i = 0; i < 3; ++i) {
      char nome[64];
      std::snprintf(nome, sizeof nome, "design-%03d %d.jpg", i, m);
      const auto x = engine::abrir_imagem((pasta / "saida-blocos" / nome).string()).decodificar();
      const auto y = engine::abrir_imagem((pasta / "saida-lote" / nome).string()).decodificar();
      double erro = 0;
      long amostras = 0;
      for (int py = static_cast<int>(a.y0 * y.altura()); py < a.y1 * y.altura(); ++py) {
        for (int px = static_cast<int>(a.x0 * y.largura()); px < a.x1 * y.largura(); ++px) {
          for (int k = 0; k < 3; ++k, ++amostras) {
            const double e = x.linha(py)[px * 4 + k] - y.linha(py)[px * 4 + k];
            erro += e * e;
          }
        }
      }
      const double psnr = 10 * std::log10(255.0 * 255.0 * amostras / std::max(erro, 1e-9));
      menor = std::min(menor, psnr);
      soma += psnr;
      ++n;
    }
  }
  return {menor, soma / n};
}

// Child: the least work any batch must do. Every design and mockup decoded once, every output
// encoded from the decoded photo at the batch's own settings (quality, chroma subsampling, writer),
// on as many threads.
int medir_piso(const fs::path& pasta) {
  const Dados d = dados_em(pasta);
  const fs::path saida = pasta / "saida-piso";
  fs::remove_all(saida);
  fs::create_directories(saida);
  std::vector<std::string> uma_vez = d.designs;
  uma_vez.push_back(d.logo);
  const auto t0 = Relogio::now();
  const int feitos = rodar_piso(d.mockups, uma_vez, d.c.designs, saida, QUALIDADE);
  conferir("piso", feitos, d.c.imagens(), saida);
  imprimir_medida(segundos_desde(t0), feitos);
  return 0;
}

// Child: one image's phases, on one thread, over the first and the last (PNG) mockup with every
// design: decoding, placing (once per design, as the batch does when the placed set fits),
// compositing the rows, encoding into memory, writing the bytes to a file. Prints the seconds of
// each phase per image.
int medir_fases(const fs::path& pasta) {
  const Dados d = dados_em(pasta);
  const fs::path saida = pasta / "saida-fases";
  fs::remove_all(saida);
  fs::create_directories(saida);
  double decodificar = 0, colocar = 0, compor = 0, codificar = 0, gravar = 0, blocos = 0;
  double inteiras = 0, com_marcas = 0;  // bytes of a few outputs without and with restart markers
  std::vector<std::uint8_t> marcas;
  int imagens = 0, imagens_blocos = 0;
  auto t = Relogio::now();
  auto marcar = [&t](double& fase) {
    fase += segundos_desde(t);
    t = Relogio::now();
  };
  const engine::Imagem logo = engine::abrir_imagem(d.logo).decodificar();
  std::vector<engine::Imagem> designs;
  for (const auto& a : d.designs)
    designs.push_back(engine::abrir_imagem(a, engine::Acesso::sequencial).decodificar());
  marcar(decodificar);
  for (int m : {0, d.c.mockups - 1}) {
    t = Relogio::now();
    const engine::Imagem base =
        engine::abrir_imagem(d.mockups[m], engine::Acesso::sequencial).decodificar();
    const int w = base.largura();
    const int h = base.altura();
    // The JPEG photo's blocks, for the outputs written the other way (timed apart).
    const auto foto_blocos = engine::ler_blocos_jpeg(d.mockups[m], QUALIDADE);
    marcar(decodificar);
    const engine::Colocado posto_logo = engine::colocar(logo.como_vips(), d.areas[0], w, h);
    std::vector<engine::Colocado> postos;
    for (const auto& des : designs)
      postos.push_back(engine::colocar(des.como_vips(), d.areas[1], w, h));
    marcar(colocar);
    std::vector<std::uint8_t> linha(static_cast<std::size_t>(w) * 4);
    // The rows as the batch composes them, kept so that encoding is timed on its own; the buffers
    // are reused from image to image, as the batch's are.
    std::vector<std::vector<std::uint8_t>> compostas(static_cast<std::size_t>(h));
    std::vector<bool> tocadas(static_cast<std::size_t>(h));
    for (std::size_t i = 0; i < postos.size(); ++i, ++imagens) {
      const engine::Colocado* ambos[] = {&posto_logo, &postos[i]};
      for (int y = 0; y < h; ++y) {
        bool tocada = false;
        for (const auto* c : ambos) {
          if (y < c->y() || y >= c->y() + c->altura()) continue;
          if (!tocada) std::memcpy(linha.data(), base.linha(y), linha.size());
          tocada = true;
          c->compor_linha(linha.data(), y, w);
        }
        tocadas[y] = tocada;
        if (tocada) compostas[y].assign(linha.begin(), linha.end());
      }
      marcar(compor);
      char* bytes = nullptr;
      std::size_t tamanho = 0;
      std::FILE* memoria = open_memstream(&bytes, &tamanho);
      engine::gravar_jpeg(
          memoria, w, h, [&](int y) { return tocadas[y] ? compostas[y].data() : base.linha(y); },
          QUALIDADE);
      std::fclose(memoria);
      marcar(codificar);
      if (i < 3) {
        // The price of the restart markers: the same image with them, timed apart.
        inteiras += static_cast<double>(tamanho);
        com_marcas += static_cast<double>(engine::codificar_jpeg_com_reinicios(
            marcas, 0, w, h,
            [&](int y) { return tocadas[y] ? compostas[y].data() : base.linha(y); }, QUALIDADE,
            engine::mcus_por_reinicio(w, QUALIDADE)));
        t = Relogio::now();
      }
      if (foto_blocos) {
        std::vector<engine::Retangulo> tocados;
        for (const auto* c : ambos) {
          tocados.push_back({c->x(), c->y(), c->x() + c->largura(), c->y() + c->altura()});
        }
        std::free(bytes);
        memoria = open_memstream(&bytes, &tamanho);
        engine::gravar_jpeg_blocos(memoria, *foto_blocos, base, tocados, [&](int y) {
          return tocadas[y] ? compostas[y].data() : base.linha(y);
        });
        std::fclose(memoria);
        marcar(blocos);
        ++imagens_blocos;
      }
      const fs::path destino = saida / ("f" + std::to_string(m) + "-" + std::to_string(i) + ".jpg");
      const fs::path temporario = destino.string() + ".tmp";
      std::FILE* arquivo = std::fopen(temporario.c_str(), "wb");
      std::fwrite(bytes, 1, tamanho, arquivo);
      std::fclose(arquivo);
      fs::rename(temporario, destino);
      std::free(bytes);
      marcar(gravar);
    }
  }
  conferir("fases", imagens, 2 * d.c.designs, saida);
  std::printf("%.4f %.4f %.4f %.4f %.4f %.4f %.5f\n", blocos / std::max(1, imagens_blocos),
              decodificar / imagens, colocar / imagens, compor / imagens, codificar / imagens,
              gravar / imagens, com_marcas / inteiras);
  return 0;
}

// Runs the --fases child and returns what it printed.
std::string rodar_fases(const std::string& eu, const fs::path& pasta) {
  const std::string comando = "'" + eu + "' --fases '" + pasta.string() + "'";
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> cano(popen(comando.c_str(), "r"), pclose);
  char buf[256] = {};
  if (!cano || !std::fgets(buf, sizeof buf, cano.get())) falhar("fases: nada medido");
  return buf;
}

struct Comparacao {
  Medida lote, blocos, piso;
};

// The best time of `m` so far in `melhor`, with the highest peak seen.
void guardar_melhor(Medida& melhor, const Medida& m) {
  const long pico = std::max(melhor.pico_kb, m.pico_kb);
  if (m.segundos < melhor.segundos) melhor = m;
  melhor.pico_kb = pico;
}

// Best of `repeticoes` of the batch both ways and of their floor, alternated so that load from
// elsewhere on the machine hits all alike; peaks are the highest seen.
Comparacao comparar(const std::string& eu, const fs::path& pasta, int repeticoes) {
  Comparacao c;
  c.lote.segundos = c.blocos.segundos = c.piso.segundos = 1e9;
  const int planejadas = ler_conjunto(pasta).imagens();
  for (int r = 0; r < repeticoes; ++r) {
    const Medida p = rodar_filho(eu.c_str(), "--piso", pasta, planejadas);
    const Medida l = rodar_filho(eu.c_str(), "--lote", pasta, planejadas);
    const Medida b = rodar_filho(eu.c_str(), "--blocos", pasta, planejadas);
    std::fprintf(stderr,
                 "  %s rodada %d: piso %.2f s, lote %.2f s (%ld MB), blocos %.2f s (%ld MB), "
                 "razoes %.2f %.2f (CPU lote/piso %.2f)\n",
                 pasta.filename().c_str(), r + 1, p.segundos, l.segundos, l.pico_kb / 1024,
                 b.segundos, b.pico_kb / 1024, l.segundos / p.segundos, b.segundos / p.segundos,
                 l.cpu / p.cpu);
    guardar_melhor(c.piso, p);
    guardar_melhor(c.lote, l);
    guardar_melhor(c.blocos, b);
  }
  return c;
}

// The price of realism: the batch as the window runs it (blocks copied where they can be) with its
// art area flat and at REALISMO, alternated, best of `repeticoes` each.
void realismo(const std::string& eu, const fs::path& pasta, int repeticoes) {
  Medida plano{}, realista{};
  plano.segundos = realista.segundos = 1e9;
  const int planejadas = ler_conjunto(pasta).imagens();
  for (int r = 0; r < repeticoes; ++r) {
    const Medida p = rodar_filho(eu.c_str(), "--blocos", pasta, planejadas);
    const Medida q = rodar_filho(eu.c_str(), "--blocos-realismo", pasta, planejadas);
    std::fprintf(stderr, "  rodada %d: plano %.2f s, realismo %.2f s (%ld MB), razao %.2f\n", r + 1,
                 p.segundos, q.segundos, q.pico_kb / 1024, q.segundos / p.segundos);
    if (p.segundos < plano.segundos) plano = p;
    if (q.segundos < realista.segundos) realista = q;
  }
  std::printf("plano:                %.0f ms/imagem, pico %ld MB\n",
              1000 * plano.segundos / plano.imagens, plano.pico_kb / 1024);
  std::printf("realismo %.1f:         %.0f ms/imagem, pico %ld MB\n", REALISMO,
              1000 * realista.segundos / realista.imagens, realista.pico_kb / 1024);
  std::printf("razao realismo/plano: %.2f (meta <= 1.25)\n", realista.segundos / plano.segundos);
}

// How the outputs made at 1080 px (the photo reduced as it is decoded) compare with the full-size
// outputs reduced afterwards with the Lanczos filter: the lowest and the mean PSNR of the colour
// over every photo with the first designs (the last run's files of each).
std::pair<double, double> psnr_1080(const fs::path& pasta) {
  const Dados d = dados_em(pasta);
  double menor = 1e9, soma = 0;
  int n = 0;
  for (int m = 0; m < d.c.mockups; ++m) {
    for (int i = 0; i < std::min(3, d.c.designs); ++i) {
      char nome[64];
      std::snprintf(nome, sizeof nome, "design-%03d %d.jpg", i, m + 1);
      const auto x = engine::abrir_imagem((pasta / "saida-1080" / nome).string()).decodificar();
      const auto inteira =
          engine::abrir_imagem((pasta / "saida-blocos" / nome).string()).decodificar();
      const auto y =
          engine::materializar(engine::redimensionar(inteira.como_vips(), x.largura(), x.altura()));
      double erro = 0;
      for (int py = 0; py < y.altura(); ++py) {
        for (int k = 0; k < y.largura() * 4; ++k) {
          if (k % 4 == 3) continue;
          const double e = x.linha(py)[k] - y.linha(py)[k];
          erro += e * e;
        }
      }
      const double amostras = 3.0 * y.largura() * y.altura();
      const double psnr = 10 * std::log10(255.0 * 255.0 * amostras / std::max(erro, 1e-9));
      menor = std::min(menor, psnr);
      soma += psnr;
      ++n;
    }
  }
  return {menor, soma / n};
}

// The batch as the window runs it at the photo's own size, at 2048 px and at 1080 px on the longer
// side, alternated, best of `repeticoes` each, with each one's peak memory.
void tamanhos(const std::string& eu, const fs::path& pasta, int repeticoes) {
  const struct {
    const char* modo;
    const char* nome;
    double meta;  // how many times faster than the full size, at least
  } casos[] = {{"--blocos", "tamanho da foto", 0},
               {"--lado-2048", "2048 px", 2.5},
               {"--lado-1080", "1080 px", 4}};
  Medida melhor[3] = {};
  for (auto& m : melhor) m.segundos = 1e9;
  const int planejadas = ler_conjunto(pasta).imagens();
  for (int r = 0; r < repeticoes; ++r) {
    for (int k = 0; k < 3; ++k) {
      const Medida m = rodar_filho(eu.c_str(), casos[k].modo, pasta, planejadas);
      std::fprintf(stderr, "  rodada %d: %s %.2f s (%ld MB)\n", r + 1, casos[k].nome, m.segundos,
                   m.pico_kb / 1024);
      guardar_melhor(melhor[k], m);
    }
  }
  for (int k = 0; k < 3; ++k) {
    std::printf("%-16s %7.2f s, %4.0f ms/imagem, pico %4ld MB", casos[k].nome, melhor[k].segundos,
                1000 * melhor[k].segundos / melhor[k].imagens, melhor[k].pico_kb / 1024);
    if (casos[k].meta > 0) {
      std::printf(", %.2fx mais rapido (meta >= %.1fx)", melhor[0].segundos / melhor[k].segundos,
                  casos[k].meta);
    }
    std::printf("\n");
  }
  const auto [menor, media] = psnr_1080(pasta);
  std::printf(
      "PSNR 1080 px x inteira reduzida depois (Lanczos): menor %.1f dB, media %.1f dB "
      "(meta >= 38)\n",
      menor, media);
}

// How the time per image follows the number of designs and the photo's size: one round each.
void escala(const std::string& eu, const fs::path& raiz) {
  struct Caso {
    const char* nome;
    Conjunto c;
  };
  const Caso casos[] = {
      {"designs-6", {3, 6, 4000, 5000}},   {"designs-24", {3, 24, 4000, 5000}},
      {"designs-96", {3, 96, 4000, 5000}}, {"mp-12", {3, 24, 3000, 4000}},
      {"mp-20", {3, 24, 4000, 5000}},      {"mp-40", {3, 24, 5000, 8000}},
  };
  std::printf("\n%-12s %8s %12s %12s %12s %7s %7s %9s\n", "caso", "imagens", "lote ms/img",
              "blocos ms/img", "piso ms/img", "razao", "blocos", "pico MB");
  std::map<std::string, Comparacao> feitas;  // the same data set is measured once
  for (const auto& caso : casos) {
    const fs::path pasta =
        raiz / (std::to_string(caso.c.designs) + "-designs-" + std::to_string(caso.c.largura) +
                "x" + std::to_string(caso.c.altura));
    if (!feitas.contains(pasta.string())) {
      preparar_dados(pasta, caso.c);
      feitas[pasta.string()] = comparar(eu, pasta, 1);
    }
    const Comparacao& r = feitas[pasta.string()];
    std::printf("%-12s %8d %12.0f %12.0f %12.0f %7.2f %7.2f %9ld\n", caso.nome, r.lote.imagens,
                1000 * r.lote.segundos / r.lote.imagens,
                1000 * r.blocos.segundos / r.blocos.imagens,
                1000 * r.piso.segundos / r.piso.imagens, r.lote.segundos / r.piso.segundos,
                r.blocos.segundos / r.piso.segundos, r.lote.pico_kb / 1024);
    std::fflush(stdout);
  }
}

}  // namespace

int main(int argc, char** argv) {
  engine::iniciar();
  if (VIPS_INIT(argv[0]) != 0) return 1;
  if (argc == 3 && std::strcmp(argv[1], "--lote") == 0) return medir_lote(argv[2], false);
  if (argc == 3 && std::strcmp(argv[1], "--blocos") == 0) return medir_lote(argv[2], true);
  if (argc == 3 && std::strcmp(argv[1], "--blocos-realismo") == 0) {
    return medir_lote(argv[2], true, REALISMO);
  }
  if (argc == 3 && std::strcmp(argv[1], "--lado-2048") == 0) {
    return medir_lote(argv[2], true, 0, 2048);
  }
  if (argc == 3 && std::strcmp(argv[1], "--lado-1080") == 0) {
    return medir_lote(argv[2], true, 0, 1080);
  }
  if (argc == 3 && std::strcmp(argv[1], "--piso") == 0) return medir_piso(argv[2]);
  if (argc == 3 && std::strcmp(argv[1], "--fases") == 0) return medir_fases(argv[2]);

  const fs::path raiz = argc > 1 ? fs::path(argv[1]) : fs::path("bench-dados-real");
  const int repeticoes = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
  const std::string eu = fs::canonical("/proc/self/exe").string();
  if (argc > 3 && std::strcmp(argv[3], "--escala") == 0) {
    escala(eu, raiz);
    return 0;
  }
  if (argc > 3 && std::strcmp(argv[3], "--tamanhos") == 0) {
    const fs::path pasta = raiz / "padrao";
    preparar_dados(pasta, conjunto_padrao());
    tamanhos(eu, pasta, repeticoes);
    return 0;
  }
  if (argc > 3 && std::strcmp(argv[3], "--realismo") == 0) {
    const fs::path pasta = raiz / "padrao";
    preparar_dados(pasta, conjunto_padrao());
    realismo(eu, pasta, repeticoes);
    return 0;
  }

  const Conjunto conjunto = conjunto_padrao();
  const fs::path pasta = raiz / "padrao";
  preparar_dados(pasta, conjunto);
  const Comparacao r = comparar(eu, pasta, repeticoes);
  const std::string fases = rodar_fases(eu, pasta);
  const auto [psnr_menor, psnr_media] = psnr_nas_areas(pasta);
  double f[7] = {};
  std::sscanf(fases.c_str(), "%lf %lf %lf %lf %lf %lf %lf", &f[5], &f[0], &f[1], &f[2], &f[3],
              &f[4], &f[6]);

  const int workers = engine::numero_de_workers();
  const double mb = 1024.0 * 1024.0;
  const double foto_mb = conjunto.largura * static_cast<double>(conjunto.altura) * 4 / mb;
  const double orcamento_mb = engine::orcamento_colocados(plataforma::memoria_fisica()) / mb;
  const double limite_mb = foto_mb + orcamento_mb + 64.0 * workers;
  std::printf("workers:              %d\n", workers);
  std::printf("imagens:              %d (%d fotos de %d x %d, %d designs, JPEG %d)\n",
              r.lote.imagens, conjunto.mockups, conjunto.largura, conjunto.altura, conjunto.designs,
              QUALIDADE);
  std::printf("gerar_lote:           %.2f s, %.0f ms/imagem\n", r.lote.segundos,
              1000 * r.lote.segundos / r.lote.imagens);
  std::printf("piso:                 %.2f s, %.0f ms/imagem\n", r.piso.segundos,
              1000 * r.piso.segundos / r.piso.imagens);
  std::printf("gerar_lote (blocos):  %.2f s, %.0f ms/imagem\n", r.blocos.segundos,
              1000 * r.blocos.segundos / r.blocos.imagens);
  std::printf("razao lote/piso:      %.2f (meta <= 0.55; CPU das mesmas rodadas %.2f)\n",
              r.lote.segundos / r.piso.segundos, r.lote.cpu / r.piso.cpu);
  std::printf("razao blocos/piso:    %.2f (meta <= 0.6)\n", r.blocos.segundos / r.piso.segundos);
  std::printf("PSNR blocos x lote na area: menor %.1f dB, media %.1f dB (meta >= 40)\n", psnr_menor,
              psnr_media);
  std::printf(
      "fases (ms/imagem, 1 thread): decodificar %.0f, colocar %.0f, compor %.0f, "
      "codificar %.0f (pelos blocos da foto JPEG %.0f), gravar %.0f\n",
      1000 * f[0], 1000 * f[1], 1000 * f[2], 1000 * f[3], 1000 * f[5], 1000 * f[4]);
  std::printf("marcadores de reinicio: arquivo %.2f%% maior que o inteiro sem eles (meta <= 2%%)\n",
              100 * (f[6] - 1));
  std::printf("faltas de pagina:     %.0f por imagem (lote), %.0f (piso)\n",
              static_cast<double>(r.lote.faltas) / r.lote.imagens,
              static_cast<double>(r.piso.faltas) / r.piso.imagens);
  for (const Extra& e : conjuntos_extras()) {
    const fs::path outra = raiz / e.nome;
    preparar_dados(outra, e.c);
    const Comparacao x = comparar(eu, outra, repeticoes);
    std::printf(
        "%-10s (%d fotos x %d designs): lote %.0f ms/imagem, piso %.0f ms/imagem, "
        "razao lote/piso %.2f (meta <= 1.2), blocos/piso %.2f, faltas de pagina %.0f "
        "por imagem\n",
        e.nome, e.c.mockups, e.c.designs, 1000 * x.lote.segundos / x.lote.imagens,
        1000 * x.piso.segundos / x.piso.imagens, x.lote.segundos / x.piso.segundos,
        x.blocos.segundos / x.piso.segundos, static_cast<double>(x.lote.faltas) / x.lote.imagens);
  }
  std::printf(
      "pico de memoria:      %.0f MB (limite %.0f MB = foto %.0f + colocados %.0f + "
      "%d x 64; blocos %.0f MB; piso %.0f MB)\n",
      r.lote.pico_kb / 1024.0, limite_mb, foto_mb, orcamento_mb, workers, r.blocos.pico_kb / 1024.0,
      r.piso.pico_kb / 1024.0);
  return 0;
}
