// The preview's display geometry and zoom arithmetic.
#include "logica/vista.h"

#include <algorithm>
#include <cmath>

namespace logica {

// Measures from the drawn photo's top-left corner: with ox = 50 and dw = 200, cx = 150 gives 0.5,
// and a point left of the photo clamps to 0.
std::pair<double, double> Vista::_to_frac(double cx, double cy) const {
  const double fx = (cx - ox) / dw;
  const double fy = (cy - oy) / dh;
  return {std::clamp(fx, 0.0, 1.0), std::clamp(fy, 0.0, 1.0)};
}

void Vista::posicionar(int largura, int altura, int cw, int ch) {
  dw = largura;
  dh = altura;
  // Integer halving centres the photo: cw = 400, dw = 300 gives ox = 50. A wider photo gives a
  // negative offset, which max turns into 0.
  ox = std::max(0, (cw - dw) / 2);
  oy = std::max(0, (ch - dh) / 2);
}

void Vista::_zoom_in() {
  // Steps multiply, so 1.0 becomes 1.25 and then 1.5625, capped at ZOOM_MAX.
  zoom = std::min(ZOOM_MAX, zoom * ZOOM_PASSO);
}
void Vista::_zoom_out() {
  zoom = std::max(ZOOM_MIN, zoom / ZOOM_PASSO);
}

std::string Vista::texto_zoom() const {
  return std::to_string(static_cast<long long>(zoom * 100)) + "%";
}

bool Vista::tamanho_mudou(int largura, int altura) {
  // Starts at {0, 0}, so the first real size seen reports a change.
  if (_last_canvas_size == std::pair{largura, altura}) return false;
  _last_canvas_size = {largura, altura};
  return true;
}

std::pair<int, int> tamanho_util(int largura, int altura) {
  return {largura <= 1 ? CANVAS_W : largura, altura <= 1 ? CANVAS_H : altura};
}

std::pair<int, int> caber(int largura, int altura, int caixa_w, int caixa_h) {
  if (largura <= caixa_w && altura <= caixa_h) return {largura, altura};
  // The tighter ratio wins: 800 x 600 in 400 x 560 gives f = min(0.5, 0.933) = 0.5, so 400 x 300.
  const double f =
      std::min(static_cast<double>(caixa_w) / largura, static_cast<double>(caixa_h) / altura);
  return {std::max(1, static_cast<int>(std::lround(largura * f))),
          std::max(1, static_cast<int>(std::lround(altura * f)))};
}

std::pair<int, int> com_zoom(int largura, int altura, double zoom) {
  return {std::max(1, static_cast<int>(largura * zoom)),
          std::max(1, static_cast<int>(altura * zoom))};
}

double zoom_da_chave(double zoom) {
  // 1.5625 gives 1562.5, which rounds to even as 1562, so the key is 1.562.
  return std::nearbyint(zoom * 1000.0) / 1000.0;
}

}  // namespace logica
