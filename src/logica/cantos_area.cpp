// Perspective areas in the window: corners from the turned box and back, the corner drag's clamp,
// the handles and the outline, all through the engine's one geometry and mapping.
#include "logica/cantos_area.h"

#include <algorithm>
#include <cmath>

#include "engine/colocacao/mapa_cantos.h"
#include "engine/geometria_area.h"
#include "logica/numeros.h"

namespace logica {

namespace {

engine::Cantos arredondados(engine::Cantos c) {
  for (auto& p : c) p = {arredondar(p[0], 4), arredondar(p[1], 4)};
  return c;
}

}  // namespace

std::optional<engine::Area> com_perspectiva(const engine::Area& a, double largura, double altura) {
  if (!(largura > 0) || !(altura > 0)) return std::nullopt;
  const engine::Cantos c = arredondados(engine::cantos_do_giro(a, largura, altura));
  if (!engine::cantos_validos(c)) return std::nullopt;
  engine::Area n = a;
  n.cantos = c;
  return n;
}

engine::Area sem_perspectiva(const engine::Area& a) {
  engine::Area n = a;
  if (!a.cantos) return n;
  double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
  for (const auto& [x, y] : *a.cantos) {
    x0 = std::min(x0, x), x1 = std::max(x1, x);
    y0 = std::min(y0, y), y1 = std::max(y1, y);
  }
  n.x0 = arredondar(x0, 4);
  n.y0 = arredondar(y0, 4);
  n.x1 = arredondar(x1, 4);
  n.y1 = arredondar(y1, 4);
  n.angulo = 0;
  n.cantos.reset();
  return n;
}

engine::Cantos canto_movido(const engine::Cantos& c, int k, double fx, double fy) {
  auto em = [&](double t) {
    engine::Cantos n = c;
    n[k] = {c[k][0] + (fx - c[k][0]) * t, c[k][1] + (fy - c[k][1]) * t};
    return arredondados(n);
  };
  if (engine::cantos_validos(em(1))) return em(1);
  // The last convex position on the way, to well under a rounding step.
  double bom = 0, ruim = 1;
  for (int i = 0; i < 40; ++i) {
    const double meio = (bom + ruim) / 2;
    (engine::cantos_validos(em(meio)) ? bom : ruim) = meio;
  }
  const engine::Cantos r = em(bom);
  return engine::cantos_validos(r) ? r : c;
}

engine::Cantos cantos_deslocados(const engine::Cantos& c, double dx, double dy) {
  engine::Cantos n = c;
  for (auto& p : n) p = {p[0] + dx, p[1] + dy};
  return arredondados(n);
}

std::array<Ponto, 4> alcas_na_tela(const Vista& v, const engine::Area& a) {
  const engine::Quadrilatero q = engine::cantos_na_foto(a, v.dw, v.dh);
  std::array<Ponto, 4> r;
  for (int k = 0; k < 4; ++k) r[k] = {v.ox + q[k].x, v.oy + q[k].y};
  return r;
}

std::vector<Ponto> contorno_na_tela(const Vista& v, const engine::Area& a) {
  if (!engine::em_perspectiva(a)) return {};
  std::vector<Ponto> r;
  try {
    const engine::Mapeamento m(a, v.dw, v.dh);
    for (const engine::PontoP& p : m.contorno(0, 0, 1, 1, a.curvatura == 0 ? 1 : 24)) {
      r.push_back({v.ox + p.x, v.oy + p.y});
    }
  } catch (const std::exception&) {
    // A box no base could hold: drawn by its handles alone.
  }
  return r;
}

}  // namespace logica
