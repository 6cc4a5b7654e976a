// Preview benchmark: what one render of the canvas costs, from the caches (every mouse motion of a
// drag renders) and after choosing another 20-megapixel photo, beside the floor of putting one
// canvas-sized image into Tk; then dragging a corner of an area in perspective. Runs the real
// window; needs a display (xvfb-run).
//
//   xvfb-run -a -s "-screen 0 1600x1000x24" bench_preview [pasta-de-dados]
//
// Builds its inputs once: a 5472 x 3648 JPEG photo with grain and three 1500 x 1500 RGBA artworks.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>
#include <vips/vips8>

#include "app/app.h"
#include "app/painel_canvas.h"
#include "app/painel_mockups.h"
#include "bench/comum.h"
#include "engine/area.h"
#include "engine/entrada/imagem.h"
#include "tk/interp.h"

namespace {

using namespace bench;

double ms_desde(Relogio::time_point t0) {
  return std::chrono::duration<double, std::milli>(Relogio::now() - t0).count();
}

// Median of `n` runs of `fn`, in milliseconds.
double mediana(int n, const std::function<void()>& fn) {
  std::vector<double> t;
  for (int i = 0; i < n; ++i) {
    const auto t0 = Relogio::now();
    fn();
    t.push_back(ms_desde(t0));
  }
  std::sort(t.begin(), t.end());
  return t[t.size() / 2];
}

// A photo-like JPEG: a smooth gradient under a fine grain, which is what makes decoders work.
void fazer_foto(const std::string& caminho, int w, int h) {
  auto x = vips::VImage::xyz(w, h);
  auto grad = (x[0] * (120.0 / w) + x[1] * (60.0 / h) + 40);
  auto grao = vips::VImage::gaussnoise(w, h, vips::VImage::option()->set("sigma", 12.0));
  auto cinza = (grad + grao).cast(VIPS_FORMAT_UCHAR);
  vips::VImage::bandjoin({cinza, cinza * 0.8, cinza * 1.1})
      .cast(VIPS_FORMAT_UCHAR)
      .copy(vips::VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB))
      .jpegsave(caminho.c_str(), vips::VImage::option()->set("Q", 90));
}

// A round design with a transparent margin.
void fazer_arte(const std::string& caminho, int lado, double r, double g, double b) {
  auto xy = vips::VImage::xyz(lado, lado) - (lado / 2.0);
  auto dentro = ((xy[0] * xy[0] + xy[1] * xy[1]) < (lado * lado / 6.0));
  auto alfa = dentro.ifthenelse(255, 0);
  vips::VImage::bandjoin(
      {dentro.ifthenelse(r, 0), dentro.ifthenelse(g, 0), dentro.ifthenelse(b, 0), alfa})
      .cast(VIPS_FORMAT_UCHAR)
      .copy(vips::VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB))
      .pngsave(caminho.c_str());
}

engine::Area area(const std::string& caminho, double x0, double y0, double x1, double y1,
                  double angulo) {
  engine::Area a;
  a.tipo = engine::TipoArea::fixo;
  a.caminho = caminho;
  a.x0 = x0, a.y0 = y0, a.x1 = x1, a.y1 = y1;
  a.larg = 0.9;
  a.angulo = angulo;
  a.ancora = engine::Ancora::centro;
  return a;
}

}  // namespace

int main(int, char** argv) {
  engine::iniciar();
  const fs::path dados =
      argv[1] ? fs::path(argv[1]) : fs::temp_directory_path() / "marvessa-bench-preview";
  fs::create_directories(dados / "casa");
  setenv("HOME", (dados / "casa").c_str(), 1);
  setenv("APPDATA", (dados / "casa").c_str(), 1);
  auto interp = tk::Interp::start(argv[0]);
  const std::string foto_a = (dados / "foto_a.jpg").string(),
                    foto_b = (dados / "foto_b.jpg").string();
  if (!fs::exists(foto_b)) {
    std::puts("fazendo os dados...");
    const int w = tamanho(5472, 547), h = tamanho(3648, 365), lado = tamanho(1500, 150);
    fazer_foto(foto_a, w, h);
    fazer_foto(foto_b, w, h);
    fazer_arte((dados / "a1.png").string(), lado, 240, 120, 20);
    fazer_arte((dados / "a2.png").string(), lado, 20, 120, 240);
    fazer_arte((dados / "a3.png").string(), lado, 20, 200, 60);
  }

  app::App janela(*interp);
  auto& canvas = janela.canvas();
  interp->eval({"wm", "geometry", ".", "1300x860"});
  canvas.canvas.configure({"-width", 700, "-height", 700});
  interp->update();
  janela.lista_areas.carregar({area((dados / "a1.png").string(), 0.1, 0.1, 0.5, 0.5, 0),
                               area((dados / "a2.png").string(), 0.5, 0.2, 0.9, 0.7, 12.5),
                               area((dados / "a3.png").string(), 0.2, 0.6, 0.6, 0.95, 0)});
  janela.lista_mockups.caminhos = {foto_a, foto_b};
  janela.mockups()._atualiza_mockups();
  interp->update();
  const int cw = static_cast<int>(canvas.canvas.winfo("width").to_int());
  const int ch = static_cast<int>(canvas.canvas.winfo("height").to_int());

  // Choosing the other photo: the photo and scaled-base caches miss, the artwork previews stay.
  std::vector<double> troca;
  for (int i = 0; i < 6; ++i) {
    janela.mockups().template_atual.set(i % 2 ? "foto_a.jpg" : "foto_b.jpg");
    const auto t0 = Relogio::now();
    janela.mockups().template_mudou.avisar();
    troca.push_back(ms_desde(t0));
  }
  std::sort(troca.begin(), troca.end());

  const auto caminho = std::optional<std::string>(janela.mockups()._template_path());
  const double render = mediana(50, [&] { canvas._render(); });
  const double render_e_tela = mediana(50, [&] {
    canvas._render();
    interp->update_idletasks();
  });
  const double copia = mediana(50, [&] { janela.preview.compor(caminho, {}, cw, ch, 1.0); });
  const double compor =
      mediana(50, [&] { janela.preview.compor(caminho, janela.lista_areas.slots, cw, ch, 1.0); });
  const auto quadro = janela.preview.compor(caminho, janela.lista_areas.slots, cw, ch, 1.0);
  // A picture without the three designs on it would time a copy of the photo, not a render.
  const auto sem_artes = janela.preview.compor(caminho, {}, cw, ch, 1.0);
  const auto& q = quadro.imagem;
  if (q.vazia() || q.bytes() != sem_artes.imagem.bytes() ||
      std::memcmp(q.linha(0), sem_artes.imagem.linha(0), q.bytes()) == 0) {
    falhar("a previa nao desenhou as artes");
  }
  tk::Photo foto(*interp);
  const double tk_foto = mediana(50, [&] {
    foto.put_rgba(quadro.imagem.linha(0), quadro.imagem.largura(), quadro.imagem.altura());
  });
  engine::Imagem chao(cw, ch);
  tk::Photo foto_chao(*interp);
  const double piso = mediana(50, [&] { foto_chao.put_rgba(chao.linha(0), cw, ch); });

  std::printf("canvas %d x %d, foto mostrada %d x %d, 3 areas (uma girada 12.5 graus)\n", cw, ch,
              quadro.imagem.largura(), quadro.imagem.altura());
  std::printf("render com caches (mediana de 50): %.2f ms; com o desenho na tela: %.2f ms\n",
              render, render_e_tela);
  std::printf("  copia da base escalada: %.2f ms\n", copia);
  std::printf("  composicao das 3 artes: %.2f ms\n", compor - copia);
  std::printf("  conversao pra foto do Tk: %.2f ms\n", tk_foto);
  std::printf("  itens do canvas e o resto: %.2f ms\n", render - compor - tk_foto);
  std::printf("piso (um Tk_PhotoPutBlock do tamanho do canvas): %.2f ms\n", piso);
  std::printf("trocar de foto de 20 MP: mediana %.1f ms (min %.1f, max %.1f, 6 trocas)\n",
              troca[troca.size() / 2], troca.front(), troca.back());
  std::printf("memoria dos caches: %.1f MB\n", janela.preview.bytes() / 1048576.0);

  // A drag of the turned area: 100 motion events, each one a move and a whole render. The sources
  // are renamed away first, so a render that read a file would show the artwork missing (and fail
  // here).
  auto arrastar = [&] {
    auto& v = canvas.vista;
    const auto& girada = janela.lista_areas.slots[1];
    const double antes = girada.x0;
    const int x0 = static_cast<int>(v.ox + (girada.x0 + girada.x1) / 2 * v.dw);
    const int y0 = static_cast<int>(v.oy + (girada.y0 + girada.y1) / 2 * v.dh);
    for (const char* a : {"a1.png", "a2.png", "a3.png"})
      fs::rename(dados / a, dados / (std::string(a) + ".longe"));
    canvas._press(x0, y0);
    std::vector<double> movimentos;
    for (int i = 1; i <= 100; ++i) {
      const auto t0 = Relogio::now();
      canvas._motion(x0 - i, y0 + i / 2);
      movimentos.push_back(ms_desde(t0));
    }
    canvas._release(x0 - 100, y0 + 50);
    if (janela.lista_areas.slots[1].x0 >= antes) falhar("o arraste nao moveu a area");
    for (const char* a : {"a1.png", "a2.png", "a3.png"})
      fs::rename(dados / (std::string(a) + ".longe"), dados / a);
    std::sort(movimentos.begin(), movimentos.end());
    return movimentos;
  };
  auto movimentos = arrastar();
  std::printf(
      "arrastar a area girada: mediana %.2f ms por movimento (p90 %.2f, max %.2f, 100 "
      "movimentos)\n",
      movimentos[50], movimentos[90], movimentos.back());

  // The same with the turned area at 60% realism: its field is read from the photo on every render.
  janela.lista_areas.selecionar(1);
  janela.lista_areas.editar(logica::CampoArea::realismo, 0.6);
  const double render_realismo = mediana(50, [&] { canvas._render(); });
  movimentos = arrastar();
  std::printf(
      "com realismo 60%% na area girada: render %.2f ms; arrastar mediana %.2f ms (p90 %.2f, "
      "max %.2f)\n",
      render_realismo, movimentos[50], movimentos[90], movimentos.back());

  // The turned area put in perspective, and its bottom-right corner dragged: every motion moves
  // the corner, so the design is placed again through the new mapping on every render.
  janela.lista_areas.editar(logica::CampoArea::realismo, 0.0);
  janela.lista_areas.definir_perspectiva(true, canvas.vista.dw, canvas.vista.dh);
  const engine::Cantos cantos = *janela.lista_areas.slots[1].cantos;
  const int cx = static_cast<int>(canvas.vista.ox + cantos[2][0] * canvas.vista.dw);
  const int cy = static_cast<int>(canvas.vista.oy + cantos[2][1] * canvas.vista.dh);
  canvas._press(cx, cy);
  std::vector<double> cantos_ms;
  for (int i = 1; i <= 100; ++i) {
    const auto t0 = Relogio::now();
    canvas._motion(cx + i / 2, cy - i / 3);
    cantos_ms.push_back(ms_desde(t0));
  }
  canvas._release(cx + 50, cy - 33);
  if ((*janela.lista_areas.slots[1].cantos)[2] == cantos[2]) falhar("o canto nao se moveu");
  std::sort(cantos_ms.begin(), cantos_ms.end());
  std::printf(
      "arrastar um canto da area em perspectiva: mediana %.2f ms por movimento (p90 %.2f, max "
      "%.2f, 100 movimentos)\n",
      cantos_ms[50], cantos_ms[90], cantos_ms.back());
  return 0;
}
