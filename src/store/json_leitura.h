// Reading the program's JSON files: one parser that refuses what would hurt us and says why.
#pragma once

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string_view>

#include "plataforma/falha.h"

namespace models {

// Deepest nesting accepted. Our files go six levels down; the parser and everything that copies or
// frees a value recurse once per level, so a hostile file must be refused before it is built.
inline constexpr int PROFUNDIDADE_MAXIMA = 100;

// A JSON text that cannot be read; falha() says why (empty, not JSON near byte 12, ...).
class ErroJson : public plataforma::ErroFalha {
 public:
  using plataforma::ErroFalha::ErroFalha;
};

// What the caller needs at the top of the document.
enum class Topo { qualquer, objeto };

// Parses `texto` (a leading UTF-8 byte-order mark is skipped). Throws ErroJson when it is empty or
// blank, not JSON, not UTF-8, holds a number beyond a double, nests deeper than
// PROFUNDIDADE_MAXIMA, or is not an object when `topo` asks for one.
nlohmann::ordered_json ler_json(std::string_view texto, Topo topo = Topo::qualquer);

}  // namespace models
