// Where and how large the photo was last drawn on the preview canvas, and the zoom.
#pragma once

#include <utility>

namespace logica {

// The display geometry of the preview: the canvas position of the drawn photo's top-left corner
// (`ox`, `oy`), its drawn size (`dw`, `dh`), the zoom factor and the canvas size seen last.
struct Vista {
  int ox = 0, oy = 0;
  int dw = 1, dh = 1;
  double zoom = 1.0;
  std::pair<int, int> _last_canvas_size{0, 0};
};

}  // namespace logica
