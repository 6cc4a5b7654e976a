// PNG chunk walk: whole, cut short, or corrupt.
//
// The image library decodes a PNG either tolerantly (errors end the decode quietly, the rest of the
// image black or transparent) or strictly (any error fails it). Neither alone is right: a file cut
// short by an interrupted copy still holds good rows worth using, while a file whose data is damaged
// decodes as garbage. The chunk structure tells the two apart before the decoder runs.
#include "engine/integridade.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <vector>

namespace engine {

namespace {

std::uint32_t crc_png(const std::uint8_t* dados, std::size_t n, std::uint32_t c = 0xFFFFFFFFu) {
  static const std::array<std::uint32_t, 256> tabela = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
      std::uint32_t v = i;
      for (int k = 0; k < 8; ++k) v = (v >> 1) ^ (0xEDB88320u & (0u - (v & 1u)));
      t[i] = v;
    }
    return t;
  }();
  for (std::size_t i = 0; i < n; ++i) c = tabela[(c ^ dados[i]) & 0xFF] ^ (c >> 8);
  return c;
}

std::uint32_t be32(const std::uint8_t* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

EstadoPng corrompido(std::string motivo) { return {EstadoPng::corrompido, std::move(motivo)}; }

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

  // First pass: lengths only, seeking over the data. Most files are whole and this costs nothing.
  std::uint64_t pos = 8;
  bool fim = false;
  std::uint64_t dados_de_pixels = 0;
  while (!fim) {
    std::uint8_t cab[8];
    in.seekg(static_cast<std::streamoff>(pos));
    if (!ler(in, cab, 8)) break;
    const std::uint32_t n = be32(cab);
    if (n > 0x7FFFFFFFu) return corrompido("PNG com bloco de tamanho impossivel");
    const std::string tipo(reinterpret_cast<const char*>(cab + 4), 4);
    for (char c : tipo) {
      if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return corrompido("PNG com bloco invalido");
    }
    if (tipo == "IDAT") dados_de_pixels += std::min<std::uint64_t>(n, tamanho - std::min(tamanho, pos + 8));
    if (tipo == "IEND") fim = true;
    pos += 12ull + n;
    if (pos > tamanho) break;
  }
  if (fim && pos <= tamanho) return {EstadoPng::inteiro, ""};
  if (dados_de_pixels == 0) return corrompido("PNG cortado antes dos pixels");

  // Cut short: the decoder will be tolerant, so every whole chunk must be sound.
  in.clear();
  pos = 8;
  std::vector<std::uint8_t> bloco;
  for (;;) {
    std::uint8_t cab[8];
    in.seekg(static_cast<std::streamoff>(pos));
    if (!ler(in, cab, 8)) break;
    const std::uint32_t n = be32(cab);
    if (pos + 12ull + n > tamanho) break;  // the last, partial chunk has no checksum to check
    bloco.resize(4ull + n + 4);
    std::copy(cab + 4, cab + 8, bloco.begin());
    if (!ler(in, bloco.data() + 4, n + 4ull)) break;
    const std::uint32_t crc = crc_png(bloco.data(), 4ull + n) ^ 0xFFFFFFFFu;
    if (crc != be32(bloco.data() + 4 + n)) {
      return corrompido("PNG com dados corrompidos (bloco " + std::string(bloco.begin(), bloco.begin() + 4) +
                        " nao confere)");
    }
    pos += 12ull + n;
  }
  return {EstadoPng::cortado, ""};
}

}  // namespace engine
