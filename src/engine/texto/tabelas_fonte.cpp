// Finding a table in a font file's directory.
#include "engine/texto/tabelas_fonte.h"

namespace engine {

// Walks the first face's 16-byte directory entries and returns the offset stored 8 bytes into the
// first entry whose tag equals `etiqueta`; that offset is not checked against the data, so readers
// must test it with cabe.
std::optional<std::size_t> tabela_da_fonte(const LeitorFonte& l, std::string_view etiqueta) {
  if (!l.cabe(0, 12)) return std::nullopt;
  std::size_t inicio = 0;
  // A collection keeps its first font's header offset at byte 12, so only that face is searched.
  if (l.trecho(0, 4) == "ttcf") {
    if (!l.cabe(12, 4)) return std::nullopt;
    inicio = l.u32(12);
  }
  if (!l.cabe(inicio, 12)) return std::nullopt;
  const std::uint32_t versao = l.u32(inicio);
  // Only the 0x00010000, "OTTO" and "true" headers are taken as fonts.
  if (versao != 0x00010000 && l.trecho(inicio, 4) != "OTTO" && l.trecho(inicio, 4) != "true") {
    return std::nullopt;
  }
  const std::size_t tabelas = l.u16(inicio + 4);
  for (std::size_t k = 0; k < tabelas; ++k) {
    const std::size_t e = inicio + 12 + 16 * k;
    if (!l.cabe(e, 16)) return std::nullopt;
    if (l.trecho(e, 4) == etiqueta) return l.u32(e + 8);
  }
  return std::nullopt;
}

}  // namespace engine
