// Hit tests and the move and resize arithmetic of the canvas gestures. They turn in fraction space:
// the drawn outline turns in pixel space, so on a photo that is not square a turned area is grabbed
// a few pixels away from where its handles are drawn (the same rule as before, kept on purpose).
#include "logica/gestos.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "logica/edicao_area.h"
#include "logica/numeros.h"

namespace logica {

namespace {

constexpr double RAIO_ALCA = 8;       // pixels, on each axis
constexpr double MEIO_MINIMO = 0.02;  // smallest half extent a resize leaves

double radianos(double graus) {
  return graus * std::numbers::pi / 180.0;
}

}  // namespace

std::pair<double, double> _corner_frac(const engine::Area& s, int k) {
  const double cx = (s.x0 + s.x1) / 2, cy = (s.y0 + s.y1) / 2;
  const double hw = (s.x1 - s.x0) / 2, hh = (s.y1 - s.y0) / 2;
  const double sinais[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
  const double dx = sinais[k][0] * hw, dy = sinais[k][1] * hh;
  const double t = radianos(s.angulo);
  return {cx + dx * std::cos(t) + dy * std::sin(t), cy - dx * std::sin(t) + dy * std::cos(t)};
}

std::optional<int> _handle_em(const Vista& v, const engine::Area& s, double cx, double cy) {
  for (int k = 0; k < 4; ++k) {
    const auto [fx, fy] = _corner_frac(s, k);
    const double px = v.ox + fx * v.dw, py = v.oy + fy * v.dh;
    if (std::abs(px - cx) <= RAIO_ALCA && std::abs(py - cy) <= RAIO_ALCA) return k;
  }
  return std::nullopt;
}

std::optional<int> _area_em(const Vista& v, const std::vector<engine::Area>& slots, double cx,
                            double cy) {
  const auto [fx, fy] = v._to_frac(cx, cy);
  std::optional<int> melhor;
  double menor = 0;
  for (std::size_t i = 0; i < slots.size(); ++i) {
    const auto& s = slots[i];
    const double hw = (s.x1 - s.x0) / 2, hh = (s.y1 - s.y0) / 2;
    if (hw <= 0 || hh <= 0) continue;
    const double t = radianos(s.angulo);
    const double dX = fx - (s.x0 + s.x1) / 2, dY = fy - (s.y0 + s.y1) / 2;
    const bool dentro = std::abs(std::cos(t) * dX - std::sin(t) * dY) <= hw &&
                        std::abs(std::sin(t) * dX + std::cos(t) * dY) <= hh;
    if (dentro && (!melhor || hw * hh < menor)) {
      melhor = static_cast<int>(i);
      menor = hw * hh;
    }
  }
  return melhor;
}

engine::Area movida(const engine::Area& o, double fx0, double fy0, double fx, double fy) {
  return deslocada(o, fx - fx0, fy - fy0);
}

engine::Area redimensionada(const engine::Area& a, double px, double py, double mx, double my) {
  const double t = radianos(a.angulo);
  const double dX = mx - px, dY = my - py;
  const double hw = std::max(MEIO_MINIMO, std::abs(std::cos(t) * dX - std::sin(t) * dY) / 2);
  const double hh = std::max(MEIO_MINIMO, std::abs(std::sin(t) * dX + std::cos(t) * dY) / 2);
  const double cx = (px + mx) / 2, cy = (py + my) / 2;
  engine::Area n = a;
  n.x0 = arredondar(cx - hw, 4);
  n.x1 = arredondar(cx + hw, 4);
  n.y0 = arredondar(cy - hh, 4);
  n.y1 = arredondar(cy + hh, 4);
  return n;
}

Gestos::Inicio Gestos::pressionar(double cx, double cy) {
  if (const auto* s = areas_.selecionada()) {
    if (const auto k = _handle_em(vista_, *s, cx, cy)) {
      estado._acao = AcaoCanvas{AcaoCanvas::Tipo::resize, *k};
      estado._resize_fixo = _corner_frac(*s, (*k + 2) % 4);
      estado._gesture_snap = areas_.slots;
      return Inicio::resize;
    }
  }
  if (const auto i = _area_em(vista_, areas_.slots, cx, cy)) {
    areas_.sel = *i;
    estado._acao = AcaoCanvas{AcaoCanvas::Tipo::mover, 0};
    estado._gesture_snap = areas_.slots;
    const auto [fx, fy] = vista_._to_frac(cx, cy);
    estado._mover_ini = std::tuple{fx, fy, areas_.slots[static_cast<std::size_t>(*i)]};
    return Inicio::mover;
  }
  estado._acao = AcaoCanvas{AcaoCanvas::Tipo::pan, 0};
  return Inicio::pan;
}

bool Gestos::arrastar(double cx, double cy) {
  auto* s = areas_.selecionada();
  if (!estado._acao || !s) return false;
  const auto [fx, fy] = vista_._to_frac(cx, cy);
  engine::Area nova;
  if (estado._acao->tipo == AcaoCanvas::Tipo::mover && estado._mover_ini) {
    const auto& [fx0, fy0, o] = *estado._mover_ini;
    nova = movida(o, fx0, fy0, fx, fy);
  } else if (estado._acao->tipo == AcaoCanvas::Tipo::resize && estado._resize_fixo) {
    nova = redimensionada(*s, estado._resize_fixo->first, estado._resize_fixo->second, fx, fy);
  } else {
    return false;
  }
  *s = std::move(nova);
  return true;
}

Gestos::Fim Gestos::soltar() {
  if (!estado._acao) return Fim::nada;
  const auto tipo = estado._acao->tipo;
  estado._acao.reset();
  if (tipo == AcaoCanvas::Tipo::pan) return Fim::pan;
  if (estado._gesture_snap && *estado._gesture_snap != areas_.slots)
    areas_.empilhar(std::move(*estado._gesture_snap));
  estado._gesture_snap.reset();
  estado._mover_ini.reset();
  estado._resize_fixo.reset();
  return Fim::edicao;
}

}  // namespace logica
