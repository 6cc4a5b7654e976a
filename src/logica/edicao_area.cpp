// The area editor's display-free rules and the box arithmetic of the canvas drags.
#include "logica/edicao_area.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "engine/caracteres.h"
#include "engine/geometria_area.h"
#include "logica/cantos_area.h"
#include "logica/numeros.h"

namespace logica {

// The name counts the areas passed in, so existentes = 2 gives "Area 3". The four edges are taken
// as passed and only rounded, so which one is smaller is left to the caller.
engine::Area area_desenhada(std::size_t existentes, double x0, double y0, double x1, double y1) {
  engine::Area a;
  a.nome = "Area " + std::to_string(existentes + 1);
  a.tipo = engine::TipoArea::arte;
  a.caminho = "";
  a.x0 = arredondar(x0, 4);
  a.y0 = arredondar(y0, 4);
  a.x1 = arredondar(x1, 4);
  a.y1 = arredondar(y1, 4);
  a.larg = 0.95;
  a.ancora = engine::Ancora::topo;
  a.angulo = 0;
  return a;
}

engine::Area duplicada(const engine::Area& a) {
  engine::Area c = a;
  c.nome += " copia";
  // The direction comes from the far edge alone. With x1 = 0.98, x1 + 0.03 passes 1, so the copy
  // goes back: x0 0.5 becomes 0.47 and x1 becomes 0.95. Because each edge is clamped on its own, a
  // box from 0 to 1 comes back as 0 to 0.97, narrower than the original.
  const double dx = a.x1 + 0.03 <= 1 ? 0.03 : -0.03;
  const double dy = a.y1 + 0.03 <= 1 ? 0.03 : -0.03;
  auto mover = [](double v, double d) { return arredondar(std::clamp(v + d, 0.0, 1.0), 4); };
  c.x0 = mover(a.x0, dx);
  c.x1 = mover(a.x1, dx);
  c.y0 = mover(a.y0, dy);
  c.y1 = mover(a.y1, dy);
  return c;
}

// Every type other than fixo and texto shows "pasta", art areas included.
std::string linha_da_lista(const engine::Area& a) {
  return a.nome + "  [" +
         (a.tipo == engine::TipoArea::fixo    ? "fixo"
          : a.tipo == engine::TipoArea::texto ? "texto"
                                              : "pasta") +
         "]";
}

// For a fraction, 0.125 becomes 12.5, which std::nearbyint rounds in the current rounding mode,
// giving 12 under the default round-half-to-even.
long long RegraSlider::mostrado(double valor) const {
  return static_cast<long long>(std::nearbyint(is_pct ? valor * 100.0 : valor));
}

double RegraSlider::aplicado(double valor) const {
  return arredondar(valor, is_pct ? 4 : 1);
}

// The step is added before clamping. With passo 0.01 and mx 1, 0.995 plus one step gives 1, not
// 1.005.
double RegraSlider::passo_de(double valor, int sinal) const {
  return arredondar(std::clamp(valor + sinal * passo, mn, mx), 4);
}

// The whole trimmed text must parse: "12abc" leaves fim short of the end and gives nothing. errno
// is cleared first so that an earlier ERANGE cannot refuse this entry. "inf" and "nan" are refused
// too. As a percent, "12,5" reads as 0.125.
std::optional<double> RegraSlider::lido(std::string_view texto) const {
  std::string t = engine::aparar(texto);
  std::replace(t.begin(), t.end(), ',', '.');
  if (t.empty()) return std::nullopt;
  char* fim = nullptr;
  errno = 0;
  double v = std::strtod(t.c_str(), &fim);
  if (fim != t.c_str() + t.size() || errno == ERANGE || !std::isfinite(v)) return std::nullopt;
  if (is_pct) v /= 100.0;
  return arredondar(std::clamp(v, mn, mx), 4);
}

namespace {

// How far the box may go along one axis: never past 0 nor past 1 (a box already past an edge comes
// back).
double livre(double d, double ini, double fim) {
  // The move d is limited to the range [-ini, 1 - fim]. For a box from 0.8 to 0.95, a move of 0.1
  // becomes 0.05. When fim is already past 1, the upper limit is negative, so even d = 0 pulls the
  // box back inside.
  return std::max(-ini, std::min(1 - fim, d));
}

constexpr double MEIO_MINIMO = 0.02;  // smallest half extent a resize leaves

// What a move must keep on the photo: the box, and an area's corners in perspective too.
struct Extensao {
  double x0, y0, x1, y1;
};
// With corners, their bounding box replaces the stored box as what must stay on the photo. The
// stored edges are still moved by the same clamped amount in deslocada.
Extensao extensao(const engine::Area& a) {
  Extensao e{a.x0, a.y0, a.x1, a.y1};
  if (!a.cantos) return e;
  e = {1e9, 1e9, -1e9, -1e9};
  for (const auto& [x, y] : *a.cantos) {
    e.x0 = std::min(e.x0, x), e.x1 = std::max(e.x1, x);
    e.y0 = std::min(e.y0, y), e.y1 = std::max(e.y1, y);
  }
  return e;
}

}  // namespace

engine::Area deslocada(const engine::Area& a, double dx, double dy) {
  const Extensao e = extensao(a);
  dx = livre(dx, e.x0, e.x1);
  dy = livre(dy, e.y0, e.y1);
  engine::Area n = a;
  if (a.cantos) n.cantos = cantos_deslocados(*a.cantos, dx, dy);
  n.x0 = arredondar(a.x0 + dx, 4);
  n.x1 = arredondar(a.x1 + dx, 4);
  n.y0 = arredondar(a.y0 + dy, 4);
  n.y1 = arredondar(a.y1 + dy, 4);
  return n;
}

std::optional<engine::Area> empurrada(const engine::Area& a, double dx, double dy) {
  const Extensao e = extensao(a);
  // The limits are checked first so that a nudge against an edge on both axes gives nothing rather
  // than an unchanged copy. deslocada then works out the same limits again.
  if (livre(dx, e.x0, e.x1) == 0 && livre(dy, e.y0, e.y1) == 0) return std::nullopt;
  return deslocada(a, dx, dy);
}

engine::Area movida(const engine::Area& o, double fx0, double fy0, double fx, double fy) {
  return deslocada(o, fx - fx0, fy - fy0);
}

engine::Area redimensionada(const engine::Area& a, double px, double py, double mx, double my,
                            double largura, double altura) {
  // The way from the fixed corner to the pointer, turned back where the box turns: in pixels.
  const engine::PontoP d = engine::girar({(mx - px) * largura, (my - py) * altura}, {}, -a.angulo);
  // The rotated pixel extents are halved and turned back into fractions of the photo. The
  // MEIO_MINIMO floor keeps a collapsed drag 0.04 wide and tall. The centre is the plain midpoint
  // of the two points, so the box stays centred between the fixed corner and the pointer at any
  // angle.
  const double hw = std::max(MEIO_MINIMO, std::abs(d.x) / largura / 2);
  const double hh = std::max(MEIO_MINIMO, std::abs(d.y) / altura / 2);
  const double cx = (px + mx) / 2, cy = (py + my) / 2;
  engine::Area n = a;
  n.x0 = arredondar(cx - hw, 4);
  n.x1 = arredondar(cx + hw, 4);
  n.y0 = arredondar(cy - hh, 4);
  n.y1 = arredondar(cy + hh, 4);
  return n;
}

}  // namespace logica
