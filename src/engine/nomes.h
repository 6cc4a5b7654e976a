// Text rules for output names: safe file names and design names, cut by characters and by bytes.
#pragma once

#include <string>
#include <string_view>

namespace engine {

// The first `n` characters (code points) of a UTF-8 text.
std::string primeiros_caracteres(std::string_view texto, std::size_t n);

// The longest start of a UTF-8 text that fits in `n` bytes without splitting a character.
std::string primeiros_bytes(std::string_view texto, std::size_t n);

// Longest name, in bytes, that nome_seguro gives: file systems stop at 255 bytes, and the
// extension and a number still have to fit.
inline constexpr std::size_t MAX_BYTES_NOME = 240;

// Text made safe as a file name: forbidden and control characters removed, trailing blanks and dots
// removed, cut to maxlen characters and to MAX_BYTES_NOME bytes; "arte" when nothing is left; a
// Windows device name ("aux.png") gets "_" after it.
std::string nome_seguro(std::string_view texto, int maxlen = 120);

// A text as it may go into one log line: control characters shown as escapes (\n, \t, \x1b), so a
// file name with a line break in it cannot split or forge a line.
std::string para_log(std::string_view texto);

// Removes trailing blanks and dots.
std::string sem_brancos_e_pontos_no_fim(std::string texto);

// The design name as it enters a file name: trimmed, cut to 60 characters, no trailing blanks or
// dots, "arte" when empty.
std::string limpar_nome_design(std::string_view bruto);

}  // namespace engine
