// The mapping of an area in perspective: cylinder bend in the flat box, then the homography.
#include "engine/colocacao/mapa_cantos.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace engine {

namespace {

// The signed turn at b on the way from a through b to c: positive one way round, negative the
// other, and zero when the three points are in line.
double cruz(PontoP a, PontoP b, PontoP c) {
  return (b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x);
}

}  // namespace

DefeitoCantos defeito_cantos(const Cantos& cantos) {
  std::array<PontoP, 4> q;
  for (int k = 0; k < 4; ++k) {
    if (!std::isfinite(cantos[k][0]) || !std::isfinite(cantos[k][1])) {
      return DefeitoCantos::nao_numeros;
    }
    q[k] = {cantos[k][0], cantos[k][1]};
  }
  // Starts above any real length, so the first side replaces it.
  double menor = 1e300;
  for (int k = 0; k < 4; ++k) {
    const PontoP a = q[k], b = q[(k + 1) % 4];
    menor = std::min(menor, std::hypot(b.x - a.x, b.y - a.y));
  }
  // Every turn the same way: a crossed quadrilateral turns both ways, a dented one too.
  int positivos = 0, negativos = 0;
  for (int k = 0; k < 4; ++k) {
    const double c = cruz(q[k], q[(k + 1) % 4], q[(k + 2) % 4]);
    if (c > 0) ++positivos;
    if (c < 0) ++negativos;
  }
  // Sides are checked before turns because coincident corners give zero turns, which count for
  // neither sign. Checked first, such corners are reported as small rather than non-convex.
  if (menor < LADO_MINIMO_CANTOS) return DefeitoCantos::pequenos;
  if (positivos != 4 && negativos != 4) return DefeitoCantos::nao_convexos;
  const double minimo = radianos(ANGULO_MINIMO_CANTOS);
  for (int k = 0; k < 4; ++k) {
    const PontoP v = q[k], a = q[(k + 3) % 4], b = q[(k + 1) % 4];
    const double ax = a.x - v.x, ay = a.y - v.y, bx = b.x - v.x, by = b.y - v.y;
    // The unsigned angle between the two sides at v, from 0 to pi. For a square's corner the cross
    // product is 1 and the dot product 0, which gives pi / 2.
    const double angulo = std::atan2(std::abs(ax * by - ay * bx), ax * bx + ay * by);
    // With the 10-degree limit, any corner outside 10 to 170 degrees is rejected.
    if (angulo < minimo || angulo > std::numbers::pi - minimo)
      return DefeitoCantos::angulo_estreito;
  }
  return DefeitoCantos::nenhum;
}

bool em_perspectiva(const Area& area) {
  return area.cantos.has_value() || area.curvatura != 0;
}

std::string chave_perspectiva(const Area& area) {
  // The raw bytes of the double, so equal keys mean bit-identical values: 0.0 and -0.0 give
  // different keys.
  auto bits = [](double v) {
    char b[sizeof v];
    std::memcpy(b, &v, sizeof v);
    return std::string(b, sizeof v);
  };
  std::string r;
  if (area.cantos) {
    r += 'q';
    for (const auto& canto : *area.cantos) r += bits(canto[0]) + bits(canto[1]);
  }
  if (area.curvatura != 0) r += 'b' + bits(area.curvatura);
  return r;
}

Homografia Homografia::do_quadrado(const std::array<PontoP, 4>& q) {
  // sx and sy are zero exactly when q is a parallelogram, and then g = h = 0 gives an affine map.
  // For q equal to the unit square itself, the matrix comes out as the identity.
  const double sx = q[0].x - q[1].x + q[2].x - q[3].x;
  const double sy = q[0].y - q[1].y + q[2].y - q[3].y;
  const double dx1 = q[1].x - q[2].x, dx2 = q[3].x - q[2].x;
  const double dy1 = q[1].y - q[2].y, dy2 = q[3].y - q[2].y;
  const double den = dx1 * dy2 - dx2 * dy1;
  double g = 0, h = 0;
  // When den is zero the projective terms stay zero, and the result falls back to the affine part.
  if (den != 0) {
    g = (sx * dy2 - dx2 * sy) / den;
    h = (dx1 * sy - sx * dy1) / den;
  }
  Homografia r;
  r.m = {q[1].x - q[0].x + g * q[1].x,
         q[3].x - q[0].x + h * q[3].x,
         q[0].x,
         q[1].y - q[0].y + g * q[1].y,
         q[3].y - q[0].y + h * q[3].y,
         q[0].y,
         g,
         h,
         1};
  return r;
}

Homografia Homografia::inversa() const {
  const auto& a = m;
  Homografia r;
  // The adjugate: the transposed cofactors of m.
  r.m = {a[4] * a[8] - a[5] * a[7], a[2] * a[7] - a[1] * a[8], a[1] * a[5] - a[2] * a[4],
         a[5] * a[6] - a[3] * a[8], a[0] * a[8] - a[2] * a[6], a[2] * a[3] - a[0] * a[5],
         a[3] * a[7] - a[4] * a[6], a[1] * a[6] - a[0] * a[7], a[0] * a[4] - a[1] * a[3]};
  // The adjugate is the inverse up to a factor of either sign; scaled so that the square's centre
  // comes back with a positive weight, points on the visible side keep a positive one.
  const PontoP c = aplicar(0.5, 0.5).value_or(PontoP{});
  const double w = r.m[6] * c.x + r.m[7] * c.y + r.m[8];
  if (w != 0) {
    for (double& v : r.m) v /= w;
  }
  return r;
}

std::optional<PontoP> Homografia::aplicar(double x, double y) const {
  const double w = m[6] * x + m[7] * y + m[8];
  // Written as a negation so that a NaN weight also gives nothing.
  if (!(w > 1e-12)) return std::nullopt;
  return PontoP{(m[0] * x + m[1] * y + m[2]) / w, (m[3] * x + m[4] * y + m[5]) / w};
}

Curva::Curva(double curvatura, double largura, double altura) {
  const double c = std::clamp(curvatura, -1.0, 1.0);
  // A zero bend or a box without positive size leaves t_ at 0, so the bend stays flat.
  if (c == 0 || !(largura > 0) || !(altura > 0)) return;
  sinal_ = c > 0 ? 1 : -1;
  t_ = std::abs(c) * std::numbers::pi / 3;
  seno_t_ = std::sin(t_);
  cos_t_ = std::cos(t_);
  // At c = 1, t = pi / 3 and sin t is about 0.866. The sag at the centre is then (1 - 0.5) x 0.3 /
  // 1.732, about 0.087 of the width.
  escala_ = ELEVACAO * largura / altura / (2 * seno_t_);
}

double Curva::queda(double a) const {
  return sinal_ * escala_ * (std::cos(a) - cos_t_);
}

PontoP Curva::dobrar(double u, double v) const {
  if (plana()) return {u, v};
  // u = 0 gives a = -t and sin(-t) / (2 sin t) = -0.5, so u' = 0. Likewise u = 1 gives u' = 1.
  const double a = (2 * u - 1) * t_;
  return {0.5 + std::sin(a) / (2 * seno_t_), v + queda(a)};
}

std::optional<PontoP> Curva::desdobrar(double u_linha, double v_linha) const {
  if (plana()) return PontoP{u_linha, v_linha};
  // s is sin(a). Beyond plus or minus 1 no angle exists, so no column lands at u'.
  const double s = (2 * u_linha - 1) * seno_t_;
  if (std::abs(s) > 1) return std::nullopt;
  const double a = std::asin(s);
  return PontoP{(a / t_ + 1) / 2, v_linha - queda(a)};
}

Mapeamento::Mapeamento(const Area& area, int largura_base, int altura_base, PontoP pivo)
    : caixa_(caixa_da_area(area, largura_base, altura_base)),
      curva_(area.curvatura, caixa_.largura, caixa_.altura) {
  if (area.cantos) {
    q_ = cantos_na_foto(area, largura_base, altura_base);
  } else {
    // A bend alone turns the box in whole pixels about the artwork's own centre, as the turned
    // placement turns it.
    const double x0 = caixa_.x0, y0 = caixa_.y0;
    q_ = cantos_girados(x0, y0, x0 + caixa_.largura, y0 + caixa_.altura, pivo, area.angulo);
  }
  h_ = Homografia::do_quadrado(q_);
  hi_ = h_.inversa();
}

Mapeamento::Mapeamento(const Area& area, int largura_base, int altura_base)
    : Mapeamento(area, largura_base, altura_base, [&] {
        const Caixa c = caixa_da_area(area, largura_base, altura_base);
        return PontoP{c.x0 + c.largura / 2.0, c.y0 + c.altura / 2.0};
      }()) {}

std::optional<PontoP> Mapeamento::direto(double u, double v) const {
  // The bend is applied first, then the homography; inverso undoes them in the reverse order.
  const PontoP b = curva_.dobrar(u, v);
  return h_.aplicar(b.x, b.y);
}

std::optional<PontoP> Mapeamento::inverso(double x, double y) const {
  const auto p = hi_.aplicar(x, y);
  if (!p) return std::nullopt;
  return curva_.desdobrar(p->x, p->y);
}

std::vector<PontoP> Mapeamento::contorno(double u0, double v0, double u1, double v1,
                                         int passos) const {
  std::vector<PontoP> r;
  const std::array<PontoP, 4> c{{{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}}};
  for (int k = 0; k < 4; ++k) {
    const PontoP a = c[k], b = c[(k + 1) % 4];
    for (int i = 0; i < passos; ++i) {
      // f never reaches 1, so each corner appears once, as the start of its own edge.
      const double f = static_cast<double>(i) / passos;
      if (auto p = direto(a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f)) r.push_back(*p);
    }
  }
  return r;
}

}  // namespace engine
