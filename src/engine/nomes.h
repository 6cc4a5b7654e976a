// Text rules for output names: safe file names and design names, counted in characters, not bytes.
#pragma once

#include <string>
#include <string_view>

namespace engine {

// The first `n` characters (code points) of a UTF-8 text.
std::string primeiros_caracteres(std::string_view texto, std::size_t n);

// Removes trailing blanks and dots.
std::string sem_brancos_e_pontos_no_fim(std::string texto);

// The design name as it enters a file name: trimmed, cut to 60 characters, no trailing blanks or
// dots, "arte" when empty.
std::string limpar_nome_design(std::string_view bruto);

}  // namespace engine
