// The characters a TrueType or OpenType font file has glyphs for, read from its character map
// ('cmap' table): which characters a text drawn with that file can take from it, the same on every
// system.
#pragma once

#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// Inclusive ranges of characters.
using Faixas = std::vector<std::pair<char32_t, char32_t>>;

// Characters, kept as sorted, disjoint ranges.
class MapaDeCaracteres {
 public:
  MapaDeCaracteres() = default;
  // From ranges in any order, overlapping or not.
  explicit MapaDeCaracteres(Faixas faixas);
  bool tem(char32_t c) const;
  const Faixas& faixas() const { return faixas_; }

 private:
  Faixas faixas_;
};

// The characters of the Unicode character maps (formats 4 and 12) of the first face in `bytes`, a
// font file or collection; a character mapped to the missing glyph does not count. Nothing for
// anything that is not such a file, or is cut short: every length is checked against the bytes.
MapaDeCaracteres mapa_de_caracteres(std::string_view bytes);

}  // namespace engine
