// Placing a design with the image library's own resize and turn: the yardstick the one-pass
// placement is tested and measured against.
#pragma once

#include "engine/area.h"
#include "engine/colocacao/colocado.h"

namespace engine {

// Scales (Lanczos, on premultiplied colour), turns (bicubic) and positions `arte` for `area` on a
// base of that size with the library's operations, each computed in 8 bits, only where visible.
// Runs on a pool worker.
Colocado colocar_pela_biblioteca(const vips::VImage& arte, const Area& area, int largura_base,
                                 int altura_base);

}  // namespace engine
