// The encoder's arithmetic for one block, written out so that a block we remake lands on the same
// coefficients libjpeg-turbo would give it (its SIMD paths are bit-exact with these C formulas).
#include "engine/jpeg/blocos_dct.h"

#include <algorithm>
#include <cstdint>

namespace engine {

namespace {

// Fixed point of the colour conversion: 16 fractional bits.
constexpr int BITS_COR = 16;
constexpr std::int32_t fix_cor(double x) {
  return static_cast<std::int32_t>(x * (1L << BITS_COR) + 0.5);
}
constexpr std::int32_t MEIO_COR = 1 << (BITS_COR - 1);
constexpr std::int32_t DESLOCAMENTO_CBCR = 128 << BITS_COR;

// Fixed point of the integer DCT: 13 fractional bits in the constants, 2 extra bits kept between
// the row pass and the column pass.
constexpr int BITS_CONST = 13;
constexpr int BITS_PASSO1 = 2;
constexpr std::int32_t fix_dct(double x) {
  return static_cast<std::int32_t>(x * (1L << BITS_CONST) + 0.5);
}
constexpr std::int32_t F_0_298631336 = fix_dct(0.298631336);
constexpr std::int32_t F_0_390180644 = fix_dct(0.390180644);
constexpr std::int32_t F_0_541196100 = fix_dct(0.541196100);
constexpr std::int32_t F_0_765366865 = fix_dct(0.765366865);
constexpr std::int32_t F_0_899976223 = fix_dct(0.899976223);
constexpr std::int32_t F_1_175875602 = fix_dct(1.175875602);
constexpr std::int32_t F_1_501321110 = fix_dct(1.501321110);
constexpr std::int32_t F_1_847759065 = fix_dct(1.847759065);
constexpr std::int32_t F_1_961570560 = fix_dct(1.961570560);
constexpr std::int32_t F_2_053119869 = fix_dct(2.053119869);
constexpr std::int32_t F_2_562915447 = fix_dct(2.562915447);
constexpr std::int32_t F_3_072711026 = fix_dct(3.072711026);

constexpr std::int32_t descer(std::int32_t x, int n) {
  return (x + (1 << (n - 1))) >> n;
}

// One 1-D pass of the Loeffler-Ligtenberg-Moschytz DCT over 8 sequences at once: value k of
// sequence s is d[k * 8 + s], so that the compiler runs the 8 sequences side by side in vector
// lanes. The first pass keeps BITS_PASSO1 extra bits of every output; the second removes them (and
// the constants' bits).
template <bool PRIMEIRO>
inline void passo_dct_um(std::int32_t* d) {
  auto v = [&](int k) -> std::int32_t& { return d[k * 8]; };
  const std::int32_t t0 = v(0) + v(7), t7 = v(0) - v(7);
  const std::int32_t t1 = v(1) + v(6), t6 = v(1) - v(6);
  const std::int32_t t2 = v(2) + v(5), t5 = v(2) - v(5);
  const std::int32_t t3 = v(3) + v(4), t4 = v(3) - v(4);
  const std::int32_t t10 = t0 + t3, t13 = t0 - t3;
  const std::int32_t t11 = t1 + t2, t12 = t1 - t2;
  constexpr int d_impar = PRIMEIRO ? BITS_CONST - BITS_PASSO1 : BITS_CONST + BITS_PASSO1;
  if constexpr (PRIMEIRO) {
    v(0) = (t10 + t11) << BITS_PASSO1;
    v(4) = (t10 - t11) << BITS_PASSO1;
  } else {
    v(0) = descer(t10 + t11, BITS_PASSO1);
    v(4) = descer(t10 - t11, BITS_PASSO1);
  }
  const std::int32_t z1 = (t12 + t13) * F_0_541196100;
  v(2) = descer(z1 + t13 * F_0_765366865, d_impar);
  v(6) = descer(z1 - t12 * F_1_847759065, d_impar);

  const std::int32_t z5 = (t4 + t5 + t6 + t7) * F_1_175875602;
  const std::int32_t a4 = t4 * F_0_298631336;
  const std::int32_t a5 = t5 * F_2_053119869;
  const std::int32_t a6 = t6 * F_3_072711026;
  const std::int32_t a7 = t7 * F_1_501321110;
  const std::int32_t y1 = -(t4 + t7) * F_0_899976223;
  const std::int32_t y2 = -(t5 + t6) * F_2_562915447;
  const std::int32_t y3 = -(t4 + t6) * F_1_961570560 + z5;
  const std::int32_t y4 = -(t5 + t7) * F_0_390180644 + z5;
  v(7) = descer(a4 + y1 + y3, d_impar);
  v(5) = descer(a5 + y2 + y4, d_impar);
  v(3) = descer(a6 + y2 + y3, d_impar);
  v(1) = descer(a7 + y1 + y4, d_impar);
}

template <bool PRIMEIRO>
void passo_dct(std::int32_t* __restrict d) {
  for (int s = 0; s < 8; ++s) {
    passo_dct_um<PRIMEIRO>(d + s);
  }
}

// Downsampled sample (sx, sy) of the block: the mean of its fh x fv pixels with the encoder's
// rounding. The 2x1 and 2x2 cases alternate their bias by column so that rounding does not drift
// one way; every other ratio rounds half up.
int amostra(const std::uint8_t* plano, int largura, int x, int y, int fh, int fv, int coluna) {
  if (fh == 1 && fv == 1) return plano[static_cast<std::size_t>(y) * largura + x];
  int soma = 0;
  for (int j = 0; j < fv; ++j) {
    const std::uint8_t* p = plano + static_cast<std::size_t>(y + j) * largura + x;
    for (int i = 0; i < fh; ++i) soma += p[i];
  }
  if (fh == 2 && fv == 1) return (soma + (coluna & 1)) >> 1;
  if (fh == 2 && fv == 2) return (soma + 1 + (coluna & 1)) >> 2;
  const int n = fh * fv;
  return (soma + n / 2) / n;
}

}  // namespace

void rgb_para_ycc(const std::uint8_t* rgba, int n, std::uint8_t* y, std::uint8_t* cb,
                  std::uint8_t* cr) {
  for (int i = 0; i < n; ++i, rgba += 4) {
    const std::int32_t r = rgba[0], g = rgba[1], b = rgba[2];
    y[i] = static_cast<std::uint8_t>(
        (fix_cor(0.29900) * r + fix_cor(0.58700) * g + fix_cor(0.11400) * b + MEIO_COR) >>
        BITS_COR);
    // The offset's "- 1" keeps the sum below 256 << 16 for pure blue and pure red.
    cb[i] = static_cast<std::uint8_t>((-fix_cor(0.16874) * r - fix_cor(0.33126) * g +
                                       fix_cor(0.5) * b + DESLOCAMENTO_CBCR + MEIO_COR - 1) >>
                                      BITS_COR);
    cr[i] = static_cast<std::uint8_t>((fix_cor(0.5) * r - fix_cor(0.41869) * g -
                                       fix_cor(0.08131) * b + DESLOCAMENTO_CBCR + MEIO_COR - 1) >>
                                      BITS_COR);
  }
}

Divisores::Divisores(const std::uint16_t* quant) {
  for (int k = 0; k < 64; ++k) {
    passo[k] = static_cast<std::uint32_t>(quant[k]) << 3;
    inverso[k] = 1.0 / passo[k];
  }
}

void bloco_quantizado(const std::uint8_t* plano, int largura, int x0, int y0, int fh, int fv,
                      int linhas, const Divisores& divisores, std::int16_t* saida) {
  std::int32_t d[64];
  for (int sy = 0; sy < 8; ++sy) {
    // Past the last row the encoder repeats, the sample row before it.
    const int fonte = std::min(sy, linhas - 1);
    if (fh == 1 && fv == 1) {
      const std::uint8_t* p = plano + static_cast<std::size_t>(y0 + fonte) * largura + x0;
      for (int sx = 0; sx < 8; ++sx) d[sx * 8 + sy] = p[sx] - 128;
    } else {
      for (int sx = 0; sx < 8; ++sx) {
        d[sx * 8 + sy] = amostra(plano, largura, x0 + sx * fh, y0 + fonte * fv, fh, fv, sx) - 128;
      }
    }
  }
  // Rows first, as the encoder does: the samples are laid out transposed (sample (x, y) at
  // x * 8 + y), so a row is a sequence of the layout; then back to rows for the columns.
  passo_dct<true>(d);
  std::int32_t t[64];
  for (int k = 0; k < 8; ++k) {
    for (int s = 0; s < 8; ++s) t[s * 8 + k] = d[k * 8 + s];
  }
  passo_dct<false>(t);
  std::copy(t, t + 64, d);
  // The DCT's output is 8 times the true coefficient: divide by 8 x the step, rounding half away
  // from zero as the encoder does. The product with the inverse is the quotient or one less (when
  // the quotient is whole and the inverse rounded down), which the check puts right.
  for (int k = 0; k < 64; ++k) {
    const std::uint32_t q = divisores.passo[k];
    const std::int32_t v = d[k];
    const std::uint32_t a = static_cast<std::uint32_t>(v < 0 ? -v : v) + (q >> 1);
    std::uint32_t m = static_cast<std::uint32_t>(a * divisores.inverso[k]);
    m += (m + 1) * q <= a;
    const auto s = static_cast<std::int32_t>(m);
    saida[k] = static_cast<std::int16_t>(v < 0 ? -s : s);
  }
}

}  // namespace engine
