// Where a scaled or turned design can hold anything but transparent pixels, and computing only
// there.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/entrada/imagem.h"

namespace engine {

// Pixels [x0, x1) x [y0, y1).
struct Retangulo {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool vazio() const { return x0 >= x1 || y0 >= y1; }
};

// The smallest rectangle holding every pixel that is not all zero of largura x altura RGBA pixels.
Retangulo caixa_nao_nula(const std::uint8_t* pixels, int largura, int altura);

// Colour multiplied by alpha in place, rounded to the nearest level, over n RGBA pixels.
void premultiplicar(std::uint8_t* rgba, std::size_t n);

// Where resizing an image of largura x altura to nova_largura x nova_altura can give a pixel that
// is not all zero, when only `nao_nula` of the source is: resampling all-zero neighbours gives
// zero, so the rest is known without computing it. Generous by a few pixels on every side.
Retangulo caixa_redimensionada(Retangulo nao_nula, int largura, int altura, int nova_largura,
                               int nova_altura);

// Pixel memory of one thread, reused from call to call: fresh memory is slow to touch, and a batch
// places many designs of much the same size on each worker.
class Rascunho {
 public:
  // Computes `img` (8-bit RGBA) only inside `onde`, on this thread, into this buffer, zero
  // elsewhere. The view returned is valid until the next call on this buffer.
  vips::VImage materializar(const vips::VImage& img, Retangulo onde);
  const std::uint8_t* pixels() const { return bytes_.data(); }
  std::uint8_t* pixels() { return bytes_.data(); }
  // Gives the memory back when it has grown past what a worker may keep between images.
  void aparar();

 private:
  std::vector<std::uint8_t> bytes_;
};

// The whole of `img`.
inline Retangulo inteira(const vips::VImage& img) {
  return {0, 0, img.width(), img.height()};
}

// The columns of each band of rows of an image turned counter-clockwise by `angulo` degrees (onto
// the enlarged canvas of the turn) that can hold a pixel that is not all zero, when only
// `nao_nula` of the unturned largura x altura image is.
class ColunasDoGiro {
 public:
  ColunasDoGiro(Retangulo nao_nula, int largura, int altura, double angulo);
  // Columns [first, second) of rows [y0, y1); an empty range when none can.
  std::pair<int, int> colunas(int y0, int y1) const;

 private:
  double x_[4] = {}, y_[4] = {};  // the turned corners of nao_nula, on the turned canvas
};

}  // namespace engine
