// One JPEG block made from pixels the way libjpeg's encoder makes it: colour conversion, chroma
// downsampling, the exact integer DCT and quantization.
#pragma once

#include <cstdint>

namespace engine {

// The three planes (Y, Cb, Cr) of `n` RGBA pixels, with the encoder's own fixed-point formulas.
void rgb_para_ycc(const std::uint8_t* rgba, int n, std::uint8_t* y, std::uint8_t* cb,
                  std::uint8_t* cr);

// The quantized coefficients (natural order) of the 8x8 block whose samples are the plane's pixels
// from (x0, y0), averaged over fh x fv pixels each as the encoder downsamples (fh, fv = 1 or more).
// Sample rows from `linhas` on repeat the last one before them, as the encoder pads the bottom of
// an image. `plano` is `largura` pixels wide and holds every pixel the block reads; `quant` is the
// quantization table in natural order.
void bloco_quantizado(const std::uint8_t* plano, int largura, int x0, int y0, int fh, int fv,
                      int linhas, const std::uint16_t* quant, std::int16_t* saida);

}  // namespace engine
