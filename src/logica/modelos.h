// The model commands' rules that need no window: the order of the model combo and the photos of a
// model that are missing.
#pragma once

#include <string>
#include <vector>

#include "store/catalogo.h"

namespace logica {

// The model names in character-code order: upper-case letters before lower-case, accented letters
// after z (the byte order of UTF-8 is the code point order).
std::vector<std::string> nomes_em_ordem(const models::Catalogo& modelos);

// The file names of the paths in `caminhos` where nothing exists, in list order. A folder counts as
// existing; a path the system cannot even look at counts as missing.
std::vector<std::string> mockups_ausentes(const std::vector<std::string>& caminhos);

// The log line that warns of missing mockups ("" when `nomes` is empty).
std::string aviso_mockups_ausentes(const std::vector<std::string>& nomes);

}  // namespace logica
