// The canvas' mouse and key gestures: drawing a new area, selecting, moving, resizing, panning and
// nudging. The decisions are logica::Gestos'; this file turns Tk events into its calls.
#include <cmath>

#include "app/painel_canvas.h"
#include "logica/edicao_area.h"

namespace app {

namespace {

// A band narrower or lower than this, in canvas pixels, makes no area.
constexpr double MINIMO_BANDA = 8;

}  // namespace

void PainelCanvas::_entrar_desenho() {
  gestos.estado.modo = "desenho";
  canvas.configure({"-cursor", "crosshair"});
  dica_.configure({"-text", std::string(DICA_DESENHO)});
  // Escape reaches the canvas only when it has the focus.
  ctx_.interp.try_eval({"focus", canvas});
}

void PainelCanvas::_sair_desenho() {
  if (gestos.estado.modo != "desenho") return;
  if (_draw) canvas.call({"delete", *_draw});
  _draw.reset();
  gestos.estado._p0.reset();
  gestos.estado.modo = "select";
  canvas.configure({"-cursor", ""});
  dica_.configure({"-text", std::string(DICA_NORMAL)});
}

void PainelCanvas::_press(int x, int y) {
  ctx_.interp.try_eval({"focus", canvas});
  const auto [cx, cy] = _cxy(x, y);
  if (gestos.estado.modo == "desenho") {
    gestos.estado._p0 = {cx, cy};
    _draw = canvas.call({"create", "rectangle", cx, cy, cx, cy, "-outline", "#ffcc00", "-width", 2,
                         "-dash", tk::TclObj::list({4, 2})});
    return;
  }
  switch (gestos.pressionar(cx, cy)) {
    case logica::Gestos::Inicio::resize:
      break;
    case logica::Gestos::Inicio::mover:
      areas_.recarregar.avisar();
      _render();
      break;
    case logica::Gestos::Inicio::pan:
      canvas.call({"scan", "mark", x, y});
      canvas.configure({"-cursor", "fleur"});
      break;
  }
}

void PainelCanvas::_motion(int x, int y) {
  const auto [cx, cy] = _cxy(x, y);
  if (gestos.estado.modo == "desenho") {
    if (_draw && gestos.estado._p0) {
      canvas.call({"coords", *_draw, gestos.estado._p0->first, gestos.estado._p0->second, cx, cy});
    }
    return;
  }
  if (gestos.estado._acao && gestos.estado._acao->tipo == logica::AcaoCanvas::Tipo::pan) {
    canvas.call({"scan", "dragto", x, y, 1});
    return;
  }
  if (gestos.arrastar(cx, cy)) _render();
}

void PainelCanvas::_release(int x, int y) {
  if (gestos.estado.modo == "desenho") {
    if (!_draw || !gestos.estado._p0) return;
    const auto [cx, cy] = _cxy(x, y);
    const auto [px, py] = *gestos.estado._p0;
    _sair_desenho();
    if (std::abs(cx - px) < MINIMO_BANDA || std::abs(cy - py) < MINIMO_BANDA) return;
    const auto [fx0, fy0] = vista._to_frac(std::min(cx, px), std::min(cy, py));
    const auto [fx1, fy1] = vista._to_frac(std::max(cx, px), std::max(cy, py));
    areas_._push_undo();
    areas_.slots.push_back(logica::area_desenhada(areas_.slots.size(), fx0, fy0, fx1, fy1));
    areas_.sel = static_cast<int>(areas_.slots.size()) - 1;
    areas_.recarregar.avisar();
    _render();
    return;
  }
  switch (gestos.soltar()) {
    case logica::Gestos::Fim::nada:
      break;
    case logica::Gestos::Fim::pan:
      canvas.configure({"-cursor", ""});
      break;
    case logica::Gestos::Fim::edicao:
      areas_.recarregar.avisar();
      _render();
      break;
  }
}

void PainelCanvas::_nudge_area(double dx, double dy) {
  auto* s = areas_.selecionada();
  if (!s) return;
  const auto nova = logica::empurrada(*s, dx, dy);
  if (!nova) return;
  areas_._snap_editar("teclado");
  *areas_.selecionada() = *nova;
  areas_.recarregar.avisar();
  _render();
}

}  // namespace app
