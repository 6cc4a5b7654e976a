// One row of a placement in perspective, in the compiler's vector types: the mapping and the
// filter's sample positions in single precision eight pixels at a time (numerator and
// denominator of the homography step by constants along a row, one vector divide per eight), and
// the four bilinear taps of a sample as one 16-bit multiply-add. Built once for AVX2 and once for
// the baseline processor.
#include "engine/colocacao/linha_cantos.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

#include "engine/colocacao/parte_visivel.h"
#include "engine/colocacao/vetores.h"

namespace engine {

namespace {

using namespace vetores;

constexpr int ANTES = 1;   // border pixels before a level's first row and column
constexpr int DEPOIS = 2;  // and after its last
constexpr int LANES = 8;   // pixels of a row traced and filtered together
constexpr auto TODAS_AS_LANES = std::make_integer_sequence<int, LANES>();  // 0 to LANES - 1
// Samples along one direction of a pixel at most; a pixel that spans more of the design reads a
// reduced level of it.
constexpr int MAX_AMOSTRAS = 4;
// A sample's place between pixels in 1/128: the four taps' weights, products of two such
// fractions, then sum to 1 << 14 and each fits the signed 16 bits of the multiply-add.
constexpr int BITS_FRACAO = 7;
constexpr int UM = 1 << BITS_FRACAO;
constexpr int BITS_TAPS = 2 * BITS_FRACAO;

// Where level pixel (0, 0) of a level of largura x altura stored in `memoria` lies.
std::size_t deslocamento_origem(int largura) {
  return static_cast<std::size_t>(largura + ANTES + DEPOIS) * 4 * ANTES + 4 * ANTES;
}

// A level of largura x altura in `memoria`, its border cleared: the caller fills the inside.
std::uint8_t* moldura(int largura, int altura, std::vector<std::uint8_t>& memoria, NivelP& n) {
  memoria.resize(bytes_do_nivel(largura, altura));
  n.largura = largura;
  n.altura = altura;
  n.passo = static_cast<std::size_t>(largura + ANTES + DEPOIS) * 4;
  std::uint8_t* origem = memoria.data() + deslocamento_origem(largura);
  n.origem = origem;
  std::memset(memoria.data(), 0, n.passo * ANTES);
  for (int y = 0; y < altura; ++y) {
    std::uint8_t* linha = origem + n.passo * y;
    std::memset(linha - 4 * ANTES, 0, 4 * ANTES);
    std::memset(linha + static_cast<std::size_t>(largura) * 4, 0, 4 * DEPOIS);
  }
  std::memset(origem + n.passo * altura - 4 * ANTES, 0, n.passo * DEPOIS);
  return origem;
}

// How the pixels of a block are filtered: nx x ny samples spread over the pixel's footprint
// (steps (jxx, jxy) and (jyx, jyy) in the design per base pixel), read from level n0 and, with
// weight fr of 256, from level n0 + 1.
struct Filtro {
  int nx = 1, ny = 1;
  float jxx = 0, jxy = 0, jyx = 0, jyy = 0;
  int n0 = 0;
  int fr = 0;
};

Filtro filtro(float jxx, float jxy, float jyx, float jyy, int ultimo) {
  Filtro f{1, 1, jxx, jxy, jyx, jyy, 0, 0};
  const double qx = double{jxx} * jxx + double{jxy} * jxy;
  const double qy = double{jyx} * jyx + double{jyy} * jyy;
  // An enlarged design needs no more than one sample (there is nothing finer than a pixel to
  // lose): the usual case, decided without a root.
  if (qx <= 1 && qy <= 1) return f;
  // As many samples along each axis as the pixel spans design pixels (up to MAX_AMOSTRAS), and
  // beyond MAX_AMOSTRAS each sample reads a reduced level instead.
  const double lx = std::sqrt(qx), ly = std::sqrt(qy);
  f.nx = std::clamp(static_cast<int>(std::ceil(lx)), 1, MAX_AMOSTRAS);
  f.ny = std::clamp(static_cast<int>(std::ceil(ly)), 1, MAX_AMOSTRAS);
  const double passo = std::max(lx / f.nx, ly / f.ny);
  if (passo > 1) {
    const double nivel = std::min(std::log2(passo), static_cast<double>(ultimo));
    f.n0 = static_cast<int>(nivel);
    f.fr = static_cast<int>(std::lround((nivel - f.n0) * 256));
    if (f.fr == 256) ++f.n0, f.fr = 0;
    if (f.n0 >= ultimo) f.n0 = ultimo, f.fr = 0;
  }
  return f;
}

// One lane's bilinear read: its pixel pairs of two rows at `p`, its weights in lane K of `cima`
// and `baixo`. The lane is a constant so that its weights are moved by a shuffle, not through
// memory.
template <class Soma, int K>
[[gnu::always_inline]] inline void ler_lane(const std::uint8_t* p, std::ptrdiff_t passo,
                                            const v8si& cima, const v8si& baixo, v4si& r) {
  // Written on halves of 128 bits, as the baseline processor has them: every step below is then
  // one instruction of it.
  std::uint64_t a, b;
  std::memcpy(&a, p, 8);
  std::memcpy(&b, p + passo, 8);
  // A row's pair [R0 G0 B0 A0 R1 G1 B1 A1] as [R0 R1 G0 G1 B0 B1 A0 A1]: the second pixel moved
  // down beside the first, then the two interleaved.
  auto par = [](std::uint64_t bytes) {
    const v8hi v = __builtin_convertvector(reinterpret_cast<v8qu>(bytes), v8hi);
    const v8hi segundo = __builtin_shufflevector(v, v, 4, 5, 6, 7, 4, 5, 6, 7);
    return __builtin_shufflevector(v, segundo, 0, 8, 1, 9, 2, 10, 3, 11);
  };
  constexpr int M = K & ~3, L = K & 3;
  const v4si c = __builtin_shufflevector(cima, cima, M, M + 1, M + 2, M + 3);
  const v4si d = __builtin_shufflevector(baixo, baixo, M, M + 1, M + 2, M + 3);
  r = Soma::dois(par(a), reinterpret_cast<v8hi>(__builtin_shufflevector(c, c, L, L, L, L)), par(b),
                 reinterpret_cast<v8hi>(__builtin_shufflevector(d, d, L, L, L, L)));
}

// Bilinear reads of level `nv` at (sx, sy) of the eight lanes (level pixels, centres at whole
// numbers): each lane's four channels times 1 << BITS_TAPS. Beyond a pixel off the level (and
// where the point is not a number) the read is transparent.
template <class Soma, int... K>
[[gnu::always_inline]] inline void ler(const NivelP& nv, const v8sf& sx, const v8sf& sy, v4si* r,
                                       std::integer_sequence<int, K...>) {
  // Held within the border, whose taps are transparent; a comparison with a NaN fails, so a point
  // that is not a number lands on the border too. Every lane then reads memory of the level,
  // also those past the row's end.
  const v8sf fora = v8sf{} - 1, mx = v8sf{} + static_cast<float>(nv.largura);
  const v8sf my = v8sf{} + static_cast<float>(nv.altura);
  v8sf x = sx > fora ? sx : fora, y = sy > fora ? sy : fora;
  x = x < mx ? x : mx;
  y = y < my ? y : my;
  // Shifted by one pixel so that truncation is the floor.
  const v8si fx = __builtin_convertvector((x + 1) * static_cast<float>(UM), v8si) - UM;
  const v8si fy = __builtin_convertvector((y + 1) * static_cast<float>(UM), v8si) - UM;
  const v8si ix = fx >> BITS_FRACAO, iy = fy >> BITS_FRACAO;
  // The weights are products of two fractions of UM: 16-bit multiplies, which every processor has.
  const v8hi tx = __builtin_convertvector(fx & (UM - 1), v8hi);
  const v8hi ty = __builtin_convertvector(fy & (UM - 1), v8hi);
  const v8hi rx = UM - tx, ry = UM - ty;
  // Each row's two weights side by side in 32 bits, as the pixels are paired.
  const v8si cima = reinterpret_cast<v8si>(__builtin_shufflevector(
      rx * ry, tx * ry, 0, 8, 1, 9, 2, 10, 3, 11, 4, 12, 5, 13, 6, 14, 7, 15));
  const v8si baixo = reinterpret_cast<v8si>(__builtin_shufflevector(
      rx * ty, tx * ty, 0, 8, 1, 9, 2, 10, 3, 11, 4, 12, 5, 13, 6, 14, 7, 15));
  const auto passo = static_cast<std::ptrdiff_t>(nv.passo);
  (ler_lane<Soma, K>(nv.origem + iy[K] * passo + ix[K] * 4, passo, cima, baixo, r[K]), ...);
}

// The bend undone at the eight lanes' u' through the table `tabela` (see LinhaP): u and the sag
// taken from v, and their slopes du/du' and d(sag)/du'. Beyond the table u is not a number.
template <int... K>
[[gnu::always_inline]] inline void desdobrar(const float* tabela, const v8sf& u_linha, v8sf& u,
                                             v8sf& v, v8sf& du, v8sf& dq,
                                             std::integer_sequence<int, K...>) {
  constexpr float ESCALA = PASSOS_CURVA / 2;
  const v8sf f = (u_linha + 0.5f) * ESCALA;
  const v8si dentro = (f >= 0) & (f < PASSOS_CURVA);  // false for a NaN
  const v8sf g = dentro ? f : v8sf{};
  const v8si i = __builtin_convertvector(g, v8si) * 2;
  const v8sf t = g - __builtin_convertvector(i / 2, v8sf);
  const v8sf u0 = {tabela[i[K]]...}, q0 = {tabela[i[K] + 1]...};
  const v8sf u1 = {tabela[i[K] + 2]...}, q1 = {tabela[i[K] + 3]...};
  du = (u1 - u0) * ESCALA;
  dq = (q1 - q0) * ESCALA;
  u = dentro ? u0 + (u1 - u0) * t : v8sf{} + std::numeric_limits<float>::quiet_NaN();
  v -= q0 + (q1 - q0) * t;
}

template <class Soma>
[[gnu::always_inline]] inline void fazer_linha_com(const LinhaP& l, NiveisP& niveis) {
  const v8sf iota = {0, 1, 2, 3, 4, 5, 6, 7};
  const double* h = l.h;
  const double yc = l.y + 0.5;
  const float au = static_cast<float>(l.au), bu = static_cast<float>(l.bu);
  const float av = static_cast<float>(l.av), bv = static_cast<float>(l.bv);
  const int ultimo = niveis.total - 1;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  for (int xb = l.xa; xb < l.xb; xb += LANES) {
    const int n = std::min(LANES, l.xb - xb);
    std::uint8_t* saida = l.saida + static_cast<std::size_t>(xb - l.xa) * 4;
    const double xc = xb + 0.5;
    // Numerators and denominator at the block's first pixel, then constant steps.
    const v8sf num_u =
        static_cast<float>(h[0] * xc + h[1] * yc + h[2]) + static_cast<float>(h[0]) * iota;
    const v8sf num_v =
        static_cast<float>(h[3] * xc + h[4] * yc + h[5]) + static_cast<float>(h[3]) * iota;
    const v8sf w =
        static_cast<float>(h[6] * xc + h[7] * yc + h[8]) + static_cast<float>(h[6]) * iota;
    // Beyond the horizon line nothing of the box is seen.
    const v8si visto = w > v8sf{} + 1e-12f;
    const v8sf u_linha = num_u / w, v_linha = num_v / w;
    v8sf u = u_linha, v = v_linha;
    // The undone bend's slopes du/du' and d(sag)/du', which the filter needs.
    v8sf du = v8sf{} + 1, dq = v8sf{};
    if (l.curva) desdobrar(l.curva, u_linha, u, v, du, dq, TODAS_AS_LANES);
    v8sf ax = u * au + bu;
    const v8sf ay = v * av + bv;
    ax = visto ? ax : v8sf{} + nan;

    // The footprint of a pixel in the design, from the mapping's derivatives at the middle of the
    // block (or at an end of it, where the middle is not seen): it changes slowly along a row.
    Filtro f;
    for (const int c : {(n - 1) / 2, 0, n - 1}) {
      if (!(w[c] > 1e-12f) || std::isnan(ax[c])) continue;
      float dux = (static_cast<float>(h[0]) - u_linha[c] * static_cast<float>(h[6])) / w[c];
      float duy = (static_cast<float>(h[1]) - u_linha[c] * static_cast<float>(h[7])) / w[c];
      const float dvx = (static_cast<float>(h[3]) - v_linha[c] * static_cast<float>(h[6])) / w[c];
      const float dvy = (static_cast<float>(h[4]) - v_linha[c] * static_cast<float>(h[7])) / w[c];
      f = filtro(du[c] * dux * au, (dvx - dq[c] * dux) * av, du[c] * duy * au,
                 (dvy - dq[c] * duy) * av, ultimo);
      break;
    }

    v4si r[LANES];
    if (f.nx == 1 && f.ny == 1 && f.fr == 0) {
      ler<Soma>(niveis.nivel(0), ax - 0.5f, ay - 0.5f, r, TODAS_AS_LANES);
      for (int k = 0; k < n; ++k) {
        guardar_pixel((r[k] + (1 << (BITS_TAPS - 1))) >> BITS_TAPS, saida + 4 * k);
      }
      continue;
    }
    // Each sample's sum brought to 1/256 and weighed by its level's share of 256.
    v4si soma[LANES] = {};
    for (int q = 0; q < (f.fr ? 2 : 1); ++q) {
      const NivelP nv = niveis.nivel(f.n0 + q);
      const float e = 1.0f / static_cast<float>(1 << (f.n0 + q));
      const int peso = q == 0 ? 256 - f.fr : f.fr;
      for (int j = 0; j < f.ny; ++j) {
        const float oy = (j + 0.5f) / f.ny - 0.5f;
        for (int i = 0; i < f.nx; ++i) {
          const float ox = (i + 0.5f) / f.nx - 0.5f;
          const v8sf sx = (ax + (f.jxx * ox + f.jyx * oy)) * e - 0.5f;
          const v8sf sy = (ay + (f.jxy * ox + f.jyy * oy)) * e - 0.5f;
          ler<Soma>(nv, sx, sy, r, TODAS_AS_LANES);
          for (int k = 0; k < n; ++k) {
            soma[k] += ((r[k] + (1 << (BITS_TAPS - 9))) >> (BITS_TAPS - 8)) * peso;
          }
        }
      }
    }
    const float escala = 1.0f / static_cast<float>(f.nx * f.ny * 65536);
    for (int k = 0; k < n; ++k) {
      const v4sf m = __builtin_convertvector(soma[k], v4sf) * escala + 0.5f;
      guardar_pixel(__builtin_convertvector(m, v4si), saida + 4 * k);
    }
  }
}

#if defined(MARVESSA_COPIA_AVX2)
[[gnu::target("avx2"), gnu::flatten]] void fazer_linha_avx2(const LinhaP& l, NiveisP& n) {
  fazer_linha_com<SomaDeParesAvx2>(l, n);
}
#endif

void fazer_linha_base(const LinhaP& l, NiveisP& n) {
  fazer_linha_com<SomaDePares>(l, n);
}

using FazerLinha = void (*)(const LinhaP&, NiveisP&);

FazerLinha escolher() {
#if defined(MARVESSA_COPIA_AVX2)
  return por_processador<FazerLinha>(fazer_linha_avx2, fazer_linha_base);
#else
  return fazer_linha_base;
#endif
}

}  // namespace

std::size_t bytes_do_nivel(int largura, int altura) {
  return static_cast<std::size_t>(largura + ANTES + DEPOIS) * 4 * (altura + ANTES + DEPOIS);
}

NivelP nivel_do_design(const std::uint8_t* rgba, int largura, int altura,
                       std::vector<std::uint8_t>& memoria) {
  NivelP n;
  std::uint8_t* origem = moldura(largura, altura, memoria, n);
  const std::size_t linha = static_cast<std::size_t>(largura) * 4;
  for (int y = 0; y < altura; ++y) {
    std::uint8_t* d = origem + n.passo * y;
    std::memcpy(d, rgba + linha * y, linha);
    premultiplicar(d, static_cast<std::size_t>(largura));
  }
  return n;
}

NivelP reduzir_nivel(const NivelP& de, std::vector<std::uint8_t>& memoria) {
  NivelP n;
  std::uint8_t* origem = moldura((de.largura + 1) / 2, (de.altura + 1) / 2, memoria, n);
  for (int y = 0; y < n.altura; ++y) {
    // The last odd row and column pair with the border, which is transparent.
    const std::uint8_t* l0 = de.origem + de.passo * (2 * y);
    const std::uint8_t* l1 = l0 + de.passo;
    std::uint8_t* o = origem + n.passo * y;
    int x = 0;
    for (; x + 2 <= n.largura; x += 2) {
      v16qu a, b;
      std::memcpy(&a, l0 + 8 * x, 16);
      std::memcpy(&b, l1 + 8 * x, 16);
      const v16hu s = __builtin_convertvector(a, v16hu) + __builtin_convertvector(b, v16hu);
      v8hu t = __builtin_shufflevector(s, s, 0, 1, 2, 3, 8, 9, 10, 11) +
               __builtin_shufflevector(s, s, 4, 5, 6, 7, 12, 13, 14, 15);
      t = (t + 2) >> 2;
      const v8qu bytes = __builtin_convertvector(t, v8qu);
      std::memcpy(o + 4 * x, &bytes, 8);
    }
    for (; x < n.largura; ++x) {
      for (int k = 0; k < 4; ++k) {
        const unsigned s = l0[8 * x + k] + l0[8 * x + 4 + k] + l1[8 * x + k] + l1[8 * x + 4 + k];
        o[4 * x + k] = static_cast<std::uint8_t>((s + 2) / 4);
      }
    }
  }
  return n;
}

NivelP nivel_em(const std::vector<std::uint8_t>& memoria, int largura, int altura) {
  NivelP n;
  n.largura = largura;
  n.altura = altura;
  n.passo = static_cast<std::size_t>(largura + ANTES + DEPOIS) * 4;
  n.origem = memoria.data() + deslocamento_origem(largura);
  return n;
}

int niveis_de(int largura, int altura) {
  int total = 1;
  while (largura > 1 || altura > 1) {
    largura = (largura + 1) / 2;
    altura = (altura + 1) / 2;
    ++total;
  }
  return total;
}

void fazer_linha_perspectiva(const LinhaP& linha, NiveisP& niveis) {
  static const FazerLinha fazer = escolher();
  fazer(linha, niveis);
}

}  // namespace engine
