// The canvas' mouse and key gestures: drawing, selecting, moving, resizing, panning, nudging. These
// come with the canvas gestures and do nothing yet.
#include "app/painel_canvas.h"

namespace app {

void PainelCanvas::_press(int, int) {}
void PainelCanvas::_motion(int, int) {}
void PainelCanvas::_release(int, int) {}
void PainelCanvas::_nudge_area(double, double) {}

}  // namespace app
