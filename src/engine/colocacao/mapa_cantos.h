// Where an area in perspective puts each point of its box: the bend of a box wrapped round an
// upright cylinder, then the projective transform that takes the flat box onto four corners. The
// placement, the canvas outline and the tests all read the mapping from here.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/area.h"
#include "engine/geometria_area.h"

namespace engine {

// The narrowest inside angle and the shortest side (in fractions of the photo, measured on the
// fractions as stored) a perspective area may have; the widest inside angle is 180 degrees less
// the narrowest, since a corner that is nearly straight makes the quadrilateral a triangle, which
// no perspective of a box gives. Near any limit the design collapses onto a line or a point and
// the outputs would be the plain photo; the model reader refuses such corners and the corner drag
// stops short of them, by this one rule.
inline constexpr double ANGULO_MINIMO_CANTOS = 10;  // degrees
inline constexpr double LADO_MINIMO_CANTOS = 0.002;

enum class DefeitoCantos { nenhum, nao_numeros, nao_convexos, angulo_estreito, pequenos };

// What is wrong with `cantos` as a perspective area, if anything: they must be four pairs of
// finite numbers forming a convex quadrilateral in their order (either way round: a mirrored
// quadrilateral is a mirrored placement, not a fold), every inside angle at least
// ANGULO_MINIMO_CANTOS and at most 180 degrees less that, and every side at least
// LADO_MINIMO_CANTOS.
DefeitoCantos defeito_cantos(const Cantos& cantos);

inline bool cantos_validos(const Cantos& cantos) {
  return defeito_cantos(cantos) == DefeitoCantos::nenhum;
}

// True when the area is placed through the mapping below rather than as a turned box.
bool em_perspectiva(const Area& area);

// What the corners and bend of `area` add to the key of a kept placement, as exact bits; empty
// for a turned area.
std::string chave_perspectiva(const Area& area);

// The projective transform of the plane taking the unit square's corners (0,0), (1,0), (1,1),
// (0,1) to q[0..3]. A convex quadrilateral gives one that is defined over the whole square.
struct Homografia {
  std::array<double, 9> m{1, 0, 0, 0, 1, 0, 0, 0, 1};  // rows of the 3 x 3 matrix
  static Homografia do_quadrado(const std::array<PontoP, 4>& q);
  Homografia inversa() const;
  // The image of (x, y); nothing when (x, y) lies on or beyond the horizon line.
  std::optional<PontoP> aplicar(double x, double y) const;
};

// The bend of `curvatura` c on a box of fractions (u, v), 0..1 each, of largura x altura pixels.
// The box is a label wrapped round an upright cylinder and seen from the front, slightly from
// above (c > 0) or below (c < 0). It covers an arc of 2 t of the cylinder, t = |c| pi / 3 (up to
// a third of its round at c = +-1). A column at u sits at angle a = (2 u - 1) t and is seen at
//   u' = 1/2 + sin(a) / (2 sin t),
// so columns crowd towards the left and right edges, which stay where they are (u' = 0 and 1 at
// u = 0 and 1), and the centre column stays at 1/2. A row's height is lowered at u by
//   sag(u) = sign(c) * 0.3 * largura * (cos a - cos t) / (2 sin t)  pixels,
// the ellipse a horizontal circle of the cylinder makes when seen from 0.3 radians above (sin of
// about 17 degrees): nothing at the edges, most in the middle (about 9% of the width at c = 1).
// So v' = v + sag(u) / altura. At c = 0 both are the identity.
class Curva {
 public:
  Curva(double curvatura, double largura, double altura);
  bool plana() const { return t_ == 0; }
  // (u, v) of the flat box to (u', v') of the bent one.
  PontoP dobrar(double u, double v) const;
  // The inverse: nothing when u' is beyond what any column of the cylinder reaches.
  std::optional<PontoP> desdobrar(double u_linha, double v_linha) const;

  // How far above the cylinder's middle the eye is, as the sine of the angle it looks down at
  // (the 0.3 above): how round the ellipse of a horizontal circle of the cylinder looks.
  static constexpr double ELEVACAO = 0.3;

 private:
  double sinal_ = 0, t_ = 0, seno_t_ = 0, cos_t_ = 0, escala_ = 0;  // escala_: 0.3 largura/altura
  double queda(double u) const;                                     // sag(u) / altura
};

// The whole mapping of one area on a base of largura x altura: box fractions (u, v) to base pixels.
// With `cantos` the flat box goes onto them; without (a bend alone), onto the box itself turned by
// `angulo` about `pivo` (the centre the turned placement turns the artwork about).
class Mapeamento {
 public:
  Mapeamento(const Area& area, int largura_base, int altura_base, PontoP pivo);
  // The same, turning a bend-only area about its box's centre.
  Mapeamento(const Area& area, int largura_base, int altura_base);

  // Box fractions to base pixels.
  std::optional<PontoP> direto(double u, double v) const;
  // Base pixels to box fractions; nothing where no point of the bent box can be seen.
  std::optional<PontoP> inverso(double x, double y) const;

  const Caixa& caixa() const { return caixa_; }
  const Curva& curva() const { return curva_; }
  const Homografia& homografia() const { return h_; }
  const Homografia& homografia_inversa() const { return hi_; }
  // Where the box's corners land, top-left, top-right, bottom-right, bottom-left.
  const Quadrilatero& quadrilatero() const { return q_; }

  // The outline of the part u0..u1 x v0..v1 of the box (bent edges sampled at `passos` points
  // each), clockwise from the top-left, in base pixels. Points beyond the horizon are left out.
  std::vector<PontoP> contorno(double u0, double v0, double u1, double v1, int passos = 32) const;

 private:
  Caixa caixa_;
  Curva curva_;
  Quadrilatero q_;
  Homografia h_, hi_;
};

}  // namespace engine
