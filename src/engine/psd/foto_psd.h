// A layered mockup file as a batch's base photo: its stack composited once, as 8-bit RGBA.
#pragma once

#include <string>
#include <string_view>

#include "engine/entrada/imagem.h"

namespace engine::psd {

// True when the name ends in .psd or .psb, in any case.
bool eh_psd(std::string_view nome);

// The file's layer stack composited (its layers, not the merged image it stores, which a writer
// may leave blank) into 8-bit straight RGBA. Throws ErroPsd.
Imagem foto_psd(const std::string& caminho);

}  // namespace engine::psd
