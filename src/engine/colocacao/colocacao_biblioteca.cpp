// Placing a design with the image library's resize and turn, computed band by band in 8 bits.
#include "engine/colocacao/colocacao_biblioteca.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/colocacao/parte_visivel.h"
#include "engine/geometria_area.h"

namespace engine {

namespace {

// Turns a premultiplied image counter-clockwise by `angulo` degrees on an enlarged, transparent
// canvas, as a lazy operation: nothing is computed until a region of it is asked for. Quarter
// turns move pixels exactly.
vips::VImage girar_sob_demanda(const vips::VImage& v, double angulo) {
  double a = std::fmod(angulo, 360.0);
  if (a < 0) a += 360.0;
  if (a == 0.0) return v;
  // The library's rot() turns clockwise: counter-clockwise 90 is its 270.
  if (a == 90.0) return v.rot(VIPS_ANGLE_D270);
  if (a == 180.0) return v.rot(VIPS_ANGLE_D180);
  if (a == 270.0) return v.rot(VIPS_ANGLE_D90);
  const double r = radianos(angulo);
  const double c = std::cos(r);
  const double s = std::sin(r);
  return v
      .affine({c, s, -s, c}, vips::VImage::option()
                                 ->set("interpolate", vips::VInterpolate::new_from_name("bicubic"))
                                 ->set("background", std::vector<double>{0, 0, 0, 0})
                                 ->set("premultiplied", true))
      .cast(VIPS_FORMAT_UCHAR);
}

// An area reaching far beyond the photo (a hand-edited x0 = -4, x1 = 5) scales a design to many
// times the photo's size, nearly all of it off the photo. Scaling and turning stay lazy here, and
// only the window that lands on the base is computed: memory and time follow the base's size.
Colocado colocar_so_o_que_cai_na_base(const vips::VImage& premultiplicada, int nw, int nh,
                                      double angulo, const Geometria& g, int largura_base,
                                      int altura_base) {
  const vips::VImage& v = premultiplicada;  // held in memory: a turn asks for rows in any order
  vips::VImage escalada = v.resize(static_cast<double>(nw) / v.width(),
                                   vips::VImage::option()
                                       ->set("vscale", static_cast<double>(nh) / v.height())
                                       ->set("kernel", VIPS_KERNEL_LANCZOS3));
  if (escalada.width() != nw || escalada.height() != nh) {
    escalada =
        escalada.embed(0, 0, nw, nh, vips::VImage::option()->set("extend", VIPS_EXTEND_COPY));
  }
  const vips::VImage posta = girar_sob_demanda(escalada, angulo);
  const int w = posta.width();
  const int h = posta.height();
  const auto [px, py] = g.canto(w, h);
  // The part of the placed image inside the base, in the placed image's own pixels.
  const int dx = std::clamp(-px, 0, w);
  const int dy = std::clamp(-py, 0, h);
  const int ate_x = std::clamp(largura_base - px, dx, w);
  const int ate_y = std::clamp(altura_base - py, dy, h);
  if (ate_x == dx || ate_y == dy) return Colocado(Imagem(), px, py, w, h, 0, 0);
  const Imagem parte = materializar(posta.extract_area(dx, dy, ate_x - dx, ate_y - dy));
  return Colocado(parte, px, py, w, h, dx, dy);
}

}  // namespace

Colocado colocar_pela_biblioteca(const vips::VImage& arte, const Area& area, int largura_base,
                                 int altura_base) {
  const double angulo = area.angulo;
  const vips::VImage rgba = para_rgba(arte);
  const int aw = rgba.width();
  const int ah = rgba.height();
  const Geometria g = geometria_colocacao(aw, ah, area, largura_base, altura_base);
  const int nw = g.nw, nh = g.nh;

  // Resizing (and turning) on premultiplied colour keeps the colour of transparent pixels out of
  // the visible edge. Eight bits are enough for that and take the library's fast path. Held in
  // memory: its non-zero part tells where the resize and the turn can give anything visible.
  thread_local Rascunho rascunho_fonte;
  thread_local Rascunho rascunho_escalada;
  struct Aparar {
    ~Aparar() {
      rascunho_fonte.aparar();
      rascunho_escalada.aparar();
    }
  } aparar;
  const vips::VImage premultiplicada = (rgba.premultiply() + 0.5).cast(VIPS_FORMAT_UCHAR);
  const vips::VImage fonte = rascunho_fonte.materializar(premultiplicada, inteira(premultiplicada));
  if (static_cast<std::int64_t>(nw) * nh > static_cast<std::int64_t>(largura_base) * altura_base) {
    return colocar_so_o_que_cai_na_base(fonte, nw, nh, angulo, g, largura_base, altura_base);
  }
  vips::VImage escalada =
      fonte.resize(static_cast<double>(nw) / aw, vips::VImage::option()
                                                     ->set("vscale", static_cast<double>(nh) / ah)
                                                     ->set("kernel", VIPS_KERNEL_LANCZOS3));
  if (escalada.width() != nw || escalada.height() != nh) {
    escalada =
        escalada.embed(0, 0, nw, nh, vips::VImage::option()->set("extend", VIPS_EXTEND_COPY));
  }
  const Retangulo visivel =
      caixa_redimensionada(caixa_nao_nula(rascunho_fonte.pixels(), aw, ah), aw, ah, nw, nh);
  const vips::VImage posta =
      girar_sob_demanda(rascunho_escalada.materializar(escalada, visivel), angulo);
  const auto [px, py] = g.canto(posta.width(), posta.height());
  return Colocado(posta, px, py, ColunasDoGiro(visivel, nw, nh, angulo));
}

}  // namespace engine
