// Pieces shared by the benchmarks: deterministic photo-like data, and measuring a run in a fresh
// child process (so its peak memory is its own). POSIX only, like the benchmarks.
#pragma once

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>
#include <vips/vips8>

#include "engine/area.h"
#include "engine/colocacao/mapa_cantos.h"

extern char** environ;

namespace bench {

namespace fs = std::filesystem;
using Relogio = std::chrono::steady_clock;

// The area in mild perspective, of about the turned placement's size: its turned box's corners on
// a photo of largura x altura, the right edge a tenth shorter; bent by `curvatura` as well.
inline void em_perspectiva_leve(engine::Area& a, double largura, double altura,
                                double curvatura = 0) {
  engine::Cantos c = engine::cantos_do_giro(a, largura, altura);
  c[1][1] += (c[2][1] - c[1][1]) * 0.05;
  c[2][1] += (c[1][1] - c[2][1]) * 0.05;
  a.cantos = c;
  a.curvatura = curvatura;
}

// What MARVESSA_BENCH_PERSPECTIVA asks of a batch's art area, to compare with a run without it:
// =1 mild perspective (em_perspectiva_leve), =curva bent by 0.6 as well.
inline void perspectiva_do_ambiente(engine::Area& a, double largura, double altura) {
  const char* modo = std::getenv("MARVESSA_BENCH_PERSPECTIVA");
  if (!modo || !*modo) return;
  em_perspectiva_leve(a, largura, altura, std::strcmp(modo, "curva") == 0 ? 0.6 : 0.0);
}

// A deterministic pseudo-random band: photos have grain, which is what makes JPEG work hard.
inline vips::VImage grao(int w, int h, unsigned semente, double sigma) {
  std::vector<unsigned char> px(static_cast<std::size_t>(w) * h);
  unsigned long long s = 0x9E3779B97F4A7C15ull * (semente + 1);
  for (auto& p : px) {
    s ^= s << 13, s ^= s >> 7, s ^= s << 17;
    // Sum of four uniforms: close enough to a bell curve around 128.
    const int soma =
        static_cast<int>((s & 0xFF) + ((s >> 8) & 0xFF) + ((s >> 16) & 0xFF) + ((s >> 24) & 0xFF));
    p = static_cast<unsigned char>(std::clamp(128 + (soma - 510) * sigma / 147.0, 0.0, 255.0));
  }
  // copy() first: copy_memory() of an image that already wraps memory only takes a reference.
  return vips::VImage::new_from_memory(px.data(), px.size(), w, h, 1, VIPS_FORMAT_UCHAR)
      .copy()
      .copy_memory();
}

// Bands built from one grey image keep its grey label; the savers would then write grey files.
inline vips::VImage srgb(const vips::VImage& img) {
  return img.cast(VIPS_FORMAT_UCHAR)
      .copy(vips::VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB));
}

// A shirt-like photo: a lit gradient, a soft darker shape in the middle, grain.
inline void fazer_mockup(const fs::path& arquivo, int n, int largura, int altura) {
  const vips::VImage xy = vips::VImage::xyz(largura, altura);
  const vips::VImage x = xy[0] / largura;
  const vips::VImage y = xy[1] / altura;
  const double tons[][3] = {{235, 235, 232}, {30, 30, 34},  {180, 30, 40},
                            {40, 60, 140},   {90, 120, 80}, {200, 180, 120}};
  const auto* t = tons[n % 6];
  const vips::VImage luz = 0.75 + 0.35 * (1 - ((x - 0.5) * (x - 0.5) + (y - 0.45) * (y - 0.45)));
  const vips::VImage forma = ((x - 0.5).abs() < 0.28) & (y > 0.12);
  const vips::VImage sombra = forma.gaussblur(40) / 255.0 * 0.25 + 0.75;
  const vips::VImage g = grao(largura, altura, static_cast<unsigned>(n), 9.0).gaussblur(0.8) - 128;
  std::vector<vips::VImage> bandas;
  for (int k = 0; k < 3; ++k) bandas.push_back(luz * sombra * t[k] + g);
  srgb(vips::VImage::bandjoin(bandas))
      .jpegsave(arquivo.c_str(), vips::VImage::option()->set("Q", 90));
}

// A 1500 x 1500 design: a textured round badge with a transparent surround.
inline void fazer_arte(const fs::path& arquivo, int n, int lado = 1500) {
  const vips::VImage xy = vips::VImage::xyz(lado, lado);
  const vips::VImage dx = xy[0] - lado / 2.0;
  const vips::VImage dy = xy[1] - lado / 2.0;
  const vips::VImage raio = (dx * dx + dy * dy).pow(0.5) / (lado / 2.0);
  vips::VImage alfa = (1 - raio) * 10200;  // opaque inside, a soft 2.5 % edge, then transparent
  alfa = (alfa > 255).ifthenelse(255, alfa);
  alfa = (alfa < 0).ifthenelse(0, alfa);
  const vips::VImage textura = grao(lado, lado, 1000u + n, 40.0).gaussblur(2.0);
  const vips::VImage anel = ((raio * (8 + n % 5)).cast(VIPS_FORMAT_INT) % 2) * 120;
  srgb(vips::VImage::bandjoin(
           {textura + anel * 0.3, (textura * 0.5 + 60 + n * 5), 255 - textura * 0.7, alfa}))
      .pngsave(arquivo.c_str());
}

// A tiny data set and one round: the test command runs every benchmark this way (environment
// MARVESSA_BENCH_PEQUENO=1), so that none can rot unnoticed. Children inherit it.
inline bool pequeno() {
  const char* v = std::getenv("MARVESSA_BENCH_PEQUENO");
  return v != nullptr && *v != '\0' && std::string(v) != "0";
}

// `grande` normally, `pequeno_` in the tiny run.
inline int tamanho(int grande, int pequeno_) {
  return pequeno() ? pequeno_ : grande;
}

// Ends the benchmark with the reason instead of a time: a run that did not make what it planned
// measures nothing.
[[noreturn]] inline void falhar(const std::string& motivo) {
  std::fprintf(stderr, "benchmark invalido: %s\n", motivo.c_str());
  std::fflush(stdout);
  std::exit(1);
}

// Regular files under `pasta`, sub-folders included: what a run really left on disk.
inline int contar_arquivos(const fs::path& pasta) {
  int n = 0;
  std::error_code erro;
  for (fs::recursive_directory_iterator i(pasta, erro), fim; !erro && i != fim; i.increment(erro)) {
    n += i->is_regular_file() ? 1 : 0;
  }
  return n;
}

// Fails the benchmark unless a run of `o_que` made exactly `planejadas` images, both by its own
// count and by the files left in `saida`.
inline void conferir(const std::string& o_que, int feitas, int planejadas, const fs::path& saida) {
  const int arquivos = contar_arquivos(saida);
  if (feitas != planejadas || arquivos != planejadas) {
    falhar(o_que + ": " + std::to_string(planejadas) + " imagens planejadas, " +
           std::to_string(feitas) + " feitas, " + std::to_string(arquivos) + " arquivos em " +
           saida.string());
  }
}

inline long pico_kb() {
  rusage r{};
  getrusage(RUSAGE_SELF, &r);
  return r.ru_maxrss;
}

inline double segundos_desde(Relogio::time_point t0) {
  return std::chrono::duration<double>(Relogio::now() - t0).count();
}

// What a child run printed: images made, seconds, peak resident memory, and (when it says) the
// page faults it took and the processor seconds it used (user and system, every thread).
struct Medida {
  int imagens = 0;
  double segundos = 0;
  long pico_kb = 0;
  long faltas = -1;
  double cpu = 0;
};

// Processor seconds this process has used, every thread, user and system: less swayed than the
// wall clock by other work on a shared machine.
inline double segundos_de_cpu() {
  rusage r{};
  getrusage(RUSAGE_SELF, &r);
  return static_cast<double>(r.ru_utime.tv_sec + r.ru_stime.tv_sec) +
         static_cast<double>(r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e6;
}

// Page faults this process has taken (minor and major): fresh memory touched, mostly.
inline long faltas_de_pagina() {
  rusage r{};
  getrusage(RUSAGE_SELF, &r);
  return r.ru_minflt + r.ru_majflt;
}

// Runs this benchmark again as `eu modo pasta` and reads its measure; a child that failed (its own
// check, a crash) or made other than `planejadas` images fails the benchmark.
inline Medida rodar_filho(const char* eu, const char* modo, const fs::path& pasta, int planejadas) {
  int canos[2];
  if (pipe(canos) != 0) throw std::runtime_error("pipe");
  posix_spawn_file_actions_t acoes;
  posix_spawn_file_actions_init(&acoes);
  posix_spawn_file_actions_adddup2(&acoes, canos[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&acoes, canos[0]);
  const std::string p = pasta.string();
  char* argv[] = {const_cast<char*>(eu), const_cast<char*>(modo), const_cast<char*>(p.c_str()),
                  nullptr};
  pid_t pid = 0;
  if (posix_spawn(&pid, eu, &acoes, nullptr, argv, environ) != 0) throw std::runtime_error("spawn");
  posix_spawn_file_actions_destroy(&acoes);
  close(canos[1]);
  char buf[256] = {};
  const ssize_t n = read(canos[0], buf, sizeof buf - 1);
  close(canos[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  Medida m;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    falhar(std::string(modo) + ": o processo filho terminou com erro");
  }
  if (n <= 0 || std::sscanf(buf, "%d %lf %ld %ld %lf", &m.imagens, &m.segundos, &m.pico_kb,
                            &m.faltas, &m.cpu) < 3) {
    falhar(std::string(modo) + ": medida ilegivel");
  }
  if (m.imagens != planejadas) {
    falhar(std::string(modo) + ": " + std::to_string(planejadas) + " imagens planejadas, " +
           std::to_string(m.imagens) + " feitas");
  }
  return m;
}

}  // namespace bench
