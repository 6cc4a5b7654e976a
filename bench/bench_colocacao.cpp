// Benchmark of placing one design: a 1500 x 1500 design into a 60% x 44% area of a 4000 x 5000
// photo at larg 0.9 turned 12.5 degrees, on one thread, by the one-pass placement and by the image
// library's resize and turn, in the same run. Prints wall and CPU milliseconds (median and best of
// the rounds) for each; with a third argument, also writes a side-by-side crop at 200% there
// (the library's placement on the left, the one-pass one on the right). Then the same design into
// the same area in perspective, and bent, against the turned one-pass placement.
//
//   bench_colocacao [pasta-de-dados] [repeticoes] [recorte.png]
#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "bench/comum.h"
#include "bench/dados_reais.h"
#include "engine/colocacao/colocacao_biblioteca.h"
#include "engine/colocacao/encaixe.h"

namespace {

using namespace bench;

const int LADO = tamanho(1500, 150);
const int LARGURA = tamanho(4000, 400);
const int ALTURA = tamanho(5000, 500);

double cpu_ms() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

struct Tempos {
  std::vector<double> parede, cpu;
};

double mediana(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

Tempos medir(int rodadas, const std::function<engine::Colocado()>& colocar) {
  Tempos t;
  for (int i = 0; i < rodadas; ++i) {
    const auto t0 = Relogio::now();
    const double c0 = cpu_ms();
    const engine::Colocado c = colocar();
    t.cpu.push_back(cpu_ms() - c0);
    t.parede.push_back(segundos_desde(t0) * 1e3);
    if (c.bytes() == 0) falhar("colocacao vazia");
  }
  return t;
}

// Both placements over mid grey, a crop around a corner of the design, each pixel doubled.
void salvar_recorte(const engine::Colocado& antes, const engine::Colocado& novo,
                    const std::string& arquivo) {
  const int lado = std::min({240, novo.largura() / 2, novo.altura() / 2});
  // Around the design's left edge: its soft shadow, the panel's hard edge and the lettering.
  const int x0 = novo.largura() / 12, y0 = novo.altura() * 2 / 5;
  engine::Imagem lado_a_lado(4 * lado + 8, 2 * lado);
  for (int y = 0; y < 2 * lado; ++y) {
    for (int x = 0; x < 4 * lado + 8; ++x) {
      std::uint8_t* d = lado_a_lado.linha(y) + x * 4;
      d[0] = d[1] = d[2] = 128, d[3] = 255;
      const bool direita = x >= 2 * lado + 8;
      if (!direita && x >= 2 * lado) continue;
      const engine::Colocado& c = direita ? novo : antes;
      const auto p = c.pixel(x0 + (x - (direita ? 2 * lado + 8 : 0)) / 2, y0 + y / 2);
      for (int k = 0; k < 3; ++k) d[k] = static_cast<std::uint8_t>(p[k] + 128 * (255 - p[3]) / 255);
    }
  }
  lado_a_lado.como_vips()
      .extract_band(0, vips::VImage::option()->set("n", 3))
      .pngsave(arquivo.c_str());
}

// The same design into the same area seen in mild perspective (the turned box's corners, its right
// edge a tenth shorter), and bent as well: a quadrilateral of about the turned placement's size.
void medir_perspectiva(const vips::VImage& arte, engine::Area area, int rodadas,
                       double cpu_girada) {
  em_perspectiva_leve(area, LARGURA, ALTURA);
  const Tempos plana = medir(rodadas, [&] { return engine::colocar(arte, area, LARGURA, ALTURA); });
  area.curvatura = 0.6;
  const Tempos curva = medir(rodadas, [&] { return engine::colocar(arte, area, LARGURA, ALTURA); });
  std::printf("  perspectiva: parede %.1f  cpu %.1f  (%.2fx a girada)\n", mediana(plana.parede),
              mediana(plana.cpu), mediana(plana.cpu) / cpu_girada);
  std::printf("  curvatura 0.6: parede %.1f  cpu %.1f  (%.2fx a girada)\n", mediana(curva.parede),
              mediana(curva.cpu), mediana(curva.cpu) / cpu_girada);
}

}  // namespace

int main(int argc, char** argv) {
  engine::iniciar();
  vips_concurrency_set(1);
  const fs::path pasta =
      argc > 1 ? fs::path(argv[1]) : fs::temp_directory_path() / "bench-colocacao";
  const int rodadas = std::max(1, argc > 2 ? std::atoi(argv[2]) : 5);
  fs::create_directories(pasta);
  const fs::path arquivo = pasta / ("design-" + std::to_string(LADO) + ".png");
  if (!fs::exists(arquivo)) fazer_design(arquivo, 0, LADO, LADO);
  const vips::VImage arte = vips::VImage::new_from_file(arquivo.c_str()).copy_memory();
  const engine::Area area = areas_representativas("", "")[1];

  const Tempos novo = medir(rodadas, [&] { return engine::colocar(arte, area, LARGURA, ALTURA); });
  const Tempos antes =
      medir(rodadas, [&] { return engine::colocar_pela_biblioteca(arte, area, LARGURA, ALTURA); });
  const engine::Colocado a = engine::colocar_pela_biblioteca(arte, area, LARGURA, ALTURA);
  const engine::Colocado n = engine::colocar(arte, area, LARGURA, ALTURA);
  if (a.x() != n.x() || a.y() != n.y() || a.largura() != n.largura() || a.altura() != n.altura()) {
    falhar("as duas colocacoes caem em caixas diferentes");
  }
  std::printf("colocacao de %dx%d em %dx%d, %d rodadas, 1 thread (ms, mediana / melhor)\n", LADO,
              LADO, LARGURA, ALTURA, rodadas);
  std::printf("  uma passada: parede %.1f / %.1f  cpu %.1f / %.1f\n", mediana(novo.parede),
              *std::min_element(novo.parede.begin(), novo.parede.end()), mediana(novo.cpu),
              *std::min_element(novo.cpu.begin(), novo.cpu.end()));
  std::printf("  biblioteca:  parede %.1f / %.1f  cpu %.1f / %.1f\n", mediana(antes.parede),
              *std::min_element(antes.parede.begin(), antes.parede.end()), mediana(antes.cpu),
              *std::min_element(antes.cpu.begin(), antes.cpu.end()));
  if (argc > 3) salvar_recorte(a, n, argv[3]);
  medir_perspectiva(arte, area, rodadas, mediana(novo.cpu));
  return 0;
}
