// Writes JSON text byte for byte as the program's files have always looked (Python's json module).
#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace models::detalhe {

// Multi-line form: 2-blank indent, ", " never at line ends, ": " after names, [] and {} for empty
// containers, UTF-8 as itself, shortest round-trip numbers, no final line break.
std::string json_indentado(const nlohmann::ordered_json& valor);

// One-line form with ", " and ": " separators and every non-ASCII character as a \u escape.
std::string json_linha_ascii(const nlohmann::ordered_json& valor);

// A double as Python's repr writes it: shortest digits that read back to the same value, "92.0" for
// whole values, exponent form ("1e-05", "1e+16") outside 1e-4 .. 1e16.
std::string real_curto(double valor);

}  // namespace models::detalhe
