// A font file's character map, read as the OpenType format lays it out (big-endian tables).
#include "engine/texto/mapa_de_caracteres.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "engine/texto/tabelas_fonte.h"

namespace engine {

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

bool MapaDeCaracteres::tem(char32_t c) const {
  const auto it = std::upper_bound(faixas_.begin(), faixas_.end(), c,
                                   [](char32_t v, const auto& f) { return v < f.first; });
  return it != faixas_.begin() && c <= std::prev(it)->second;
}

namespace {

// Format 4: segments of 16-bit characters, each mapped by a delta or through a glyph array.
// Characters are gathered into runs as they are found, which the map then merges.
void formato_4(const LeitorFonte& l, std::size_t t, Faixas& m) {
  if (!l.cabe(t, 14)) return;
  const std::size_t n = l.u16(t + 6) / 2;
  const std::size_t fins = t + 14, inicios = fins + 2 * n + 2, deltas = inicios + 2 * n,
                    desvios = deltas + 2 * n;
  if (!l.cabe(fins, 8 * n + 2)) return;
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint32_t fim = l.u16(fins + 2 * i), inicio = l.u16(inicios + 2 * i),
                        delta = l.u16(deltas + 2 * i), desvio = l.u16(desvios + 2 * i);
    if (inicio > fim) return;
    // The first character of the run of mapped ones being gathered; none past Unicode's end.
    constexpr std::uint32_t NENHUMA = 0x110000;
    std::uint32_t aberta = NENHUMA;
    for (std::uint32_t c = inicio; c <= fim && c != 0xFFFF; ++c) {
      std::uint32_t glifo = 0;
      if (desvio == 0) {
        glifo = (c + delta) & 0xFFFF;
      } else {
        const std::size_t pos = desvios + 2 * i + desvio + 2 * (c - inicio);
        const std::uint32_t g = l.cabe(pos, 2) ? l.u16(pos) : 0;
        glifo = g ? (g + delta) & 0xFFFF : 0;
      }
      if (glifo != 0 && aberta == NENHUMA) aberta = c;
      if (glifo == 0 && aberta != NENHUMA) {
        m.emplace_back(aberta, c - 1);
        aberta = NENHUMA;
      }
    }
    if (aberta != NENHUMA) m.emplace_back(aberta, std::min<std::uint32_t>(fim, 0xFFFE));
  }
}

// Format 12: groups of consecutive characters on consecutive glyphs, over all of Unicode.
void formato_12(const LeitorFonte& l, std::size_t t, Faixas& m) {
  if (!l.cabe(t, 16)) return;
  const std::uint32_t grupos = l.u32(t + 12);
  for (std::uint32_t i = 0; i < grupos; ++i) {
    const std::size_t g = t + 16 + 12 * static_cast<std::size_t>(i);
    if (!l.cabe(g, 12)) return;
    const std::uint32_t inicio = l.u32(g), fim = l.u32(g + 4), glifo = l.u32(g + 8);
    if (fim > 0x10FFFF) return;
    // The first character of a group that starts at glyph 0 has no glyph of its own.
    m.emplace_back(inicio + (glifo == 0 ? 1 : 0), fim);
  }
}

}  // namespace

MapaDeCaracteres mapa_de_caracteres(std::string_view bytes) {
  const LeitorFonte l(bytes);
  const std::optional<std::size_t> cmap = tabela_da_fonte(l, "cmap");
  if (!cmap || !l.cabe(*cmap, 4)) return {};
  Faixas m;
  const std::size_t subtabelas = l.u16(*cmap + 2);
  for (std::size_t i = 0; i < subtabelas; ++i) {
    const std::size_t r = *cmap + 4 + 8 * i;
    if (!l.cabe(r, 8)) break;
    const unsigned plataforma = l.u16(r), codificacao = l.u16(r + 2);
    // Unicode maps only: Unicode's own platform, and Windows' BMP (1) and full (10) encodings.
    if (plataforma != 0 && !(plataforma == 3 && (codificacao == 1 || codificacao == 10))) continue;
    const std::size_t t = *cmap + l.u32(r + 4);
    if (!l.cabe(t, 2)) continue;
    if (l.u16(t) == 4) formato_4(l, t, m);
    if (l.u16(t) == 12) formato_12(l, t, m);
  }
  return MapaDeCaracteres(std::move(m));
}

}  // namespace engine
