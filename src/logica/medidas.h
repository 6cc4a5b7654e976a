// Window arithmetic that needs no widget: the height fit and the wheel's scroll steps.
#pragma once

namespace logica {

// Height of the main window for settings content `conteudo` pixels high on a screen `altura_tela`
// high: room for the content (plus 52 for the tabs and margins), at least 720, at most the screen
// less 80 for the task bar, and never under 600; those sizes at the display's `escala`.
int altura_janela(int conteudo, int altura_tela, double escala = 1.0);

// Units the settings column scrolls for a wheel event of `delta` (120 per notch, positive away from
// the user): -(delta / 120) truncated toward zero, so half a notch scrolls nothing.
int passos_roda(int delta);

}  // namespace logica
