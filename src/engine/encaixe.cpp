// Fitting an image into an area: scale, turn, position, and source-over onto the base row by row.
#include "engine/encaixe.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace engine {

namespace {

// Real to integer toward zero; a value no base could hold is an error rather than undefined.
int truncar(double v) {
  // A finite value within a billion fits in an int, so the cast below is defined; NaN, infinity
  // and anything larger throw instead.
  if (!std::isfinite(v) || std::abs(v) > 1e9) throw std::runtime_error("coordenada fora do alcance");
  return static_cast<int>(v);
}

// Half to even, as the placement rules ask (nearbyint follows the default rounding mode).
int arredondar(double v) {
  if (!std::isfinite(v) || std::abs(v) > 1e9) throw std::runtime_error("medida fora do alcance");
  return static_cast<int>(std::nearbyint(v));
}

// Division rounding toward minus infinity, where C++ truncates toward zero: -3 / 2 gives -1 with
// remainder -1, the signs differ, so q becomes -2. This keeps an art wider than its box centred
// one pixel further left rather than right.
int dividir_para_baixo(int a, int b) {
  int q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

// Exact rounding of v / 255 for v in 0..255*255.
inline unsigned div255(unsigned v) { return (v + 128 + ((v + 128) >> 8)) >> 8; }

// The angle is first brought into 0..360: -90 becomes 270 and goes to the library's clockwise 90.
// Only exact quarter values take the lossless path; 90.5 is resampled.
vips::VImage girar(const vips::VImage& img, double angulo) {
  double a = std::fmod(angulo, 360.0);
  if (a < 0) a += 360.0;
  // Quarter turns move pixels exactly; counter-clockwise 90 is the library's clockwise 270.
  if (a == 0.0) return img;
  if (a == 90.0) return img.rot(VIPS_ANGLE_D270);
  if (a == 180.0) return img.rot(VIPS_ANGLE_D180);
  if (a == 270.0) return img.rot(VIPS_ANGLE_D90);
  // The library turns clockwise for positive angles. Resampling works on premultiplied colour so
  // that transparent pixels lend no colour to the edge.
  return img.premultiply()
      .rotate(-angulo, vips::VImage::option()
                           ->set("interpolate", vips::VInterpolate::new_from_name("bicubic"))
                           ->set("background", std::vector<double>{0, 0, 0, 0}))
      .unpremultiply()
      .cast(VIPS_FORMAT_UCHAR);
}

// Each row is scanned inward from both ends on the alpha byte (offset 3 of 4). A fully transparent
// row of width w ends as {w, w}, an empty run. Transparent pixels inside the run stay in it.
std::vector<std::pair<int, int>> trechos_visiveis(const Imagem& img) {
  std::vector<std::pair<int, int>> trechos(img.altura());
  for (int y = 0; y < img.altura(); ++y) {
    const std::uint8_t* p = img.linha(y);
    int inicio = 0;
    int fim = img.largura();
    while (inicio < fim && p[inicio * 4 + 3] == 0) ++inicio;
    while (fim > inicio && p[(fim - 1) * 4 + 3] == 0) --fim;
    trechos[y] = {inicio, fim};
  }
  return trechos;
}

}  // namespace

// Fractions of the base size are truncated: on a 1000-wide base, x0 0.1 and x1 0.35 give x0 100
// and width 250. A box whose x1 is not past x0 still gets width 1.
Caixa caixa_da_area(const Area& area, int largura_base, int altura_base) {
  const int cx0 = truncar(largura_base * area_real(area, "x0"));
  const int cy0 = truncar(altura_base * area_real(area, "y0"));
  const int cx1 = truncar(largura_base * area_real(area, "x1"));
  const int cy1 = truncar(altura_base * area_real(area, "y1"));
  return {cx0, cy0, std::max(1, cx1 - cx0), std::max(1, cy1 - cy0)};
}

Colocado colocar(const vips::VImage& arte, const Area& area, int largura_base, int altura_base) {
  const Caixa caixa = caixa_da_area(area, largura_base, altura_base);
  const double larg = area_real(area, "larg", 0.95);
  const bool topo = area_texto(area, "ancora", "topo") == "topo";
  const double angulo = area_real(area, "angulo", 0.0);

  const vips::VImage rgba = para_rgba(arte);
  const int aw = rgba.width();
  const int ah = rgba.height();
  // Width rules first, and height caps it: a 1000x1000 art in a 400x200 box with larg 0.95 gets
  // 0.38, but 380 > 200, so 0.2 gives 200x200.
  double esc = caixa.largura * larg / aw;
  if (ah * esc > caixa.altura) esc = static_cast<double>(caixa.altura) / ah;
  const int nw = std::max(1, arredondar(aw * esc));
  const int nh = std::max(1, arredondar(ah * esc));
  if (static_cast<std::int64_t>(nw) * nh > 2 * GUARDA_PIXELS) {
    throw std::runtime_error("area grande demais para a imagem");
  }

  // Horizontal centring: a 200-wide image in a 400-wide box at x0 10 starts at 110.
  const int x_un = caixa.x0 + dividir_para_baixo(caixa.largura - nw, 2);
  const int y_un = topo ? caixa.y0 : caixa.y0 + dividir_para_baixo(caixa.altura - nh, 2);
  // The centre of the unturned image; the turned image, usually larger, is centred on the same
  // point below.
  const double cxc = x_un + nw / 2.0;
  const double cyc = y_un + nh / 2.0;

  const vips::VImage posta = girar(redimensionar(rgba, nw, nh), angulo);
  Colocado c;
  c.pixels = materializar(posta);
  c.x = arredondar(cxc - c.pixels.largura() / 2.0);
  c.y = arredondar(cyc - c.pixels.altura() / 2.0);
  c.trechos = trechos_visiveis(c.pixels);
  return c;
}

void compor_linha(std::uint8_t* linha, int y, int largura, const Colocado& c) {
  const int r = y - c.y;
  // Rows the placed image does not cover are left untouched.
  if (r < 0 || r >= c.pixels.altura()) return;
  const auto [inicio, fim] = c.trechos[r];
  // The visible run is clipped to the base, since c.x may be negative or run past the right edge.
  const int x_ini = std::max(c.x + inicio, 0);
  const int x_fim = std::min(c.x + fim, largura);
  const std::uint8_t* src = c.pixels.linha(r);
  for (int x = x_ini; x < x_fim; ++x) {
    const std::uint8_t* s = src + (x - c.x) * 4;
    std::uint8_t* d = linha + x * 4;
    const unsigned sa = s[3];
    if (sa == 0) continue;
    if (sa == 255) {
      d[0] = s[0], d[1] = s[1], d[2] = s[2], d[3] = 255;
      continue;
    }
    const unsigned da = d[3];
    // Over an opaque base the result stays opaque, so only colour is blended, in integers.
    if (da == 255) {
      for (int k = 0; k < 3; ++k) d[k] = static_cast<std::uint8_t>(div255(s[k] * sa + d[k] * (255 - sa)));
      continue;
    }
    // A see-through base: the general form of source-over.
    const double fa = sa / 255.0;
    const double fb = da / 255.0 * (1.0 - fa);
    // Since sa is above zero here, oa is at least 1/255 and the division below never sees zero.
    const double oa = fa + fb;
    for (int k = 0; k < 3; ++k) {
      d[k] = static_cast<std::uint8_t>(std::lround((s[k] * fa + d[k] * fb) / oa));
    }
    d[3] = static_cast<std::uint8_t>(std::lround(oa * 255.0));
  }
}

void encaixar(Imagem& base, const vips::VImage& arte, const Area& area) {
  const Colocado c = colocar(arte, area, base.largura(), base.altura());
  // Only base rows the placed image reaches are visited, clipped at the top and bottom.
  const int y_ini = std::max(c.y, 0);
  const int y_fim = std::min(c.y + c.pixels.altura(), base.altura());
  for (int y = y_ini; y < y_fim; ++y) compor_linha(base.linha(y), y, base.largura(), c);
}

void encaixar(Imagem& base, const Imagem& arte, const Area& area) {
  encaixar(base, arte.como_vips(), area);
}

}  // namespace engine
