// The entropy-coded bits of a baseline JPEG: the photo's scan kept as bits so that outputs copy
// the MCUs nothing touched, and a Huffman writer for the ones that must be coded again.
#pragma once

#include <bit>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <vector>

namespace engine {

// Code and length (0 = no code) of each symbol of one Huffman table.
struct CodigosHuffman {
  std::uint32_t codigo[256] = {};
  std::uint8_t tamanho[256] = {};
};

// Makes the codes of a table given as in a DHT segment: how many codes of each length 1 to 16
// (`bits[1..16]`) and the symbols in code order.
CodigosHuffman codigos_huffman(const std::uint8_t* bits, const std::uint8_t* simbolos);

// A block needs a symbol the photo's tables have no code for (tables made for that photo alone).
struct SimboloSemCodigo : std::runtime_error {
  SimboloSemCodigo() : std::runtime_error("symbol without a code in the photo's tables") {}
};

// The photo's single interleaved scan: what every output reuses as it is.
struct VarreduraJpeg {
  std::vector<std::uint8_t> cabecalho;    // what outputs start with (cabecalho_das_saidas)
  std::vector<std::uint8_t> bits;         // the scan's data without stuffing, plus 8 zero bytes
  std::vector<std::uint64_t> inicio_mcu;  // bit where each MCU starts; one more: where all end
  CodigosHuffman dc[3], ac[3];            // each component's tables
};

// Where the scan's parts lie in a JPEG file, when it is one the bits can be copied from: baseline
// or extended sequential Huffman, 8-bit, one scan with components `ids` in that order, no restart
// interval, EOI right after the scan. False otherwise.
struct PartesJpeg {
  std::size_t fim_cabecalho = 0;  // first byte after the SOS segment
  int tabela_dc[3] = {}, tabela_ac[3] = {};
};
bool localizar_varredura(const std::vector<std::uint8_t>& arquivo, const int ids[3],
                         PartesJpeg& partes);

// The photo's segments from SOI through SOS (ending at `fim`) as an output starts with them,
// without the application segments that describe the photo rather than decode it: EXIF and XMP
// (APP1: an orientation the pixels never had turned by, a thumbnail without the print), IPTC and
// the like. JFIF (APP0), the colour profile (APP2) and Adobe's colour transform (APP14) stay, with
// every table, frame and scan header.
std::vector<std::uint8_t> cabecalho_das_saidas(const std::vector<std::uint8_t>& arquivo,
                                               std::size_t fim);

// Unstuffs the scan that starts at `inicio`; false when it is not followed by EOI.
bool extrair_varredura(const std::vector<std::uint8_t>& arquivo, std::size_t inicio,
                       std::vector<std::uint8_t>& bits);

// Bits being written into a scan, stuffed (0xFF followed by 0x00) as they go.
class EscritorBits {
 public:
  // Appends the `tamanho` (0 to 32) low bits of `valor`.
  void por(std::uint32_t valor, int tamanho) {
    if (tamanho == 0) return;
    acumulado_ = (acumulado_ << tamanho) | valor;
    pendentes_ += tamanho;
    if (pendentes_ >= 32) {
      pendentes_ -= 32;
      soltar(static_cast<std::uint32_t>(acumulado_ >> pendentes_));
    }
  }
  // Appends bits [de, ate) of the unstuffed stream `fonte` (8 readable bytes past `ate`).
  void copiar(const std::uint8_t* fonte, std::uint64_t de, std::uint64_t ate);
  // Pads the last byte with 1s and appends EOI.
  void terminar();
  std::vector<std::uint8_t>& bytes() { return bytes_; }

 private:
  void soltar(std::uint32_t palavra);
  std::vector<std::uint8_t> bytes_;
  std::uint64_t acumulado_ = 0;  // the low `pendentes_` bits are not yet in bytes_
  int pendentes_ = 0;
};

// Huffman-codes one block (natural order) with the DC predictor `dc_anterior`, which it moves on;
// `saida.por(codigo, tamanho)` takes each piece. Throws SimboloSemCodigo.
template <typename Saida>
void codificar_bloco(const std::int16_t* coef, int& dc_anterior, const CodigosHuffman& dc,
                     const CodigosHuffman& ac, Saida& saida);

// Bits of one block as codificar_bloco would write them.
struct ContadorBits {
  std::uint64_t total = 0;
  void por(std::uint32_t, int tamanho) { total += static_cast<std::uint64_t>(tamanho); }
};

namespace detalhe {

// Zigzag position k -> natural-order index.
inline constexpr std::uint8_t ZIGZAG[64] = {
    0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,  12, 19, 26, 33, 40, 48,
    41, 34, 27, 20, 13, 6,  7,  14, 21, 28, 35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23,
    30, 37, 44, 51, 58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};

// Category of a value (bits of its magnitude), and its extra bits as JPEG writes them.
inline int categoria(int v) {
  return std::bit_width(static_cast<unsigned>(v < 0 ? -v : v));
}
inline std::uint32_t extra(int v, int n) {
  return static_cast<std::uint32_t>(v < 0 ? v - 1 : v) & ((1u << n) - 1);
}

template <typename Saida>
void simbolo(const CodigosHuffman& t, int s, Saida& saida) {
  if (t.tamanho[s] == 0) throw SimboloSemCodigo();
  saida.por(t.codigo[s], t.tamanho[s]);
}

}  // namespace detalhe

template <typename Saida>
void codificar_bloco(const std::int16_t* coef, int& dc_anterior, const CodigosHuffman& dc,
                     const CodigosHuffman& ac, Saida& saida) {
  using namespace detalhe;
  const int diferenca = coef[0] - dc_anterior;
  dc_anterior = coef[0];
  int n = categoria(diferenca);
  simbolo(dc, n, saida);
  saida.por(extra(diferenca, n), n);
  int zeros = 0;
  for (int k = 1; k < 64; ++k) {
    const int v = coef[ZIGZAG[k]];
    if (v == 0) {
      ++zeros;
      continue;
    }
    for (; zeros > 15; zeros -= 16) simbolo(ac, 0xF0, saida);
    n = categoria(v);
    simbolo(ac, (zeros << 4) + n, saida);
    saida.por(extra(v, n), n);
    zeros = 0;
  }
  if (zeros > 0) simbolo(ac, 0x00, saida);
}

}  // namespace engine
