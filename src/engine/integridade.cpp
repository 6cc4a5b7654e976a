// PNG chunk walk: whole, cut short, or corrupt.
//
// The image library decodes a PNG either tolerantly (errors end the decode quietly, the rest of the
// image black or transparent) or strictly (any error fails it). Neither alone is right: a file cut
// short by an interrupted copy still holds good rows worth using, while a file whose data is
// damaged decodes as garbage. The chunk structure tells the two apart before the decoder runs.
#include "engine/integridade.h"

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <vector>

namespace engine {

namespace {

std::uint32_t be32(const std::uint8_t* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
         p[3];
}

EstadoPng corrompido(std::string motivo) {
  return {EstadoPng::corrompido, std::move(motivo)};
}

// Reads `n` bytes; false when the file ends first.
bool ler(std::ifstream& in, std::uint8_t* destino, std::size_t n) {
  in.read(reinterpret_cast<char*>(destino), static_cast<std::streamsize>(n));
  return static_cast<std::size_t>(in.gcount()) == n;
}

}  // namespace

EstadoPng examinar_png(const std::filesystem::path& caminho) {
  std::ifstream in(caminho, std::ios::binary);
  if (!in) throw std::runtime_error("nao foi possivel abrir o arquivo");
  in.seekg(0, std::ios::end);
  const std::uint64_t tamanho = static_cast<std::uint64_t>(in.tellg());
  in.seekg(0);
  std::uint8_t assinatura[8];
  if (!ler(in, assinatura, 8)) return corrompido("PNG sem cabecalho");

  // Chunk by chunk, checksums included: a flipped byte anywhere fails here, before the decoder.
  std::uint64_t pos = 8;
  std::uint64_t dados_de_pixels = 0;
  std::vector<std::uint8_t> bloco(1 << 16);
  for (;;) {
    std::uint8_t cab[8];
    in.seekg(static_cast<std::streamoff>(pos));
    if (!ler(in, cab, 8)) break;
    const std::uint32_t n = be32(cab);
    if (n > 0x7FFFFFFFu) return corrompido("PNG com bloco de tamanho impossivel");
    const std::string tipo(reinterpret_cast<const char*>(cab + 4), 4);
    for (char c : tipo) {
      if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')))
        return corrompido("PNG com bloco invalido");
    }
    const std::uint64_t presentes =
        std::min<std::uint64_t>(n, tamanho - std::min(tamanho, pos + 8));
    if (tipo == "IDAT") dados_de_pixels += presentes;
    if (pos + 12ull + n > tamanho) break;  // the last, partial chunk has no checksum to check
    // In pieces: an image's data chunk may be tens of megabytes.
    uLong crc = crc32(crc32(0L, Z_NULL, 0), cab + 4, 4);
    for (std::uint32_t falta = n; falta > 0;) {
      const std::uint32_t parte =
          std::min<std::uint32_t>(falta, static_cast<std::uint32_t>(bloco.size()));
      if (!ler(in, bloco.data(), parte)) return {EstadoPng::cortado, ""};
      crc = crc32(crc, bloco.data(), parte);
      falta -= parte;
    }
    std::uint8_t esperado[4];
    if (!ler(in, esperado, 4)) break;
    if (crc != be32(esperado)) {
      return corrompido("PNG com dados corrompidos (bloco " + tipo + " nao confere)");
    }
    pos += 12ull + n;
    if (tipo == "IEND") return {EstadoPng::inteiro, ""};
  }
  if (dados_de_pixels == 0) return corrompido("PNG cortado antes dos pixels");
  return {EstadoPng::cortado, ""};
}

}  // namespace engine
