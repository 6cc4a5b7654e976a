// Placing a design in one resampling pass: scale and turn together, straight from the design's
// pixels into the visible runs that compositing reads.
#pragma once

#include <cstdint>
#include <utility>

#include "engine/colocacao/colocado.h"
#include "engine/colocacao/parte_visivel.h"

namespace engine {

// The canvas that turning an image of nw x nh counter-clockwise by `angulo` degrees needs, exactly
// as the library's turn makes it (the box on the base depends on it): its size, and where the
// image's pixel (0, 0) lands on it. Pixel (x, y) lands at (ox + c x + s y, oy - s x + c y), c and s
// the cosine and sine of the angle.
struct TelaDoGiro {
  int largura = 0, altura = 0;
  int ox = 0, oy = 0;
};
TelaDoGiro tela_do_giro(int nw, int nh, double angulo);

// What one placement needs: the design (RGBA, colour premultiplied, rows packed), the part of it
// that is not all zero, its scaled size, the turn, the turned canvas and where that lands.
struct PedidoColocacao {
  const std::uint8_t* fonte = nullptr;
  int largura = 0, altura = 0;  // of the design
  Retangulo nao_nula;           // of the design
  int nw = 0, nh = 0;           // scaled size, before turning
  double angulo = 0;            // degrees, counter-clockwise on screen
  TelaDoGiro tela;              // the turned canvas (nw x nh when not turned)
  int x = 0, y = 0;             // its top-left corner on the base
  // The part of the canvas to make, in its own pixels; the rest is left out of the runs (a
  // placement far larger than its base only makes what lands on it).
  Retangulo recorte;
  // Where the design starts in the scaled image, when it is only the part of one drawn at its
  // placed size (nw x nh its own size) that `recorte` reads: see lido_pelo_recorte.
  int du = 0, dv = 0;
};

// The pixels of an image of nw x nh that part `recorte` of its canvas turned by `angulo` (`tela`)
// reads, the filters' reach included, clipped to the image: all a placement at that size needs of
// it to make that part.
Retangulo lido_pelo_recorte(int nw, int nh, double angulo, const TelaDoGiro& tela,
                            Retangulo recorte);

// Places the design as a Lanczos resize on premultiplied colour followed by a bicubic turn would,
// computing both as one filter per pixel in fixed point, only where the result can be visible.
// Scratch memory is the calling thread's own and is reused from call to call.
// Runs on a pool worker.
Colocado colocar_em_uma_passada(const PedidoColocacao& pedido);

}  // namespace engine
