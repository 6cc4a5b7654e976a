// An area's corners and inside on a photo, and the one conversion of its turn to radians.
#include "engine/geometria_area.h"

#include <cmath>
#include <numbers>

namespace engine {

double radianos(double graus) {
  return graus * std::numbers::pi / 180.0;
}

// The turn goes against the clock as seen on an image whose y grows downward: (1, 0) from the
// pivot at 90 degrees lands at (0, -1), above it.
PontoP girar(PontoP p, PontoP pivo, double graus) {
  const double t = radianos(graus);
  const double dx = p.x - pivo.x, dy = p.y - pivo.y;
  return {pivo.x + dx * std::cos(t) + dy * std::sin(t),
          pivo.y - dx * std::sin(t) + dy * std::cos(t)};
}

// Corners come out in the box's order (x0,y0), (x1,y0), (x1,y1), (x0,y1), each turned about the
// same pivot.
Quadrilatero cantos_girados(double x0, double y0, double x1, double y1, PontoP pivo, double graus) {
  const Quadrilatero caixa{{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}};
  Quadrilatero r;
  for (int k = 0; k < 4; ++k) r[k] = girar(caixa[k], pivo, graus);
  return r;
}

// Area coordinates are fractions of the photo, so x0 = 0.25 and x1 = 0.75 on a width of 800 span
// 200 to 600 and turn about 400.
Quadrilatero cantos_do_giro_px(const Area& area, double largura, double altura) {
  const PontoP centro{(area.x0 + area.x1) / 2 * largura, (area.y0 + area.y1) / 2 * altura};
  return cantos_girados(area.x0 * largura, area.y0 * altura, area.x1 * largura, area.y1 * altura,
                        centro, area.angulo);
}

Cantos cantos_do_giro(const Area& area, double largura, double altura) {
  const Quadrilatero q = cantos_do_giro_px(area, largura, altura);
  Cantos r;
  for (int k = 0; k < 4; ++k) r[k] = {q[k].x / largura, q[k].y / altura};
  return r;
}

// Explicit corners take the place of the box and its angle.
Quadrilatero cantos_na_foto(const Area& area, double largura, double altura) {
  if (!area.cantos) return cantos_do_giro_px(area, largura, altura);
  Quadrilatero r;
  for (int k = 0; k < 4; ++k)
    r[k] = {(*area.cantos)[k][0] * largura, (*area.cantos)[k][1] * altura};
  return r;
}

// A point is inside or on an edge when no two edges see it on opposite sides.
bool dentro_do_quadrilatero(const Quadrilatero& q, double x, double y) {
  int positivos = 0, negativos = 0;
  for (int k = 0; k < 4; ++k) {
    const PontoP a = q[k], b = q[(k + 1) % 4];
    const double cruz = (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x);
    if (cruz > 0) ++positivos;
    if (cruz < 0) ++negativos;
  }
  return positivos == 0 || negativos == 0;
}

bool dentro_da_area(const Area& area, double x, double y, double largura, double altura) {
  // A box collapsed to a point makes every cross product zero, which would put every point inside.
  if (!area.cantos && !(area.x1 > area.x0 && area.y1 > area.y0)) return false;
  return dentro_do_quadrilatero(cantos_na_foto(area, largura, altura), x, y);
}

}  // namespace engine
