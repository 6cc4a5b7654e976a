// Reading a font's name table (the sfnt format shared by TrueType and OpenType): the name
// records, found through the table directory. Only what naming a face needs; every offset is
// checked against the data, since a font file is outside input.
#include "engine/texto/face_da_fonte.h"

#include <utf8.h>

#include <array>
#include <cstdint>
#include <iterator>

#include "engine/caracteres.h"
#include "engine/texto/tabelas_fonte.h"

namespace engine {

namespace {

// Big-endian UTF-16 (the Windows platform's names) to UTF-8; unpaired surrogates become U+FFFD.
std::string de_utf16be(std::string_view s) {
  std::string r;
  for (std::size_t i = 0; i + 1 < s.size(); i += 2) {
    std::uint32_t c = static_cast<unsigned char>(s[i]) << 8 | static_cast<unsigned char>(s[i + 1]);
    if (c >= 0xD800 && c < 0xDC00 && i + 3 < s.size()) {
      const std::uint32_t baixo =
          static_cast<unsigned char>(s[i + 2]) << 8 | static_cast<unsigned char>(s[i + 3]);
      if (baixo >= 0xDC00 && baixo < 0xE000) {
        c = 0x10000 + ((c - 0xD800) << 10) + (baixo - 0xDC00);
        i += 2;
      }
    }
    if (c >= 0xD800 && c < 0xE000) c = 0xFFFD;
    utf8::append(static_cast<char32_t>(c), std::back_inserter(r));
  }
  return r;
}

// The Macintosh platform's names in Roman: ASCII is all a family name needs from it; anything
// above is kept as Latin-1, close enough for the few accented letters it may hold.
std::string de_mac_roman(std::string_view s) {
  std::string r;
  for (const char ch : s)
    utf8::append(static_cast<char32_t>(static_cast<unsigned char>(ch)), std::back_inserter(r));
  return r;
}

}  // namespace

std::optional<FaceDaFonte> face_da_fonte(std::string_view dados) {
  const LeitorFonte l(dados);
  const std::optional<std::size_t> tabela = tabela_da_fonte(l, "name");
  if (!tabela || *tabela == 0 || !l.cabe(*tabela, 6)) return std::nullopt;
  const std::size_t nomes = *tabela;
  const std::size_t registros = l.u16(nomes + 2);
  const std::size_t textos = nomes + l.u16(nomes + 4);

  // Best text found per name: 1 family, 2 style, 16 typographic family, 17 typographic style.
  // Windows Unicode names in US English are preferred, then any Windows Unicode, then Macintosh.
  std::array<std::string, 18> achado;
  std::array<int, 18> nota{};
  for (std::size_t k = 0; k < registros; ++k) {
    const std::size_t r = nomes + 6 + 12 * k;
    if (!l.cabe(r, 12)) break;
    const unsigned plataforma = l.u16(r), codigo = l.u16(r + 2), lingua = l.u16(r + 4);
    const unsigned id = l.u16(r + 6);
    const std::size_t n = l.u16(r + 8), pos = textos + l.u16(r + 10);
    if (id >= achado.size() || !l.cabe(pos, n)) continue;
    int valor = 0;
    if (plataforma == 3 && (codigo == 1 || codigo == 10)) valor = lingua == 0x409 ? 3 : 2;
    if (plataforma == 1 && codigo == 0) valor = 1;
    if (valor <= nota[id]) continue;
    nota[id] = valor;
    achado[id] = plataforma == 3 ? de_utf16be(l.trecho(pos, n)) : de_mac_roman(l.trecho(pos, n));
  }
  FaceDaFonte face;
  face.familia = aparar(!achado[16].empty() ? achado[16] : achado[1]);
  face.estilo = aparar(!achado[16].empty() && !achado[17].empty() ? achado[17] : achado[2]);
  if (face.familia.empty()) return std::nullopt;
  return face;
}

}  // namespace engine
