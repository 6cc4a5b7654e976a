// The preview canvas and its zoom. These handlers come with the canvas preview and do nothing yet.
#include "app/app.h"

namespace app {

void App::_render() {}
void App::_zoom_in() {}
void App::_zoom_out() {}
void App::_zoom_fit() {}
void App::_on_canvas_resize(int, int) {}
void App::_wheel_zoom(int) {}

}  // namespace app
