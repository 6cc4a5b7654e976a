// The program's one set of text helpers: Unicode blanks trimmed, UTF-8 decoded, ASCII case folded.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The code point that starts at byte `pos` of `t`, moving `pos` past it; nothing (and `pos` one
// byte on) when the bytes there are not valid UTF-8, so a caller can always go on.
std::optional<char32_t> proximo_caractere(std::string_view t, std::size_t& pos);

// True for the characters Unicode counts as white space (what Python's str.strip() removes): a path
// pasted from a web page or a document often carries a no-break or ideographic space nobody sees.
bool eh_branco(char32_t c);

// `t` without white space at either end. Bytes that are not valid UTF-8 are never removed.
std::string aparar(std::string_view t);

// `t` with A..Z turned into a..z and every other byte left alone (no locale: file names and
// settings compare the same on every machine).
std::string minusculas_ascii(std::string_view t);

// `t` with a..z turned into A..Z and every other byte left alone.
std::string maiusculas_ascii(std::string_view t);

// `t` with its letters in lower case: ASCII, Latin-1, Latin Extended-A, Greek and Cyrillic (the
// scripts of the file names we sort); other characters and bytes that are not UTF-8 stay as they
// are.
std::string minusculas(std::string_view t);

// True for a decimal digit of any script (Unicode's Nd) and for the superscript, subscript and
// circled digits that Python's str.isdigit() also counts.
bool eh_digito(char32_t c);

// The character a Windows-1252 byte stands for (the code page of older spreadsheets and of the PDF
// standard fonts' WinAnsi encoding); the five bytes it leaves unassigned keep their Latin-1 control
// characters.
char32_t de_byte_1252(unsigned char b);

// The Windows-1252 byte for `c`, if the code page has it.
std::optional<unsigned char> para_byte_1252(char32_t c);

// True when `t` begins with `prefixo`, letters compared without case (ASCII only).
bool comeca_sem_caixa(std::string_view t, std::string_view prefixo);

}  // namespace engine
