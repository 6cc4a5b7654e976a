// Text helpers shared by every layer; UTF-8 decoding is utfcpp's.
#include "engine/texto.h"

#include <utf8.h>

namespace engine {

// Decodes the UTF-8 character starting at byte `pos` and moves `pos` past it. Callers must keep
// `pos` below the size. An invalid sequence yields nothing but still advances one byte, so loops
// over the text always progress.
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
  std::size_t ini = 0;
  while (ini < t.size()) {
    std::size_t prox = ini;
    const auto c = proximo_caractere(t, prox);
    // An undecodable byte counts as not blank and ends the leading trim.
    if (!c || !eh_branco(*c)) break;
    ini = prox;
  }
  auto fim = t.end();
  const auto limite = t.begin() + static_cast<std::ptrdiff_t>(ini);
  // Scanning back stops at `ini`, so a text that is all blank comes out empty.
  while (fim != limite) {
    auto antes = fim;
    try {
      if (!eh_branco(utf8::prior(antes, limite))) break;
    } catch (const utf8::exception&) {
      break;
    }
    fim = antes;
  }
  return std::string(limite, fim);
}

// Only bytes 'A' to 'Z' change. Bytes of multibyte UTF-8 characters are 0x80 or above, so they
// pass unchanged.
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

bool comeca_sem_caixa(std::string_view t, std::string_view prefixo) {
  // Both sides are lowered before comparing, so "SANS" matches the prefix "sans".
  return t.size() >= prefixo.size() &&
         minusculas_ascii(t.substr(0, prefixo.size())) == minusculas_ascii(prefixo);
}

}  // namespace engine
