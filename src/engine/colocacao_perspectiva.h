// Placing a design through the perspective mapping of its area: every pixel of the base the design
// can reach is traced back into the design and filtered there.
#pragma once

#include "engine/area.h"
#include "engine/encaixe.h"
#include "engine/imagem.h"

namespace engine {

// Fits `arte` (any image; read only) into the flat box of `area` as a turned placement would
// (width share, anchor, aspect kept), and places it through the area's mapping (see
// perspectiva.h) on a base of largura_base x altura_base: each pixel is the mean of 2 to 4 samples
// along each of its axes (as many as it spans design pixels), each read bilinearly from the level
// of a pyramid of halvings that matches the spacing of the samples, so that a reduced design does
// not alias and an enlarged one stays smooth. Outside the design counts as transparent, which
// gives its edges their coverage. Colour premultiplied by alpha; only what lands on the base is
// made. Runs on a pool worker, and on the UI thread for the preview.
Colocado colocar_em_perspectiva(const vips::VImage& arte, const Area& area, int largura_base,
                                int altura_base);

}  // namespace engine
