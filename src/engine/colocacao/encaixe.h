// Fitting an image into an area of a base image and compositing it there.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "engine/area.h"
#include "engine/colocacao/colocado.h"
#include "engine/colocacao/parte_visivel.h"
#include "engine/colocacao/realismo.h"
#include "engine/entrada/imagem.h"

namespace engine {

// Scales, turns and positions `arte` (any image; read only) for `area` on a base of that size.
// A placed image larger than the base (only an area reaching beyond the photo gives one) is made
// only where it lands on the base. Runs on a pool worker, and on the UI thread for the preview.
Colocado colocar(const vips::VImage& arte, const Area& area, int largura_base, int altura_base);

// The rectangle the realism field of `area` must cover for `c` on a base of that size: the placed
// image widened by how far the folds can move it, clipped to the base.
Retangulo regiao_do_campo(const Colocado& c, const Area& area, int largura_base, int altura_base);

// Draws `c`, placed for `area`, onto `destino`, with the area's realism (when it has any) read from
// `foto`: the same photo as it was before any artwork (`destino` itself when nothing is on it yet).
// Runs on a pool worker, and on the UI thread for the preview.
void compor_colocado(Imagem& destino, const Colocado& c, const Area& area, const Imagem& foto);

// Composites `arte` into `area` of `base`, in place, clipped to the base on every side. An area
// with realism reads the photo's folds and light from `base` as it is before this artwork.
void encaixar(Imagem& base, const vips::VImage& arte, const Area& area);
void encaixar(Imagem& base, const Imagem& arte, const Area& area);

}  // namespace engine
