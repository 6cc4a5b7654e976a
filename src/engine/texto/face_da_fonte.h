// The family and style a font file declares, read from its own name table. The renderer is asked
// for a font by family and style, so a font file given by path must first say what it is called;
// reading the table ourselves works the same on every system, whatever font library it has.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct FaceDaFonte {
  std::string familia;  // "DejaVu Sans"
  std::string estilo;   // "Bold"; may be empty
};

// The first face of a TrueType or OpenType file (or collection) held in `dados`: the typographic
// family and style when the font names them, else the plain ones, in UTF-8. Nothing when the data
// is not such a font or names no family.
std::optional<FaceDaFonte> face_da_fonte(std::string_view dados);

}  // namespace engine
