// A layered mockup file as a batch's base photo: its stack composited once, as 8-bit RGBA.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/entrada/imagem.h"
#include "engine/psd/composicao_psd.h"
#include "engine/psd/documento_psd.h"

namespace engine::psd {

// True when the name ends in .psd or .psb, in any case.
bool eh_psd(std::string_view nome);

// The file's layer stack composited (its layers, not the merged image it stores, which a writer
// may leave blank) into 8-bit straight RGBA; what the file uses that is not drawn goes to
// `avisos` when given, and the document itself, for the areas that take a smart object's place,
// to `documento`. Throws ErroPsd.
Imagem foto_psd(const std::string& caminho, std::vector<Aviso>* avisos = nullptr,
                std::shared_ptr<const DocumentoPsd>* documento = nullptr);

// A composite (or a part of one) as 8-bit straight RGBA.
Imagem em_8_bits(const ImagemComposta& composta);

}  // namespace engine::psd
