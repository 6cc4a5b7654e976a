// The window's one-image test on a real photo: the batch limited to one image, as the test button
// runs it, timed from the call to the written file. A benchmark, not a test.
//
//   bench_teste_imagem PASTA [RODADAS]
//
// PASTA: one of bench_lote_real's data folders (e.g. bench-dados-real/padrao): its first photo, its
// logo and its designs, in its model (the logo fixed, the art area turned 12.5 degrees), JPEG 90.
// Prints each round's wall and CPU seconds, then the best and the median of each.
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/dados_reais.h"
#include "engine/entrada/imagem.h"
#include "engine/lote/lote.h"

namespace {

namespace fs = std::filesystem;

double cpu_segundos() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

double mediana(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "uso: bench_teste_imagem PASTA [RODADAS]\n");
    return 2;
  }
  const fs::path pasta = argv[1];
  const int rodadas = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
  std::vector<std::string> fotos;
  for (const auto& e : fs::directory_iterator(pasta)) {
    if (e.path().filename().string().rfind("foto-", 0) == 0) fotos.push_back(e.path().string());
  }
  std::sort(fotos.begin(), fotos.end());
  if (fotos.empty()) {
    std::fprintf(stderr, "nenhuma foto-* em %s\n", pasta.c_str());
    return 1;
  }
  engine::iniciar();
  const auto areas =
      bench::areas_representativas((pasta / "logo.png").string(), (pasta / "designs").string());
  const fs::path saida = fs::temp_directory_path() / "bench-teste-imagem";
  std::vector<double> paredes, cpus;
  for (int r = 0; r < rodadas; ++r) {
    fs::remove_all(saida);
    const double cpu0 = cpu_segundos();
    const auto t0 = std::chrono::steady_clock::now();
    // The window's test: a plan of the batch's first image.
    const engine::OpcoesLote op{.fmt = engine::FormatoSaida::jpeg, .qual = 90};
    engine::Plano plano = engine::planejar({fotos[0]}, areas, op);
    plano.so_a_primeira();
    const auto contagem = engine::gerar_lote(plano, saida.string(), op);
    const double parede =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    const double cpu = cpu_segundos() - cpu0;
    if (contagem.gravadas != 1) {
      std::fprintf(stderr, "rodada %d: %d imagens gravadas, nao 1\n", r + 1, contagem.gravadas);
      return 1;
    }
    std::printf("rodada %d: %.3f s parede, %.3f s CPU\n", r + 1, parede, cpu);
    paredes.push_back(parede);
    cpus.push_back(cpu);
  }
  fs::remove_all(saida);
  std::printf(
      "teste de uma imagem (%s): parede melhor %.3f s, mediana %.3f s; CPU melhor %.3f s, "
      "mediana %.3f s\n",
      fs::path(fotos[0]).filename().c_str(), *std::min_element(paredes.begin(), paredes.end()),
      mediana(paredes), *std::min_element(cpus.begin(), cpus.end()), mediana(cpus));
  return 0;
}
