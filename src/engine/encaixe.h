// Fitting an image into an area of a base image and compositing it there.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/area.h"
#include "engine/imagem.h"

namespace engine {

// An image scaled and turned for one area of a base of a given size, with where it lands.
struct Colocado {
  int x = 0;  // top-left corner on the base; may be negative or past the edges
  int y = 0;
  Imagem pixels;  // straight (not premultiplied) RGBA
  // Per row of `pixels`, the half-open run [inicio, fim) of pixels that are not fully transparent;
  // blending skips the rest (a turned image's corners, transparent margins).
  std::vector<std::pair<int, int>> trechos;
};

// Where an area falls on a base of largura x altura: box in whole pixels (width and height at least 1).
struct Caixa {
  int x0, y0, largura, altura;
};
Caixa caixa_da_area(const Area& area, int largura_base, int altura_base);

// Scales, turns and positions `arte` (any image; read only) for `area` on a base of that size.
Colocado colocar(const vips::VImage& arte, const Area& area, int largura_base, int altura_base);

// Source-over of the part of `c` that falls on row `y` of a base `largura` pixels wide.
void compor_linha(std::uint8_t* linha, int y, int largura, const Colocado& c);

// Composites `arte` into `area` of `base`, in place, clipped to the base on every side.
void encaixar(Imagem& base, const vips::VImage& arte, const Area& area);
void encaixar(Imagem& base, const Imagem& arte, const Area& area);

}  // namespace engine
