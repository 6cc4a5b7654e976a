// The form and comparison of paths: separators and letter case as each system's file system sees
// them.
#include "plataforma/caminhos.h"

#include <cstdint>

namespace plataforma {

namespace {

// A byte that starts no valid UTF-8 sequence, as a value beyond every code point: a broken name
// still compares with itself, and never with a letter.
std::uint32_t avulso(unsigned char b) {
  return 0x110000u + b;
}

// The next code point of `s` from `i` (advanced past it).
std::uint32_t proximo(std::string_view s, std::size_t& i) {
  const auto b = static_cast<unsigned char>(s[i]);
  if (b < 0x80) {
    ++i;
    return b;
  }
  const std::size_t extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
  if (extra == 0 || i + extra >= s.size()) {  // a lone continuation byte, or cut short at the end
    ++i;
    return avulso(b);
  }
  std::uint32_t cp = b & (0x3Fu >> extra);
  for (std::size_t k = 1; k <= extra; ++k) {
    const auto c = static_cast<unsigned char>(s[i + k]);
    if ((c & 0xC0) != 0x80) {
      ++i;
      return avulso(b);
    }
    cp = (cp << 6) | (c & 0x3Fu);
  }
  i += 1 + extra;
  return cp;
}

// The upper case NTFS compares by, for the letters of the languages our users write names in:
// ASCII, Latin-1 and Latin Extended-A. Other scripts compare as they are.
std::uint32_t maiuscula(std::uint32_t c) {
  if (c >= 'a' && c <= 'z') return c - 0x20;
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 0x20;
  if (c == 0xFF) return 0x178;
  if (c >= 0x100 && c <= 0x17F) {
    const bool pares = (c <= 0x137) || (c >= 0x14A && c <= 0x177);
    const bool impares = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
    if (pares && (c % 2) == 1) return c - 1;
    if (impares && (c % 2) == 0) return c - 1;
  }
  return c;
}

}  // namespace

std::string forma_do_caminho(std::string_view caminho, RegraCaminhos regra) {
  std::string s(caminho);
  if (regra == RegraCaminhos::windows) {
    for (char& c : s) {
      if (c == '/') c = '\\';
    }
  }
  return s;
}

bool mesmo_caminho(std::string_view a, std::string_view b, RegraCaminhos regra) {
  if (regra == RegraCaminhos::posix) return a == b;
  std::size_t i = 0;
  std::size_t j = 0;
  while (i < a.size() && j < b.size()) {
    std::uint32_t ca = proximo(a, i);
    std::uint32_t cb = proximo(b, j);
    if (ca == '/') ca = '\\';
    if (cb == '/') cb = '\\';
    if (maiuscula(ca) != maiuscula(cb)) return false;
  }
  return i == a.size() && j == b.size();
}

}  // namespace plataforma
