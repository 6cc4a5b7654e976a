// Placing a design through the perspective mapping of its area: every pixel of the base the design
// can reach is traced back into the design and filtered there.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/area.h"
#include "engine/colocacao/colocado.h"
#include "engine/entrada/imagem.h"

namespace engine {

// Fits `arte` (any image; read only) into the flat box of `area` as a turned placement would
// (width share, anchor, aspect kept), and places it through the area's mapping (see
// mapa_cantos.h) on a base of largura_base x altura_base: each pixel is the mean of 1 to 4 samples
// along each of its axes (as many as it spans design pixels), each read bilinearly from the level
// of a pyramid of halvings that matches the spacing of the samples, so that a reduced design does
// not alias and an enlarged one stays smooth. Outside the design counts as transparent, which
// gives its edges their coverage. Colour premultiplied by alpha; only what lands on the base is
// made. Runs on a pool worker, and on the UI thread for the preview.
Colocado colocar_em_perspectiva(const vips::VImage& arte, const Area& area, int largura_base,
                                int altura_base);

// A design made ready once for many placements in perspective: premultiplied, with its pyramid of
// halvings. The preview keeps one per artwork, since dragging a corner places it again on every
// motion.
class DesignEmPerspectiva {
 public:
  explicit DesignEmPerspectiva(const vips::VImage& arte);
  int largura() const { return tamanhos_.front().first; }
  int altura() const { return tamanhos_.front().second; }
  std::size_t bytes() const;

 private:
  friend Colocado colocar_em_perspectiva(const DesignEmPerspectiva& design, const Area& area,
                                         int largura_base, int altura_base);
  std::vector<std::vector<std::uint8_t>> niveis_;  // level 0 (the design) first
  std::vector<std::pair<int, int>> tamanhos_;
};

// The same placement from a design made ready. Runs on the UI thread for the preview.
Colocado colocar_em_perspectiva(const DesignEmPerspectiva& design, const Area& area,
                                int largura_base, int altura_base);

}  // namespace engine
