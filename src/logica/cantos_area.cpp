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

std::vector<Ponto> contorno_por_fora(const std::vector<Ponto>& pontos, double folga) {
  const std::size_t n = pontos.size();
  if (n < 3) return pontos;
  // Which side is out follows the way round the points go.
  double area2 = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const Ponto &a = pontos[i], &b = pontos[(i + 1) % n];
    area2 += a.x * b.y - b.x * a.y;
  }
  if (area2 == 0) return pontos;
  const double lado = area2 > 0 ? 1 : -1;
  // The outward unit normal of the edge leaving point i, skipping repeated points; nothing when
  // every other point is the same.
  const auto normal = [&](std::size_t i) -> std::optional<Ponto> {
    for (std::size_t k = 1; k < n; ++k) {
      const Ponto& b = pontos[(i + k) % n];
      const double dx = b.x - pontos[i].x, dy = b.y - pontos[i].y, d = std::hypot(dx, dy);
      if (d > 1e-9) return Ponto{lado * dy / d, -lado * dx / d};
    }
    return std::nullopt;
  };
  // A corner of 10 degrees mitres to 11.5 times the gap; past 6, cut short.
  constexpr double MAIOR_ESQUADRIA = 6;
  std::vector<Ponto> r;
  r.reserve(n);
  std::optional<Ponto> antes = normal(n - 1);
  for (std::size_t i = 0; i < n; ++i) {
    const std::optional<Ponto> depois = normal(i);
    if (!antes || !depois) return pontos;
    const double cosseno = antes->x * depois->x + antes->y * depois->y;
    double ex = antes->x + depois->x, ey = antes->y + depois->y;
    double escala = folga / std::max(1 + cosseno, 1e-9);
    const double comprimento = std::hypot(ex, ey) * escala;
    if (comprimento > MAIOR_ESQUADRIA * folga) escala *= MAIOR_ESQUADRIA * folga / comprimento;
    r.push_back({pontos[i].x + ex * escala, pontos[i].y + ey * escala});
    // The next point's incoming edge is this one's outgoing edge, unless this point repeats.
    const Ponto& seguinte = pontos[(i + 1) % n];
    if (std::hypot(seguinte.x - pontos[i].x, seguinte.y - pontos[i].y) > 1e-9) antes = depois;
  }
  return r;
}

}  // namespace logica
