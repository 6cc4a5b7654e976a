// Channel decoding. The planes are allocated at the size the layer declares before any byte is
// decoded; the reader has already checked that size against its budget.
#include "engine/psd/canais_psd.h"

#include <zlib.h>

#include <algorithm>
#include <vector>

namespace engine::psd {

using plataforma::TipoFalha;

namespace {

// Every failure in this file reports the data's starting offset `inicio`, not the byte where
// decoding went wrong.
[[noreturn]] void corrompido(std::int64_t inicio) {
  recusar(TipoFalha::psd_dados_corrompidos, inicio);
}

// One PackBits row into exactly `saida.size()` bytes.
void desempacotar_linha(std::span<const std::uint8_t> entrada, std::span<std::uint8_t> saida,
                        std::int64_t inicio) {
  // PackBits rules: a header n from 0 to 127 copies the next n+1 bytes; n from -1 to -127 repeats
  // the next byte 1-n times (0xFD, which is -3, gives 4 copies); -128 is skipped. Input left over
  // once the row is full is ignored.
  std::size_t i = 0, o = 0;
  while (o < saida.size()) {
    if (i >= entrada.size()) corrompido(inicio);
    const int n = static_cast<std::int8_t>(entrada[i++]);
    if (n >= 0) {
      const std::size_t k = static_cast<std::size_t>(n) + 1;
      // Both the input and the row are checked before copying, so a run can never overrun either
      // buffer.
      if (i + k > entrada.size() || o + k > saida.size()) corrompido(inicio);
      std::copy_n(entrada.begin() + static_cast<std::ptrdiff_t>(i), k, saida.begin() + o);
      i += k, o += k;
    } else if (n != -128) {
      const std::size_t k = static_cast<std::size_t>(1 - n);
      if (i >= entrada.size() || o + k > saida.size()) corrompido(inicio);
      std::fill_n(saida.begin() + o, k, entrada[i++]);
      o += k;
    }
  }
}

// Inflates into `saida` and requires the stream to fill it exactly; a shorter stream throws.
void inflar(std::span<const std::uint8_t> entrada, std::span<std::uint8_t> saida,
            std::int64_t inicio) {
  z_stream z{};
  if (inflateInit(&z) != Z_OK) corrompido(inicio);
  z.next_in = const_cast<Bytef*>(entrada.data());
  z.next_out = saida.data();
  // zlib counts in 32 bits: the buffers are fed in pieces.
  std::size_t dentro = entrada.size(), fora = saida.size();
  int r = Z_OK;
  while (r == Z_OK) {
    if (z.avail_in == 0 && dentro > 0) {
      // Each piece is capped at 2^30 bytes, so it always fits zlib's 32-bit `avail_in` and
      // `avail_out` counters.
      z.avail_in = static_cast<uInt>(std::min<std::size_t>(dentro, 1u << 30));
      dentro -= z.avail_in;
    }
    if (z.avail_out == 0) {
      if (fora == 0) break;  // the plane is full: what the stream would give beyond is ignored
      z.avail_out = static_cast<uInt>(std::min<std::size_t>(fora, 1u << 30));
      fora -= z.avail_out;
    }
    r = inflate(&z, Z_NO_FLUSH);
    // A buffer error with all input consumed means the stream ended early; the loop stops, and the
    // fullness check below decides the result.
    if (r == Z_BUF_ERROR && z.avail_in == 0 && dentro == 0) break;
  }
  // The plane counts as full only when every output piece was handed to zlib and used up.
  const bool cheio = z.avail_out == 0 && fora == 0;
  inflateEnd(&z);
  if (!cheio || (r != Z_OK && r != Z_STREAM_END && r != Z_BUF_ERROR)) corrompido(inicio);
}

// Each row stores the difference from the sample to its left.
void desfazer_predicao(Plano& p) {
  // 16-bit deltas are summed as big-endian values, wrapping modulo 65536 (deltas 100, 5 give 100,
  // 105). The byte swap happens afterwards.
  if (p.bits == 16) {
    for (int y = 0; y < p.altura; ++y) {
      std::uint8_t* l = p.amostras.data() + static_cast<std::size_t>(y) * p.largura * 2;
      std::uint16_t anterior = 0;
      for (int x = 0; x < p.largura; ++x) {
        anterior = static_cast<std::uint16_t>(anterior + (l[2 * x] << 8 | l[2 * x + 1]));
        l[2 * x] = static_cast<std::uint8_t>(anterior >> 8);
        l[2 * x + 1] = static_cast<std::uint8_t>(anterior);
      }
    }
    return;
  }
  // In the 8-bit path the first sample of each row is already absolute, so summing starts at x =
  // 1.
  for (int y = 0; y < p.altura; ++y) {
    std::uint8_t* l = p.amostras.data() + static_cast<std::size_t>(y) * p.largura;
    for (int x = 1; x < p.largura; ++x) l[x] = static_cast<std::uint8_t>(l[x] + l[x - 1]);
  }
}

// The file stores 16-bit samples big-endian; the plane keeps them in the machine's order.
void para_ordem_da_maquina(Plano& p) {
  if (p.bits != 16) return;
  // Each big-endian pair is rebuilt as a number and stored back through memcpy, so the bytes end
  // up in host order.
  for (std::size_t i = 0; i + 1 < p.amostras.size(); i += 2) {
    const std::uint16_t v = static_cast<std::uint16_t>(p.amostras[i] << 8 | p.amostras[i + 1]);
    std::memcpy(p.amostras.data() + i, &v, 2);
  }
}

Plano plano_vazio(int largura, int altura, int bits) {
  Plano p;
  p.largura = largura;
  p.altura = altura;
  p.bits = bits;
  // The plane has its final size before any data is read; `bits / 8` is the number of bytes per
  // sample.
  p.amostras.resize(static_cast<std::size_t>(largura) * altura * (bits / 8));
  return p;
}

}  // namespace

Plano decodificar_canal(Compressao compressao, std::span<const std::uint8_t> dados, int largura,
                        int altura, int bits, bool psb, std::int64_t inicio) {
  Plano p = plano_vazio(largura, altura, bits);
  const std::size_t linha = static_cast<std::size_t>(largura) * (bits / 8);
  switch (compressao) {
    case Compressao::nenhuma:
      // Raw data shorter than the plane throws; extra bytes are ignored.
      if (dados.size() < p.amostras.size()) corrompido(inicio);
      std::copy_n(dados.begin(), p.amostras.size(), p.amostras.begin());
      break;
    case Compressao::rle: {
      Bytes b(dados);
      const std::size_t largura_contagem = psb ? 4 : 2;
      // The table of row counts (2 or 4 bytes per row) must fit in the data before the vector is
      // sized by `altura`.
      if (static_cast<std::size_t>(altura) > dados.size() / largura_contagem) corrompido(inicio);
      std::vector<std::uint32_t> contagens(static_cast<std::size_t>(altura));
      for (auto& c : contagens) c = psb ? b.u32() : b.u16();
      for (int y = 0; y < altura; ++y) {
        if (contagens[y] > b.resta()) corrompido(inicio);
        // Row data follows the count table in row order, and each row must unpack to exactly
        // `linha` bytes.
        desempacotar_linha(b.ler(contagens[y]), {p.amostras.data() + y * linha, linha}, inicio);
      }
      break;
    }
    case Compressao::zip:
    case Compressao::zip_predicao:
      if (!p.amostras.empty()) inflar(dados, p.amostras, inicio);
      // Prediction is undone on the file's big-endian bytes, before the byte-order conversion at
      // the end.
      if (compressao == Compressao::zip_predicao) desfazer_predicao(p);
      break;
    default:
      corrompido(inicio);
  }
  para_ordem_da_maquina(p);
  return p;
}

void decodificar_rle_planar(Bytes& b, std::span<Plano> canais, int largura, int altura, int bits,
                            bool psb, int canais_no_arquivo) {
  const std::int64_t inicio = static_cast<std::int64_t>(b.pos());
  const std::size_t linhas = static_cast<std::size_t>(canais_no_arquivo) * altura;
  // Dividing the remaining bytes, rather than multiplying the row count, keeps the check from
  // overflowing.
  if (linhas > b.resta() / (psb ? 4 : 2)) corrompido(inicio);
  std::vector<std::uint32_t> contagens(linhas);
  for (auto& c : contagens) c = psb ? b.u32() : b.u16();
  const std::size_t linha = static_cast<std::size_t>(largura) * (bits / 8);
  // `k` walks the shared count table across channels. Rows of file channels beyond `canais.size()`
  // are left unread in `b`.
  std::size_t k = 0;
  for (auto& p : canais) {
    p = plano_vazio(largura, altura, bits);
    for (int y = 0; y < altura; ++y, ++k) {
      if (contagens[k] > b.resta()) corrompido(inicio);
      desempacotar_linha(b.ler(contagens[k]), {p.amostras.data() + y * linha, linha}, inicio);
    }
    para_ordem_da_maquina(p);
  }
}

}  // namespace engine::psd
