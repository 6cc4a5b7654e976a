// Finding a JPEG's single scan, taking its bits out of the byte stuffing, and writing bits back
// into a stuffed scan.
#include "engine/jpeg/jpeg_bits.h"

#include <cstring>

namespace engine {

namespace {

constexpr std::uint8_t MARCA = 0xFF;

void por_byte(std::vector<std::uint8_t>& bytes, std::uint8_t b) {
  bytes.push_back(b);
  if (b == MARCA) bytes.push_back(0x00);
}

// 32 bits of `fonte` from bit `p` (the first one the highest).
std::uint32_t ler32(const std::uint8_t* fonte, std::uint64_t p) {
  const std::uint8_t* b = fonte + p / 8;
  std::uint64_t x = 0;
  for (int i = 0; i < 8; ++i) x = (x << 8) | b[i];
  return static_cast<std::uint32_t>((x << (p % 8)) >> 32);
}

// Checks an SOS segment `s` of `n` bytes: three components `ids` in that order, the whole
// spectrum at full precision (sequential), and takes each one's tables.
bool ler_sos(const std::uint8_t* s, std::size_t n, const int ids[3], PartesJpeg& partes) {
  if (n != 1 + 2 * 3 + 3 || s[0] != 3) return false;
  for (int i = 0; i < 3; ++i) {
    if (s[1 + 2 * i] != ids[i]) return false;
    partes.tabela_dc[i] = s[2 + 2 * i] >> 4;
    partes.tabela_ac[i] = s[2 + 2 * i] & 0x0F;
    if (partes.tabela_dc[i] > 3 || partes.tabela_ac[i] > 3) return false;
  }
  return s[7] == 0 && s[8] == 63 && s[9] == 0;
}

}  // namespace

CodigosHuffman codigos_huffman(const std::uint8_t* bits, const std::uint8_t* simbolos) {
  // Canonical codes: each length's codes follow the last of the shorter ones, shifted.
  CodigosHuffman t;
  std::uint32_t codigo = 0;
  int k = 0;
  for (int tamanho = 1; tamanho <= 16; ++tamanho, codigo <<= 1) {
    for (int i = 0; i < bits[tamanho] && k < 256; ++i, ++k, ++codigo) {
      t.codigo[simbolos[k]] = codigo;
      t.tamanho[simbolos[k]] = static_cast<std::uint8_t>(tamanho);
    }
  }
  return t;
}

bool localizar_varredura(const std::vector<std::uint8_t>& arquivo, const int ids[3],
                         PartesJpeg& partes) {
  const std::size_t n = arquivo.size();
  const std::uint8_t* a = arquivo.data();
  if (n < 4 || a[0] != MARCA || a[1] != 0xD8) return false;
  bool sequencial = false;
  std::size_t p = 2;
  while (p < n && a[p] == MARCA) {
    while (p < n && a[p] == MARCA) ++p;  // fill bytes
    if (p + 3 > n) return false;
    const int m = a[p++];
    if (m == 0x01 || (m >= 0xD0 && m <= 0xD7)) continue;  // markers without a segment
    const std::size_t tamanho = (std::size_t{a[p]} << 8) | a[p + 1];
    if (tamanho < 2 || p + tamanho > n) return false;
    const std::uint8_t* s = a + p + 2;
    const bool sof = m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;
    if (sof) sequencial = m == 0xC0 || m == 0xC1;  // Huffman, sequential; no other kind
    if (m == 0xDD && tamanho >= 4 && (s[0] | s[1]) != 0) return false;  // restart interval
    if (m == 0xDA) {
      partes.fim_cabecalho = p + tamanho;
      return sequencial && ler_sos(s, tamanho - 2, ids, partes);
    }
    if (m == 0xD8 || m == 0xD9) return false;
    p += tamanho;
  }
  return false;
}

std::vector<std::uint8_t> cabecalho_das_saidas(const std::vector<std::uint8_t>& arquivo,
                                               std::size_t fim) {
  // Walked like localizar_varredura, which has already checked every length up to `fim`.
  const std::uint8_t* a = arquivo.data();
  std::vector<std::uint8_t> saida(a, a + 2);  // SOI
  std::size_t p = 2;
  while (p < fim) {
    while (p < fim && a[p] == MARCA) ++p;
    const int m = a[p];
    const std::size_t inicio = p - 1;
    ++p;
    std::size_t tamanho = 0;
    if (m != 0x01 && (m < 0xD0 || m > 0xD7)) tamanho = (std::size_t{a[p]} << 8) | a[p + 1];
    const bool aplicacao = m >= 0xE0 && m <= 0xEF;
    if (!aplicacao || m == 0xE0 || m == 0xE2 || m == 0xEE) {
      saida.insert(saida.end(), a + inicio, a + p + tamanho);
    }
    p += tamanho;
  }
  return saida;
}

bool extrair_varredura(const std::vector<std::uint8_t>& arquivo, std::size_t inicio,
                       std::vector<std::uint8_t>& bits) {
  bits.clear();
  bits.reserve(arquivo.size() - inicio + 8);
  const std::uint8_t* a = arquivo.data();
  const std::size_t n = arquivo.size();
  std::size_t p = inicio;
  while (p < n) {
    const void* ff = std::memchr(a + p, MARCA, n - p);
    if (!ff) return false;
    const std::size_t q = static_cast<std::size_t>(static_cast<const std::uint8_t*>(ff) - a);
    bits.insert(bits.end(), a + p, a + q);
    if (q + 1 >= n) return false;
    if (a[q + 1] == 0x00) {
      bits.push_back(MARCA);
      p = q + 2;
      continue;
    }
    std::size_t m = q + 1;
    while (m < n && a[m] == MARCA) ++m;  // fill bytes before the marker
    if (m >= n || a[m] != 0xD9) return false;
    bits.insert(bits.end(), 8, 0);
    return true;
  }
  return false;
}

void EscritorBits::copiar(const std::uint8_t* fonte, std::uint64_t de, std::uint64_t ate) {
  for (; ate - de >= 32; de += 32) por(ler32(fonte, de), 32);
  if (ate > de) {
    const int n = static_cast<int>(ate - de);
    por(ler32(fonte, de) >> (32 - n), n);
  }
}

void EscritorBits::soltar(std::uint32_t palavra) {
  // Stuffing is rare: a word without an 0xFF byte goes in at once.
  const std::uint32_t inversa = ~palavra;
  if (((inversa - 0x01010101u) & palavra & 0x80808080u) == 0) {
    const std::size_t n = bytes_.size();
    bytes_.resize(n + 4);
    for (int i = 0; i < 4; ++i) bytes_[n + i] = static_cast<std::uint8_t>(palavra >> (24 - 8 * i));
    return;
  }
  for (int d = 24; d >= 0; d -= 8) por_byte(bytes_, static_cast<std::uint8_t>(palavra >> d));
}

void EscritorBits::terminar() {
  const int enchimento = (8 - pendentes_ % 8) % 8;
  por((1u << enchimento) - 1, enchimento);
  for (pendentes_ -= 8; pendentes_ >= 0; pendentes_ -= 8) {
    por_byte(bytes_, static_cast<std::uint8_t>(acumulado_ >> pendentes_));
  }
  pendentes_ = 0;
  bytes_.push_back(MARCA);
  bytes_.push_back(0xD9);
}

}  // namespace engine
