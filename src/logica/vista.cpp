// The preview's display geometry and zoom arithmetic.
#include "logica/vista.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace logica {

std::pair<double, double> Vista::_to_frac(double cx, double cy) const {
  const double fx = (cx - ox) / dw;
  const double fy = (cy - oy) / dh;
  return {std::clamp(fx, 0.0, 1.0), std::clamp(fy, 0.0, 1.0)};
}

void Vista::posicionar(int largura, int altura, int cw, int ch) {
  dw = largura;
  dh = altura;
  ox = std::max(0, (cw - dw) / 2);
  oy = std::max(0, (ch - dh) / 2);
}

std::array<Ponto, 4> Vista::cantos(double x0, double y0, double x1, double y1,
                                   double angulo) const {
  const double cxp = ox + (x0 + x1) / 2 * dw;
  const double cyp = oy + (y0 + y1) / 2 * dh;
  const double hw = (x1 - x0) / 2 * dw;
  const double hh = (y1 - y0) / 2 * dh;
  const double t = angulo * std::numbers::pi / 180.0;
  const double c = std::cos(t), s = std::sin(t);
  std::array<Ponto, 4> r;
  const double sinais[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
  for (int i = 0; i < 4; ++i) {
    const double dx = sinais[i][0] * hw, dy = sinais[i][1] * hh;
    // y grows downward on the canvas, so this turns counter-clockwise on screen, like the artwork.
    r[i] = {cxp + dx * c + dy * s, cyp - dx * s + dy * c};
  }
  return r;
}

void Vista::_zoom_in() {
  zoom = std::min(ZOOM_MAX, zoom * ZOOM_PASSO);
}
void Vista::_zoom_out() {
  zoom = std::max(ZOOM_MIN, zoom / ZOOM_PASSO);
}

std::string Vista::texto_zoom() const {
  return std::to_string(static_cast<long long>(zoom * 100)) + "%";
}

bool Vista::tamanho_mudou(int largura, int altura) {
  if (_last_canvas_size == std::pair{largura, altura}) return false;
  _last_canvas_size = {largura, altura};
  return true;
}

std::pair<int, int> tamanho_util(int largura, int altura) {
  return {largura <= 1 ? CANVAS_W : largura, altura <= 1 ? CANVAS_H : altura};
}

std::pair<int, int> caber(int largura, int altura, int caixa_w, int caixa_h) {
  if (largura <= caixa_w && altura <= caixa_h) return {largura, altura};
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
  return std::nearbyint(zoom * 1000.0) / 1000.0;
}

}  // namespace logica
