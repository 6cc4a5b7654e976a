// Hit tests and the move and resize arithmetic of the canvas gestures. An area is grabbed where the
// canvas draws it: its corners and inside come from the engine's geometry, turned in the pixels of
// the photo as drawn, as the artwork turns.
#include "logica/gestos.h"

#include <algorithm>
#include <cmath>

#include "engine/geometria_area.h"
#include "logica/cantos_area.h"
#include "logica/edicao_area.h"

namespace logica {

namespace {

// Handle half-width in canvas pixels at 100%; _handle_em multiplies it by the view's scale.
constexpr double RAIO_ALCA = 8;  // pixels, on each axis

// The surface of a quadrilateral, in squared fractions.
double area_dos_cantos(const engine::Cantos& c) {
  // The shoelace sum gives twice the signed surface, and abs makes either winding order positive.
  // For corners (0,0), (1,0), (1,1), (0,1) the terms are 0, 1, 1 and 0, so dobro is 2 and the
  // surface is 1.
  double dobro = 0;
  for (int k = 0; k < 4; ++k) {
    dobro += c[k][0] * c[(k + 1) % 4][1] - c[(k + 1) % 4][0] * c[k][1];
  }
  return std::abs(dobro) / 2;
}

}  // namespace

std::optional<int> _handle_em(const Vista& v, const engine::Area& s, double cx, double cy) {
  const auto alcas = alcas_na_tela(v, s);
  // The hit zone is a square, not a circle. At escala 1.5 the radius is 12, so a handle at (100,
  // 100) catches any point from 88 to 112 on each axis.
  const double raio = RAIO_ALCA * v.escala;
  // When handles overlap on a small area, the lowest corner number in the order 0 to 3 wins.
  for (int k = 0; k < 4; ++k) {
    if (std::abs(alcas[k].x - cx) <= raio && std::abs(alcas[k].y - cy) <= raio) return k;
  }
  return std::nullopt;
}

std::optional<int> _area_em(const Vista& v, const std::vector<engine::Area>& slots, double cx,
                            double cy) {
  // The fractions are scaled back by dw and dh, so dentro_da_area tests the point against the
  // photo at its drawn size, with its real aspect.
  const auto [fx, fy] = v._to_frac(cx, cy);
  std::optional<int> melhor;
  double menor = 0;
  for (std::size_t i = 0; i < slots.size(); ++i) {
    const auto& s = slots[i];
    if (!engine::dentro_da_area(s, fx * v.dw, fy * v.dh, v.dw, v.dh)) continue;
    // Half-width times half-height is a quarter of a box's surface, so both kinds are compared on
    // one scale. A box from 0.2 to 0.6 by 0.1 to 0.3 gives 0.2 × 0.1 = 0.02, and its surface 0.08
    // / 4 is also 0.02.
    const double tamanho =
        s.cantos ? area_dos_cantos(*s.cantos) / 4 : (s.x1 - s.x0) / 2 * ((s.y1 - s.y0) / 2);
    // The smallest area wins, so a small area lying over a large one can still be grabbed. The
    // strict < keeps the earliest of equal sizes.
    if (!melhor || tamanho < menor) {
      melhor = static_cast<int>(i);
      menor = tamanho;
    }
  }
  return melhor;
}

void Gestos::entrar_desenho() {
  estado.modo = ModoCanvas::desenho;
}

bool Gestos::sair_desenho() {
  if (!desenhando()) return false;
  estado.modo = ModoCanvas::selecao;
  estado._p0.reset();
  estado._p1.reset();
  return true;
}

bool Gestos::em_pan() const {
  return estado._acao && estado._acao->tipo == AcaoCanvas::Tipo::pan;
}

std::optional<std::array<double, 4>> Gestos::banda() const {
  if (!desenhando() || !estado._p0 || !estado._p1) return std::nullopt;
  return std::array{estado._p0->first, estado._p0->second, estado._p1->first, estado._p1->second};
}

Gestos::Inicio Gestos::pressionar(double cx, double cy) {
  if (desenhando()) {
    // Both corners start at the press point, so banda answers a band of zero size until the first
    // motion.
    estado._p0 = estado._p1 = std::pair{cx, cy};
    return Inicio::desenho;
  }
  // A handle of an area in perspective drags that single corner. Only a box without corners gets
  // the resize below.
  if (const auto* s = areas_.selecionada(); s && s->cantos) {
    if (const auto k = _handle_em(vista_, *s, cx, cy)) {
      estado._acao = AcaoCanvas{AcaoCanvas::Tipo::canto, *k};
      areas_.abrir_gesto();
      return Inicio::resize;
    }
  }
  if (const auto* s = areas_.selecionada()) {
    if (const auto k = _handle_em(vista_, *s, cx, cy)) {
      estado._acao = AcaoCanvas{AcaoCanvas::Tipo::resize, *k};
      // The pinned corner is the one diagonally opposite the grabbed handle: grabbing 3 pins (3 +
      // 2) % 4 = 1.
      const auto fixo = engine::cantos_do_giro(*s, vista_.dw, vista_.dh)[(*k + 2) % 4];
      estado._resize_fixo = std::pair{fixo[0], fixo[1]};
      areas_.abrir_gesto();
      return Inicio::resize;
    }
  }
  // The area is selected before the gesture opens, so abrir_gesto remembers the list with this
  // area selected.
  if (const auto i = _area_em(vista_, areas_.slots, cx, cy)) {
    areas_.selecionar(*i);
    estado._acao = AcaoCanvas{AcaoCanvas::Tipo::mover, 0};
    estado._mover_ini = vista_._to_frac(cx, cy);
    areas_.abrir_gesto();
    return Inicio::mover;
  }
  // A pan opens no gesture on the list, so soltar returns Fim::pan before reaching fechar_gesto.
  estado._acao = AcaoCanvas{AcaoCanvas::Tipo::pan, 0};
  return Inicio::pan;
}

bool Gestos::arrastar(double cx, double cy) {
  if (desenhando()) {
    // In draw mode a motion with no press before it changes nothing.
    if (!estado._p0) return false;
    estado._p1 = std::pair{cx, cy};
    return true;
  }
  if (!estado._acao || !areas_.selecionada()) return false;
  const auto [fx, fy] = vista_._to_frac(cx, cy);
  if (estado._acao->tipo == AcaoCanvas::Tipo::mover && estado._mover_ini) {
    // The offset is measured from the press each time, not from the last motion, and
    // ListaAreas::mover applies it to the area as it was at the press, so rounding does not pile
    // up over a long drag.
    return areas_.mover(fx - estado._mover_ini->first, fy - estado._mover_ini->second);
  }
  if (estado._acao->tipo == AcaoCanvas::Tipo::canto) {
    return areas_.mover_canto(estado._acao->canto, fx, fy);
  }
  if (estado._acao->tipo == AcaoCanvas::Tipo::resize && estado._resize_fixo) {
    return areas_.redimensionar(estado._resize_fixo->first, estado._resize_fixo->second, fx, fy,
                                vista_.dw, vista_.dh);
  }
  return false;
}

Gestos::Fim Gestos::soltar(double cx, double cy) {
  if (desenhando()) {
    if (!estado._p0) return Fim::nada;
    // The press point is copied before sair_desenho clears it. Even a band too small to make an
    // area ends draw mode.
    const auto [px, py] = *estado._p0;
    sair_desenho();
    // At escala 2 the minimum is 16 pixels, so a band 20 wide and 10 high makes no area.
    const double minimo = MINIMO_BANDA * vista_.escala;
    if (std::abs(cx - px) < minimo || std::abs(cy - py) < minimo) return Fim::desenho;
    // min and max order the corners, so a band drawn from lower right to upper left gives the same
    // area as one drawn the other way.
    const auto [fx0, fy0] = vista_._to_frac(std::min(cx, px), std::min(cy, py));
    const auto [fx1, fy1] = vista_._to_frac(std::max(cx, px), std::max(cy, py));
    areas_.adicionar(area_desenhada(areas_.slots.size(), fx0, fy0, fx1, fy1));
    return Fim::desenho;
  }
  if (!estado._acao) return Fim::nada;
  const auto tipo = estado._acao->tipo;
  estado._acao.reset();
  if (tipo == AcaoCanvas::Tipo::pan) return Fim::pan;
  estado._mover_ini.reset();
  estado._resize_fixo.reset();
  // fechar_gesto leaves an undo step only when the list differs from the one at the press.
  areas_.fechar_gesto();
  return Fim::edicao;
}

Gestos::Fim Gestos::soltar() {
  // _p0 and _p1 are set and cleared together. The fallback point is only used when no band was
  // started, and soltar then returns nada or ignores the point.
  const auto [cx, cy] = estado._p1.value_or(std::pair{0.0, 0.0});
  return soltar(cx, cy);
}

}  // namespace logica
