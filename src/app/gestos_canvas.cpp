// The canvas' mouse and key gestures: drawing a new area, selecting, moving, resizing, panning and
// nudging. The decisions are logica::Gestos' and the edits the area list's; this file turns Tk
// events into their calls and draws the rubber band, the cursor and the hint.
#include "app/painel_canvas.h"

namespace app {

void PainelCanvas::_entrar_desenho() {
  gestos.entrar_desenho();
  canvas.configure({"-cursor", "crosshair"});
  dica_.configure({"-text", std::string(DICA_DESENHO)});
  // Escape reaches the canvas only when it has the focus.
  ctx_.interp.try_eval({"focus", canvas});
}

void PainelCanvas::_sair_desenho() {
  if (gestos.sair_desenho()) _fim_do_desenho();
}

void PainelCanvas::_fim_do_desenho() {
  if (_draw) canvas.call({"delete", *_draw});
  _draw.reset();
  canvas.configure({"-cursor", ""});
  dica_.configure({"-text", std::string(DICA_NORMAL)});
}

void PainelCanvas::_press(int x, int y) {
  ctx_.interp.try_eval({"focus", canvas});
  const auto [cx, cy] = _cxy(x, y);
  switch (gestos.pressionar(cx, cy)) {
    case logica::Gestos::Inicio::desenho:
      _draw = canvas.call({"create", "rectangle", cx, cy, cx, cy, "-outline", "#ffcc00", "-width",
                           2, "-dash", tk::TclObj::list({4, 2})});
      break;
    case logica::Gestos::Inicio::resize:
    case logica::Gestos::Inicio::mover:
      break;
    case logica::Gestos::Inicio::pan:
      canvas.call({"scan", "mark", x, y});
      canvas.configure({"-cursor", "fleur"});
      break;
  }
}

void PainelCanvas::_motion(int x, int y) {
  if (gestos.em_pan()) {
    canvas.call({"scan", "dragto", x, y, 1});
    return;
  }
  const auto [cx, cy] = _cxy(x, y);
  if (!gestos.arrastar(cx, cy)) return;
  if (const auto b = gestos.banda(); b && _draw) {
    canvas.call({"coords", *_draw, (*b)[0], (*b)[1], (*b)[2], (*b)[3]});
  }
}

void PainelCanvas::_release(int x, int y) {
  if (gestos.desenhando() && !_draw) return;
  const auto [cx, cy] = _cxy(x, y);
  switch (gestos.soltar(cx, cy)) {
    case logica::Gestos::Fim::nada:
    case logica::Gestos::Fim::edicao:
      break;
    case logica::Gestos::Fim::pan:
      canvas.configure({"-cursor", ""});
      break;
    case logica::Gestos::Fim::desenho:
      _fim_do_desenho();
      break;
  }
}

void PainelCanvas::_nudge_area(double dx, double dy) {
  areas_.empurrar(dx, dy);
}

}  // namespace app
