// Reading a layered mockup file (PSD, and its large-document variant PSB) into a DocumentoPsd.
// RGB at 8 or 16 bits per channel; what the file uses that is not drawn (adjustment layers,
// effects, other fills, vector masks) is left out and said once in DocumentoPsd::avisos.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "engine/psd/bytes_psd.h"
#include "engine/psd/documento_psd.h"

namespace engine::psd {

// The most channels a layer or the document may have: the format's own limit.
inline constexpr int MAX_CANAIS_PSD = 56;
// The most layers (group ends counted) a file may declare: the image editor's own limit.
inline constexpr int MAX_CAMADAS_PSD = 8000;
// The deepest nesting of groups accepted: the image editor itself stops at ten, and the
// compositor keeps a canvas for each group it is inside.
inline constexpr int MAX_GRUPOS_PSD = 16;
// The most bytes all decoded planes of a file (every layer and the merged image) may take: a
// 20 MP mockup of a dozen full layers at 8 bits needs about 1 GB. The budget is checked on the
// sizes the layers declare, before a byte is decoded, so a small file that declares more is
// refused at once.
inline constexpr std::int64_t MAX_BYTES_PSD = std::int64_t{2} << 30;

// Reads the file in `dados`. The document's pixels (width x height) are limited as an image's
// are (twice GUARDA_PIXELS, refused as imagem_grande_demais); every layer's box too. Throws
// ErroPsd with the reason, never reads outside `dados`. `max_bytes`: the pixel budget (a fuzzer
// gives a smaller one).
DocumentoPsd ler_psd(std::span<const std::uint8_t> dados, std::int64_t max_bytes = MAX_BYTES_PSD);

// Reads the file at `caminho` (the failure carries it). Throws ErroPsd, with arquivo_inacessivel
// when the file cannot be read.
DocumentoPsd abrir_psd(const std::string& caminho);

// The document's size, depth and variant from the file's header alone (no layers, no pixels),
// checked as abrir_psd checks them. Throws ErroPsd as abrir_psd.
DocumentoPsd cabecalho_psd(const std::string& caminho);

}  // namespace engine::psd
