// The layer stack of a DocumentoPsd composited into one image, as the file's own merged image is
// made: layers bottom to top, each through its alpha, mask, opacity times fill opacity and blend
// mode (mistura_psd.h says which modes are exact); layers clipped to the one under them shown only
// where it is; groups drawn apart and mixed as one layer, or, passing through, mixed straight into
// what lies under them.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/psd/documento_psd.h"

namespace engine::psd {

// RGBA, straight (not premultiplied) alpha, every sample from 0 to 1, rows packed.
struct ImagemComposta {
  int x0 = 0;  // where its top-left pixel is in the document
  int y0 = 0;
  int largura = 0;
  int altura = 0;
  std::vector<float> rgba;

  const float* pixel(int x, int y) const {
    return rgba.data() + (static_cast<std::size_t>(y) * largura + x) * 4;
  }
};

// Composites the visible layers over a transparent canvas of the document's size.
ImagemComposta compor(const DocumentoPsd& doc);
// One layer of the stack drawn as another: a smart object's content replaced by a design. The
// new layer keeps its place, so what is clipped to it or lies above it falls on it.
struct Troca {
  const Camada* original = nullptr;  // a layer of the document composited
  const Camada* nova = nullptr;
};

// The same over the part `regiao` of the document only (clipped to the canvas), with `troca`
// made: every pixel is the one the whole composite so made has there.
ImagemComposta compor(const DocumentoPsd& doc, const Retangulo& regiao, const Troca& troca = {});

// The same samples as 16-bit integers (0 to 65535), rounded.
std::vector<std::uint16_t> para_16_bits(const ImagemComposta& img);

}  // namespace engine::psd
