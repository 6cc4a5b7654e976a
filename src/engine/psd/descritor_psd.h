// The file's self-describing records ("descriptors"): the keyed values a fill colour, a smart
// object's transform and its warp are stored in, read into a small tree.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/psd/bytes_psd.h"

namespace engine::psd {

// One value of a descriptor. `tipo` is the file's four-letter type ("doub", "Objc", "VlLs", ...);
// a record or list keeps its members in `itens`, each with its `chave` ("" in a list).
struct ValorDescritor {
  std::string chave;
  std::string tipo;
  double numero = 0;            // doub, UntF, long, comp, bool
  std::string texto;            // TEXT; enum's value; the class of an Objc
  std::vector<double> numeros;  // UnFl
  std::vector<ValorDescritor> itens;

  // The member named `chave`, or nullptr.
  const ValorDescritor* membro(std::string_view chave) const;
  // The number of member `chave`, or `padrao` when it has none.
  double numero_de(std::string_view chave, double padrao = 0) const;
};

// Nesting deeper than this is refused: real files nest a handful of levels.
inline constexpr int MAX_FUNDO_DESCRITOR = 32;

// Reads a descriptor (class and members) at the reader's position. Throws ErroPsd (psd_cortado
// for a length past the window, psd_dados_corrompidos for a type it does not know, or nesting
// deeper than MAX_FUNDO_DESCRITOR).
ValorDescritor ler_descritor(Bytes& b);

// UTF-16 (big-endian) text of `n` units as UTF-8, without the terminating zeros some writers keep.
std::string utf16_para_utf8(std::span<const std::uint8_t> bytes);

}  // namespace engine::psd
