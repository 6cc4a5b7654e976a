// A font file's character map, read as the OpenType format lays it out (big-endian tables).
#include "plataforma/mapa_de_caracteres.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>

namespace plataforma {

bool MapaDeCaracteres::tem(char32_t c) const {
  const auto it = std::upper_bound(faixas_.begin(), faixas_.end(), c,
                                   [](char32_t v, const auto& f) { return v < f.first; });
  return it != faixas_.begin() && c <= std::prev(it)->second;
}

MapaDeCaracteres::MapaDeCaracteres(Faixas faixas) {
  std::erase_if(faixas, [](const auto& f) { return f.second < f.first; });
  std::sort(faixas.begin(), faixas.end());
  for (const auto& f : faixas) {
    if (!faixas_.empty() && f.first <= faixas_.back().second + 1) {
      faixas_.back().second = std::max(faixas_.back().second, f.second);
    } else {
      faixas_.push_back(f);
    }
  }
}

namespace {

// Reads of big-endian numbers that say nothing, rather than read past the end.
struct Leitor {
  std::string_view b;
  std::optional<std::uint32_t> u16(std::size_t pos) const {
    if (pos > b.size() || b.size() - pos < 2) return std::nullopt;
    return static_cast<std::uint32_t>(static_cast<unsigned char>(b[pos]) << 8 |
                                      static_cast<unsigned char>(b[pos + 1]));
  }
  std::optional<std::uint32_t> u32(std::size_t pos) const {
    const auto alto = u16(pos), baixo = u16(pos + 2);
    if (!alto || !baixo) return std::nullopt;
    return *alto << 16 | *baixo;
  }
};

// Format 4: segments of 16-bit characters, each mapped by a delta or through a glyph array.
// Characters are gathered into ranges as they are found, which the map then merges.
void formato_4(const Leitor& l, std::size_t t, Faixas& m) {
  const auto dobro = l.u16(t + 6);
  if (!dobro) return;
  const std::size_t n = *dobro / 2;
  const std::size_t fins = t + 14, inicios = fins + 2 * n + 2, deltas = inicios + 2 * n,
                    desvios = deltas + 2 * n;
  for (std::size_t i = 0; i < n; ++i) {
    const auto fim = l.u16(fins + 2 * i), inicio = l.u16(inicios + 2 * i),
               delta = l.u16(deltas + 2 * i), desvio = l.u16(desvios + 2 * i);
    if (!fim || !inicio || !delta || !desvio || *inicio > *fim) return;
    // The first character of the run of mapped ones being gathered; none past Unicode's end.
    constexpr std::uint32_t NENHUMA = 0x110000;
    std::uint32_t aberta = NENHUMA;
    for (std::uint32_t c = *inicio; c <= *fim && c != 0xFFFF; ++c) {
      std::uint32_t glifo = 0;
      if (*desvio == 0) {
        glifo = (c + *delta) & 0xFFFF;
      } else {
        const auto g = l.u16(desvios + 2 * i + *desvio + 2 * (c - *inicio));
        glifo = g && *g ? (*g + *delta) & 0xFFFF : 0;
      }
      if (glifo != 0 && aberta == NENHUMA) aberta = c;
      if (glifo == 0 && aberta != NENHUMA) {
        m.emplace_back(aberta, c - 1);
        aberta = NENHUMA;
      }
    }
    if (aberta != NENHUMA) m.emplace_back(aberta, std::min<std::uint32_t>(*fim, 0xFFFE));
  }
}

// Format 12: groups of consecutive characters on consecutive glyphs, over all of Unicode.
void formato_12(const Leitor& l, std::size_t t, Faixas& m) {
  const auto grupos = l.u32(t + 12);
  if (!grupos || *grupos > (l.b.size() - t) / 12) return;
  for (std::uint32_t i = 0; i < *grupos; ++i) {
    const std::size_t g = t + 16 + 12 * static_cast<std::size_t>(i);
    const auto inicio = l.u32(g), fim = l.u32(g + 4), glifo = l.u32(g + 8);
    if (!inicio || !fim || !glifo || *fim > 0x10FFFF) return;
    // The first character of a group that starts at glyph 0 has no glyph of its own.
    m.emplace_back(*inicio + (*glifo == 0 ? 1 : 0), *fim);
  }
}

}  // namespace

MapaDeCaracteres mapa_de_caracteres(std::string_view bytes) {
  const Leitor l{bytes};
  Faixas m;
  std::size_t face = 0;
  if (bytes.substr(0, 4) == "ttcf") {
    const auto primeira = l.u32(12);
    if (!primeira) return {};
    face = *primeira;
  }
  const auto tabelas = l.u16(face + 4);
  if (!tabelas) return {};
  std::optional<std::size_t> cmap;
  for (std::size_t i = 0; i < *tabelas; ++i) {
    const std::size_t r = face + 12 + 16 * i;
    if (r + 16 > bytes.size()) return {};
    if (bytes.substr(r, 4) == "cmap") {
      if (const auto pos = l.u32(r + 8)) cmap = *pos;
    }
  }
  if (!cmap) return {};
  const auto subtabelas = l.u16(*cmap + 2);
  if (!subtabelas) return {};
  for (std::size_t i = 0; i < *subtabelas; ++i) {
    const std::size_t r = *cmap + 4 + 8 * i;
    const auto plataforma = l.u16(r), codificacao = l.u16(r + 2), desvio = l.u32(r + 4);
    if (!plataforma || !codificacao || !desvio) return MapaDeCaracteres(std::move(m));
    // Unicode maps only: Unicode's own platform, and Windows' BMP (1) and full (10) encodings.
    const bool unicode =
        *plataforma == 0 || (*plataforma == 3 && (*codificacao == 1 || *codificacao == 10));
    if (!unicode) continue;
    const std::size_t t = *cmap + *desvio;
    const auto formato = l.u16(t);
    if (formato == 4u) formato_4(l, t, m);
    if (formato == 12u) formato_12(l, t, m);
  }
  return MapaDeCaracteres(std::move(m));
}

}  // namespace plataforma
