// Canvas gestures: drawing, selecting, moving, resizing, panning, nudging. These handlers come with
// the canvas gestures and do nothing yet.
#include "app/app.h"

namespace app {

void App::_press(int, int) {}
void App::_motion(int, int) {}
void App::_release(int, int) {}
void App::_nudge_area(double, double) {}

}  // namespace app
