// Text helpers shared by every layer; UTF-8 decoding is utfcpp's.
#include "engine/caracteres.h"

#include <utf8.h>

#include <array>
#include <iterator>

namespace engine {

// Decodes one code point with utfcpp. On malformed bytes `utf8::next` throws and `it` may already
// have moved, so the catch moves `pos` by exactly one byte from where it started, letting callers
// resume on the next byte.
std::optional<char32_t> proximo_caractere(std::string_view t, std::size_t& pos) {
  auto it = t.begin() + static_cast<std::ptrdiff_t>(pos);
  try {
    const char32_t c = utf8::next(it, t.end());
    pos = static_cast<std::size_t>(it - t.begin());
    return c;
  } catch (const utf8::exception&) {
    ++pos;
    return std::nullopt;
  }
}

bool eh_branco(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || (c >= 0x1C && c <= 0x20) || c == 0x85 || c == 0xA0 ||
         c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
         c == 0x205F || c == 0x3000;
}

std::string aparar(std::string_view t) {
  // Trims the front first by decoding forward, stopping at the first non-blank or undecodable
  // character; `ini` only advances past whole blank characters.
  std::size_t ini = 0;
  while (ini < t.size()) {
    std::size_t prox = ini;
    const auto c = proximo_caractere(t, prox);
    if (!c || !eh_branco(*c)) break;
    ini = prox;
  }
  auto fim = t.end();
  const auto limite = t.begin() + static_cast<std::ptrdiff_t>(ini);
  while (fim != limite) {
    auto antes = fim;
    try {
      // `utf8::prior` throws on a malformed tail; stopping there keeps invalid bytes in the
      // result.
      if (!eh_branco(utf8::prior(antes, limite))) break;
    } catch (const utf8::exception&) {
      break;
    }
    fim = antes;
  }
  return std::string(limite, fim);
}

std::string minusculas_ascii(std::string_view t) {
  std::string s(t);
  for (char& c : s) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return s;
}

std::string maiusculas_ascii(std::string_view t) {
  std::string s(t);
  for (char& c : s) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return s;
}

namespace {

char32_t minuscula(char32_t c) {
  // Uppercase ASCII and Latin-1 capitals lie 0x20 below their small letters; 0xD7 is excluded
  // because it is not a letter.
  if ((c >= U'A' && c <= U'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) return c + 0x20;
  // Its small letter lies back in Latin-1, outside its own block.
  if (c == 0x178) return 0xFF;
  if (c >= 0x100 && c <= 0x17F) {
    // Latin Extended-A pairs capital and small letters, capital first, except in two runs where
    // the pairs start on an odd code point; U+0130, U+0138, U+0149 and U+017F have no pair here.
    if (c == 0x130 || c == 0x138 || c == 0x149 || c == 0x17F) return c;
    // Example: U+0100 is even in an even-first run, so it is a capital and maps to U+0101; U+0139
    // is odd in an odd-first run, so it maps to U+013A.
    const bool impar_primeiro = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
    const bool maiuscula = impar_primeiro ? (c % 2 == 1) : (c % 2 == 0);
    return maiuscula ? c + 1 : c;
  }
  // U+03A2 is unassigned between the Greek capitals; the first sixteen Cyrillic capitals sit 0x50
  // below their small letters.
  if ((c >= 0x391 && c <= 0x3A9 && c != 0x3A2) || (c >= 0x410 && c <= 0x42F)) return c + 0x20;
  if (c >= 0x400 && c <= 0x40F) return c + 0x50;
  return c;
}

// First code points of the runs of ten decimal digits (Unicode 15, category Nd).
constexpr char32_t INICIO_DIGITOS[] = {
    0x0030,  0x0660,  0x06F0,  0x07C0,  0x0966,  0x09E6,  0x0A66,  0x0AE6,  0x0B66,  0x0BE6,
    0x0C66,  0x0CE6,  0x0D66,  0x0DE6,  0x0E50,  0x0ED0,  0x0F20,  0x1040,  0x1090,  0x17E0,
    0x1810,  0x1946,  0x19D0,  0x1A80,  0x1A90,  0x1B50,  0x1BB0,  0x1C40,  0x1C50,  0xA620,
    0xA8D0,  0xA900,  0xA9D0,  0xA9F0,  0xAA50,  0xABF0,  0xFF10,  0x104A0, 0x10D30, 0x11066,
    0x110F0, 0x11136, 0x111D0, 0x112F0, 0x11450, 0x114D0, 0x11650, 0x116C0, 0x11730, 0x118E0,
    0x11950, 0x11C50, 0x11D50, 0x11DA0, 0x11F50, 0x16A60, 0x16AC0, 0x16B50, 0x1D7CE, 0x1D7D8,
    0x1D7E2, 0x1D7EC, 0x1D7F6, 0x1E140, 0x1E2F0, 0x1E4F0, 0x1E950, 0x1FBF0,
};

}  // namespace

std::string minusculas(std::string_view t) {
  std::string s;
  s.reserve(t.size());
  for (std::size_t pos = 0; pos < t.size();) {
    const std::size_t ini = pos;
    const auto c = proximo_caractere(t, pos);
    // An undecodable byte is copied unchanged, and decoding resumes on the next byte.
    if (!c) {
      s += t[ini];
      continue;
    }
    utf8::append(minuscula(*c), std::back_inserter(s));
  }
  return s;
}

bool eh_digito(char32_t c) {
  // Each entry starts a run of ten digits, so the test is a half-open range [ini, ini + 10).
  for (const char32_t ini : INICIO_DIGITOS) {
    if (c >= ini && c < ini + 10) return true;
  }
  return c == 0xB2 || c == 0xB3 || c == 0xB9 || c == 0x2070 || (c >= 0x2074 && c <= 0x2079) ||
         (c >= 0x2080 && c <= 0x2089) || (c >= 0x2460 && c <= 0x2468) || c == 0x24EA ||
         (c >= 0x2776 && c <= 0x277E) || (c >= 0x1369 && c <= 0x1371);
}

bool comeca_sem_caixa(std::string_view t, std::string_view prefixo) {
  // Only the first `prefixo.size()` bytes of `t` are folded and compared; an empty prefix always
  // matches.
  return t.size() >= prefixo.size() &&
         minusculas_ascii(t.substr(0, prefixo.size())) == minusculas_ascii(prefixo);
}

namespace {

// 0x80..0x9F, where Windows-1252 differs from Latin-1.
constexpr std::array<char32_t, 32> FAIXA_80_1252 = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

}  // namespace

char32_t de_byte_1252(unsigned char b) {
  // Bytes outside 0x80..0x9F map to the code point of the same value.
  return b >= 0x80 && b < 0xA0 ? FAIXA_80_1252[b - 0x80] : char32_t{b};
}

std::optional<unsigned char> para_byte_1252(char32_t c) {
  // Values below 0x80 and from 0xA0 to 0xFF map to themselves. Any other character needs a linear
  // search of the table, returning the first matching index as its byte, or nothing.
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<unsigned char>(c);
  for (std::size_t i = 0; i < FAIXA_80_1252.size(); ++i) {
    if (FAIXA_80_1252[i] == c) return static_cast<unsigned char>(0x80 + i);
  }
  return std::nullopt;
}

}  // namespace engine
