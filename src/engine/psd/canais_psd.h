// A channel's pixels as the file stores them (raw, run-length, deflate, deflate of row
// differences), decoded into a plane of exactly the size the layer declares.
#pragma once

#include <cstdint>
#include <span>

#include "engine/psd/bytes_psd.h"
#include "engine/psd/documento_psd.h"

namespace engine::psd {

enum class Compressao : std::uint16_t { nenhuma = 0, rle = 1, zip = 2, zip_predicao = 3 };

// Decodes `dados` (after the compression code) into a plane of largura x altura samples of `bits`
// bits. A deflate stream stops at the plane's size, however much more it would give, so a small
// file cannot grow past the pixels its header declares. `inicio` is the data's offset in the file
// for the failure's text. `psb`: the run-length row counts are 4 bytes wide. Throws ErroPsd
// (psd_dados_corrompidos) when the data does not fill the plane exactly.
Plano decodificar_canal(Compressao compressao, std::span<const std::uint8_t> dados, int largura,
                        int altura, int bits, bool psb, std::int64_t inicio);

// The merged image's run-length data holds the row counts of all `canais_no_arquivo` channels
// first; this decodes the first `canais.size()` planes from it.
void decodificar_rle_planar(Bytes& b, std::span<Plano> canais, int largura, int altura, int bits,
                            bool psb, int canais_no_arquivo);

}  // namespace engine::psd
