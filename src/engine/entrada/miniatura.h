// Images shrunk while they are decoded: previews and thumbnails of photos that may be 20
// megapixels.
#pragma once

#include <string>

#include "engine/entrada/imagem.h"

namespace engine {

// Opens `caminho` with the same checks as abrir_imagem and decodes it shrunk to fit within
// `max_largura` x `max_altura` with its aspect ratio kept (never enlarged), as 8-bit sRGB RGBA.
// JPEG and WebP shrink inside the decoder, so a 20-megapixel photo is never decoded whole.
// Throws ErroImagem.
Imagem abrir_reduzida(const std::string& caminho, int max_largura, int max_altura);

}  // namespace engine
