// One JPEG block made from pixels the way libjpeg's encoder makes it: colour conversion, chroma
// downsampling, the exact integer DCT and quantization.
#pragma once

#include <cstdint>

namespace engine {

// The three planes (Y, Cb, Cr) of `n` RGBA pixels, with the encoder's own fixed-point formulas.
void rgb_para_ycc(const std::uint8_t* rgba, int n, std::uint8_t* y, std::uint8_t* cb,
                  std::uint8_t* cr);

// A quantization table (natural order) made ready for bloco_quantizado: each step as the DCT's
// output is scaled, and its inverse, so that a block costs no division.
struct Divisores {
  explicit Divisores(const std::uint16_t* quant);
  std::uint32_t passo[64];
  double inverso[64];
};

// The quantized coefficients (natural order) of the 8x8 block whose samples are the plane's pixels
// from (x0, y0), averaged over fh x fv pixels each as the encoder downsamples (fh, fv = 1 or more).
// Sample rows from `linhas` on repeat the last one before them, as the encoder pads the bottom of
// an image. `plano` is `largura` pixels wide and holds every pixel the block reads.
void bloco_quantizado(const std::uint8_t* plano, int largura, int x0, int y0, int fh, int fv,
                      int linhas, const Divisores& divisores, std::int16_t* saida);

}  // namespace engine
