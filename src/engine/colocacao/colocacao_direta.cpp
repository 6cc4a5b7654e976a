// One-pass placement: a Lanczos resize followed by a bicubic turn is, along each of the scaled
// image's axes, one filter on the design's pixels. Its weights are tabulated per axis and applied
// in fixed point with the compiler's vector types, only where the result can be visible.
#include "engine/colocacao/colocacao_direta.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

#include "engine/colocacao/vetores.h"
#include "engine/geometria_area.h"

namespace engine {

namespace {

using namespace vetores;

constexpr int FASES = 32;       // positions per pixel the kernels are tabulated at (2^5)
constexpr int BITS_PESO = 14;   // weights in 1/16384
constexpr int BITS_MEIO = 8;    // dropped between the sums along a row and across the rows
constexpr int MAX_TAPS = 48;    // design pixels per axis at most (reductions up to about 4x)
constexpr int MAX_REDUCAO = 4;  // beyond this, the design is first reduced by a whole factor
constexpr int GRUPO = 4;        // design pixels of a row read and weighted at a time

// Scratch kept per thread between images, as long as it stays below this.
constexpr std::size_t MAX_RASCUNHO = std::size_t{32} << 20;

double lanczos3(double x) {
  x = std::abs(x);
  if (x < 1e-9) return 1;
  if (x >= 3) return 0;
  const double px = std::numbers::pi * x;
  return 3 * std::sin(px) * std::sin(px / 3) / (px * px);
}

// Nearest whole number, halves away from zero, without a library call (tabulating calls it for
// every weight).
int arredondar(double v) {
  return static_cast<int>(v >= 0 ? v + 0.5 : v - 0.5);
}

// Catmull-Rom: the library's bicubic interpolation.
double bicubico(double x) {
  x = std::abs(x);
  if (x < 1) return (1.5 * x - 2.5) * x * x + 1;
  if (x < 2) return ((-0.5 * x + 2.5) * x - 4) * x + 2;
  return 0;
}

// Design pixels per axis the filter needs when r design pixels make one scaled pixel: Lanczos
// reaches 3 max(1, r) design pixels each side and the turn two scaled pixels; beyond half of each
// the weights are small, and are left out. An even count.
int taps_para(double r) {
  const int taps = static_cast<int>(std::ceil(2 * (1.5 * std::max(1.0, r) + 1.5 * r)));
  return std::min(MAX_TAPS - 4, taps + taps % 2);
}

// One axis of the filter. Position u on the scaled axis (pixel centres at whole numbers) reads
// `taps` design pixels from inicio[e]: the Lanczos resize of the design, sampled by the bicubic
// turn at u, with pixels beyond the scaled image transparent. Tabulated at FASES positions per
// pixel for the whole parts of u from p_min to p_max.
struct Eixo {
  int taps = 0;
  int p_min = 0, p_max = -1;
  std::vector<std::int32_t> inicio;
  std::vector<std::int16_t> pesos;

  // The entry for u given in 1/2^32 pixel; -1 when nothing of the scaled image reaches u.
  int entrada(std::int64_t u) const {
    const std::int64_t q = (u * FASES + (std::int64_t{1} << 31)) >> 32;  // nearest tabulated
    const std::int64_t p = q >> 5;
    if (p < p_min || p > p_max) return -1;
    return static_cast<int>((p - p_min) * FASES + (q & (FASES - 1)));
  }
};

// Tabulates the axis that scales n design pixels to n_esc, for whole parts of u in [p_min, p_max].
// The design is read as `limite` pixels (n and transparent ones after). With `em_pares`, every
// window starts at an even pixel and is a whole number of groups of four: two pixels more than
// the filter needs, so that the shift to an even start leaves none out.
void montar(Eixo& e, int n, int n_esc, int p_min, int p_max, int limite, bool em_pares) {
  const double r = static_cast<double>(n) / n_esc;  // design pixels per scaled pixel
  const double f = std::max(1.0, r);                // Lanczos widens when reducing
  const int taps = em_pares ? (taps_para(r) + 2 + GRUPO - 1) / GRUPO * GRUPO : taps_para(r);
  e.taps = taps;
  e.p_min = p_min;
  e.p_max = p_max;
  const std::size_t entradas = static_cast<std::size_t>(p_max - p_min + 1) * FASES;
  e.inicio.resize(entradas);
  e.pesos.resize(entradas * taps);

  // The resize's weights for each scaled pixel that can be read.
  const int pa = std::max(0, p_min - 1);
  const int pb = std::min(n_esc - 1, p_max + 2);
  const int largura_l = static_cast<int>(std::ceil(6 * f)) + 2;
  std::vector<double> lanczos(static_cast<std::size_t>(std::max(0, pb - pa + 1)) * largura_l);
  std::vector<int> lanczos_ini(std::max(0, pb - pa + 1));
  for (int p = pa; p <= pb; ++p) {
    const double c = (p + 0.5) * r - 0.5;
    const int ini = static_cast<int>(std::ceil(c - 3 * f));
    double* w = &lanczos[static_cast<std::size_t>(p - pa) * largura_l];
    double soma = 0;
    for (int k = 0; k < largura_l; ++k) soma += w[k] = lanczos3((ini + k - c) / f);
    for (int k = 0; k < largura_l; ++k) w[k] /= soma;
    lanczos_ini[p - pa] = ini;
  }

  // Composite weights over a dense window around the position, edges of the design repeated.
  const int alcance = static_cast<int>(std::ceil(3 * f + 2 * r)) + 4;
  const int largura_d = 2 * alcance + 1;
  std::vector<double> denso(largura_d);
  // The turn's weight of scaled pixel p0 - 1 + j at each tabulated position: u - p is the same for
  // every whole part of u.
  double cubicos[FASES][4];
  for (int q = 0; q < FASES; ++q) {
    for (int j = 0; j < 4; ++j) cubicos[q][j] = bicubico(static_cast<double>(q) / FASES + 1 - j);
  }
  for (int p0 = p_min; p0 <= p_max; ++p0) {
    for (int q = 0; q < FASES; ++q) {
      const double u = p0 + static_cast<double>(q) / FASES;
      const double centro = (u + 0.5) * r - 0.5;
      const int base = static_cast<int>(std::floor(centro)) - alcance;
      std::fill(denso.begin(), denso.end(), 0.0);
      double total = 0;
      for (int p = std::max(pa, p0 - 1); p <= std::min(pb, p0 + 2); ++p) {
        const double b = cubicos[q][p - p0 + 1];
        if (b == 0) continue;
        total += b;
        const double* w = &lanczos[static_cast<std::size_t>(p - pa) * largura_l];
        const int ini = lanczos_ini[p - pa];
        const int i0 = ini - base;
        if (ini >= 0 && ini + largura_l <= n && i0 >= 0 && i0 + largura_l <= largura_d) {
          // Inside the design and the window: no pixel repeated, none left out.
          for (int k = 0; k < largura_l; ++k) denso[i0 + k] += b * w[k];
          continue;
        }
        for (int k = 0; k < largura_l; ++k) {
          const int i = std::clamp(ini + k, 0, n - 1) - base;
          if (i >= 0 && i < largura_d) denso[i] += b * w[k];
        }
      }
      // The filter is symmetric about the centre: the `taps` pixels nearest it hold most of its
      // weight (moved inside the design at its edges, where the edge pixel stands for the rest).
      int melhor = std::clamp(static_cast<int>(std::floor(centro)) - taps / 2 + 1, 0,
                              std::max(0, limite - taps));
      if (em_pares) melhor &= ~1;
      double na_janela = 0;
      for (int k = 0; k < taps; ++k) {
        const int i = melhor + k - base;
        if (i >= 0 && i < largura_d) na_janela += denso[i];
      }
      // What was left out is given back in proportion, so that a flat colour stays flat.
      const double ajuste = na_janela > 0.01 ? total / na_janela : 1.0;
      const std::size_t ent = static_cast<std::size_t>(p0 - p_min) * FASES + q;
      e.inicio[ent] = melhor;
      std::int16_t* saida = &e.pesos[ent * taps];
      int soma = 0, maior = 0, maior_valor = -1;  // the first weight of the largest magnitude
      for (int k = 0; k < taps; ++k) {
        const int i = melhor + k - base;
        const double w = i >= 0 && i < largura_d ? denso[i] * ajuste : 0.0;
        saida[k] = static_cast<std::int16_t>(arredondar(w * (1 << BITS_PESO)));
        soma += saida[k];
        if (std::abs(saida[k]) > maior_valor) maior = k, maior_valor = std::abs(saida[k]);
      }
      saida[maior] =
          static_cast<std::int16_t>(saida[maior] + arredondar(total * (1 << BITS_PESO)) - soma);
    }
  }
}

// The weights of two rows, side by side in every 32 bits.
[[gnu::always_inline]] inline void pesos_de_linhas(const std::int16_t* w, v16hi& saida) {
  std::int32_t a;
  std::memcpy(&a, w, 4);
  saida = reinterpret_cast<v16hi>(v8si{a, a, a, a, a, a, a, a});
}

// Four weights laid out as two pairs of pixels stored by pares() are once widened to 16 bits
// ([R0 R1 G0 G1 B0 B1 A0 A1 | R2 R3 G2 G3 B2 B3 A2 A3]): [w0 w1 w0 w1 ... | w2 w3 w2 w3 ...].
[[gnu::always_inline]] inline void pesos_em_pares(const std::int16_t* w, v16hi& saida) {
  std::int32_t a, b;
  std::memcpy(&a, w, 4);
  std::memcpy(&b, w + 2, 4);
  saida = reinterpret_cast<v16hi>(v8si{a, a, a, a, b, b, b, b});
}

// What every pixel of a row reads.
struct Linha {
  const std::uint8_t* fonte;  // the design, premultiplied RGBA, stored by pares()
  std::size_t passo;          // bytes per design row
  const Eixo* ex;
  const Eixo* ey;
  std::int64_t u0, du, v0, dv;  // scaled position of pixel xa, and its step, in 1/2^32 pixel
  int xa, xb;                   // columns to make
  std::uint8_t* saida;          // pixel xa of the row
};

// One pixel: along each of the ty design rows, GRUPOS groups of four pixels multiplied by their
// weights in 16 bits and summed in pairs, then the rows weighted in 32 bits. GRUPOS and TY are the
// counts when the compiler can unroll them, else -1 and `grupos` and `ty` say.
template <int GRUPOS, int TY, class Soma>
[[gnu::always_inline]] inline void fazer_pixel(const std::uint8_t* p, std::size_t passo,
                                               const std::int16_t* kx, int grupos,
                                               const std::int16_t* ky, int ty, std::uint8_t* d) {
  if constexpr (GRUPOS > 0) grupos = GRUPOS;
  if constexpr (TY > 0) ty = TY;
  v16hi wx[MAX_TAPS / GRUPO];
#pragma GCC unroll 4
  for (int g = 0; g < grupos; ++g) pesos_em_pares(kx + GRUPO * g, wx[g]);
  v8si soma = {0, 0, 0, 0, 0, 0, 0, 0};
  // Two rows at a time: their sums along the row, brought to 16 bits, are weighed across the rows
  // by one more multiply-add.
#pragma GCC unroll 4
  for (int j = 0; j < ty; j += 2, p += 2 * passo) {
    v8si h[2] = {{0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0}};
#pragma GCC unroll 2
    for (int r = 0; r < 2; ++r) {
#pragma GCC unroll 4
      for (int g = 0; g < grupos; ++g) {
        v16hi px;
        Soma::alargar(p + r * passo + 4 * GRUPO * g, px);
        Soma::f(px, wx[g], h[r]);
      }
      h[r] >>= BITS_MEIO;
    }
    v16hi linhas, wy;
    Soma::juntar(h[0], h[1], linhas);
    pesos_de_linhas(ky + j, wy);
    Soma::f(linhas, wy, soma);
  }
  v4si s = __builtin_shufflevector(soma, soma, 0, 1, 2, 3) +
           __builtin_shufflevector(soma, soma, 4, 5, 6, 7);
  constexpr int BITS = 2 * BITS_PESO - BITS_MEIO;
  // Both filters overshoot each channel on its own.
  guardar_pixel((s + (1 << (BITS - 1))) >> BITS, d);
}

template <int GRUPOS, int TY, class Soma>
[[gnu::always_inline]] inline void fazer_linha_com(const Linha& l) {
  const int tx = l.ex->taps;
  const int ty = l.ey->taps;
  std::int64_t u = l.u0, v = l.v0;
  for (int x = l.xa; x < l.xb; ++x, u += l.du, v += l.dv) {
    std::uint8_t* d = l.saida + static_cast<std::size_t>(x - l.xa) * 4;
    const int ex = l.ex->entrada(u);
    const int ey = l.ey->entrada(v);
    if (ex < 0 || ey < 0) {
      std::memset(d, 0, 4);
      continue;
    }
    const std::uint8_t* p = l.fonte + static_cast<std::size_t>(l.ey->inicio[ey]) * l.passo +
                            static_cast<std::size_t>(l.ex->inicio[ex]) * 4;
    fazer_pixel<GRUPOS, TY, Soma>(p, l.passo, &l.ex->pesos[static_cast<std::size_t>(ex) * tx],
                                  tx / GRUPO, &l.ey->pesos[static_cast<std::size_t>(ey) * ty], ty,
                                  d);
  }
}

// One row of the placement, with the usual widths of the filter unrolled. Inlined into each
// instruction set's copy below.
template <class Soma>
[[gnu::always_inline]] inline void fazer_linha(const Linha& l) {
  const int grupos = l.ex->taps / GRUPO;
  if (grupos == 2 && l.ey->taps == 6) return fazer_linha_com<2, 6, Soma>(l);
  switch (grupos) {
    case 1:
      return fazer_linha_com<1, -1, Soma>(l);
    case 2:
      return fazer_linha_com<2, -1, Soma>(l);
    case 3:
      return fazer_linha_com<3, -1, Soma>(l);
    default:
      return fazer_linha_com<-1, -1, Soma>(l);
  }
}

#if defined(MARVESSA_COPIA_AVX2)
[[gnu::target("avx2"), gnu::flatten]] void fazer_linha_avx2(const Linha& l) {
  fazer_linha<SomaDeParesAvx2>(l);
}
#endif

void fazer_linha_base(const Linha& l) {
  fazer_linha<SomaDePares>(l);
}

using FazerLinha = void (*)(const Linha&);

FazerLinha escolher() {
#if defined(MARVESSA_COPIA_AVX2)
  return vetores::por_processador<FazerLinha>(fazer_linha_avx2, fazer_linha_base);
#else
  return fazer_linha_base;
#endif
}

// The design as the filter reads it: each row's pixels in pairs, a pair's channels side by side
// ([R0 R1 G0 G1 B0 B1 A0 A1], then pixels 2 and 3, ...), so that one widening load gives what the
// multiply-add takes. `lw` (even) x `lh` pixels, transparent beyond the design's w x h.
void pares(const std::uint8_t* fonte, int w, int h, int lw, int lh,
           std::vector<std::uint8_t>& saida) {
  const std::size_t passo = static_cast<std::size_t>(lw) * 4;
  if (saida.size() < passo * lh) saida.resize(passo * lh);
  for (int y = 0; y < lh; ++y) {
    std::uint8_t* d = saida.data() + passo * y;
    int x = 0;
    if (y < h) {
      const std::uint8_t* o = fonte + static_cast<std::size_t>(y) * w * 4;
      for (; x + 4 <= w; x += 4) {
        v16qu b;
        std::memcpy(&b, o + x * 4, 16);
        b = __builtin_shufflevector(b, b, 0, 4, 1, 5, 2, 6, 3, 7, 8, 12, 9, 13, 10, 14, 11, 15);
        std::memcpy(d + x * 4, &b, 16);
      }
      for (; x < w; ++x) {
        for (int k = 0; k < 4; ++k) d[(x & ~1) * 4 + 2 * k + (x & 1)] = o[x * 4 + k];
      }
      if (x % 2 == 1) {
        for (int k = 0; k < 4; ++k) d[(x - 1) * 4 + 2 * k + 1] = 0;
        ++x;
      }
    }
    std::memset(d + x * 4, 0, passo - static_cast<std::size_t>(x) * 4);
  }
}

// Averages blocks of fator x fator pixels: a design many times larger than its placement is
// reduced once by a whole factor, so that the filter stays a few dozen pixels wide.
void reduzir(const std::uint8_t* fonte, int w, int h, int fator, std::vector<std::uint8_t>& saida,
             int& nw, int& nh) {
  nw = std::max(1, w / fator);
  nh = std::max(1, h / fator);
  saida.resize(static_cast<std::size_t>(nw) * nh * 4);
  std::vector<std::uint32_t> soma(static_cast<std::size_t>(nw) * 4);
  for (int y = 0; y < nh; ++y) {
    std::fill(soma.begin(), soma.end(), 0u);
    const int y1 = std::min(h, (y + 1) * fator);
    for (int sy = y * fator; sy < y1; ++sy) {
      const std::uint8_t* p = fonte + static_cast<std::size_t>(sy) * w * 4;
      for (int x = 0; x < nw; ++x) {
        for (int sx = x * fator; sx < std::min(w, (x + 1) * fator); ++sx) {
          for (int k = 0; k < 4; ++k) soma[x * 4 + k] += p[sx * 4 + k];
        }
      }
    }
    for (int x = 0; x < nw; ++x) {
      const unsigned n =
          static_cast<unsigned>((y1 - y * fator) * (std::min(w, (x + 1) * fator) - x * fator));
      for (int k = 0; k < 4; ++k) {
        saida[(static_cast<std::size_t>(y) * nw + x) * 4 + k] =
            static_cast<std::uint8_t>((soma[x * 4 + k] + n / 2) / n);
      }
    }
  }
}

// The columns [first, second) of a row where u in (ua, ub) and v in (va, vb), u = u0 + du x and
// v = v0 + dv x.
std::pair<double, double> colunas(double u0, double du, double ua, double ub, double v0, double dv,
                                  double va, double vb) {
  double lo = -1e18, hi = 1e18;
  auto limitar = [&](double c0, double d, double a, double b) {
    if (std::abs(d) < 1e-12) {
      if (c0 <= a || c0 >= b) lo = 1, hi = 0;
      return;
    }
    double t0 = (a - c0) / d, t1 = (b - c0) / d;
    if (t0 > t1) std::swap(t0, t1);
    lo = std::max(lo, t0);
    hi = std::min(hi, t1);
  };
  limitar(u0, du, ua, ub);
  limitar(v0, dv, va, vb);
  return {lo, hi};
}

// Cosine and sine of a turn by `angulo` degrees, exact for quarter turns.
std::pair<double, double> cosseno_seno(double angulo) {
  double a = std::fmod(angulo, 360.0);
  if (a < 0) a += 360.0;
  if (a == 0.0) return {1, 0};
  if (a == 90.0) return {0, 1};
  if (a == 180.0) return {-1, 0};
  if (a == 270.0) return {0, -1};
  return {std::cos(radianos(angulo)), std::sin(radianos(angulo))};
}

}  // namespace

TelaDoGiro tela_do_giro(int nw, int nh, double angulo) {
  double a = std::fmod(angulo, 360.0);
  if (a < 0) a += 360.0;
  // Quarter turns move pixels exactly.
  if (a == 0.0) return {nw, nh, 0, 0};
  if (a == 90.0) return {nh, nw, 0, nw - 1};
  if (a == 180.0) return {nw, nh, nw - 1, nh - 1};
  if (a == 270.0) return {nh, nw, nh - 1, 0};
  // The library's own turn, built but never computed: its canvas is what the box depends on, and
  // its offset says where the image lands on it.
  const double r = radianos(angulo);
  const double c = std::cos(r);
  const double s = std::sin(r);
  const vips::VImage tela = vips::VImage::black(nw, nh).affine(
      {c, s, -s, c},
      vips::VImage::option()->set("interpolate", vips::VInterpolate::new_from_name("bicubic")));
  return {tela.width(), tela.height(), tela.xoffset(), tela.yoffset()};
}

Retangulo lido_pelo_recorte(int nw, int nh, double angulo, const TelaDoGiro& tela,
                            Retangulo recorte) {
  const auto [cos_giro, sen_giro] = cosseno_seno(angulo);
  const double c = cos_giro, s = sen_giro;
  double u_min = 1e300, u_max = -1e300, v_min = 1e300, v_max = -1e300;
  for (const auto& [X, Y] : {std::pair{recorte.x0, recorte.y0},
                             {recorte.x1, recorte.y0},
                             {recorte.x0, recorte.y1},
                             {recorte.x1, recorte.y1}}) {
    const double dx = X - tela.ox, dy = Y - tela.oy;
    const double u = c * dx - s * dy, v = s * dx + c * dy;
    u_min = std::min(u_min, u), u_max = std::max(u_max, u);
    v_min = std::min(v_min, v), v_max = std::max(v_max, v);
  }
  // The bicubic turn reads two pixels each way, the resize at its own size three; a few more.
  constexpr int ALCANCE = 8;
  const auto dentro = [](double v, int n) {
    return static_cast<int>(std::clamp(v, 0.0, static_cast<double>(n)));
  };
  // Started on an even column: a row's windows start at even pixels (montar), so a part starting
  // on an odd one would sum its columns in other groups than the whole does.
  return {dentro(std::floor(u_min) - ALCANCE, nw) / 2 * 2, dentro(std::floor(v_min) - ALCANCE, nh),
          dentro(std::ceil(u_max) + ALCANCE, nw), dentro(std::ceil(v_max) + ALCANCE, nh)};
}

Colocado colocar_em_uma_passada(const PedidoColocacao& pedido) {
  thread_local Eixo eixo_x, eixo_y;
  thread_local std::vector<std::uint8_t> reduzida, em_pares_, linha;
  struct Aparar {
    ~Aparar() {
      if (reduzida.capacity() > MAX_RASCUNHO) std::vector<std::uint8_t>().swap(reduzida);
      if (em_pares_.capacity() > MAX_RASCUNHO) std::vector<std::uint8_t>().swap(em_pares_);
    }
  } aparar;
  static const FazerLinha fazer = escolher();

  const PedidoColocacao& p = pedido;
  const int rw = p.tela.largura, rh = p.tela.altura;
  const Retangulo corte{std::max(0, p.recorte.x0), std::max(0, p.recorte.y0),
                        std::min(rw, p.recorte.x1), std::min(rh, p.recorte.y1)};
  if (p.nao_nula.vazio() || corte.vazio()) {
    return Colocado(
        p.x, p.y, rw, rh, 0, 0, [](int) { return Colocado::Faixa{}; }, 0);
  }

  // A design many times larger than its placement is reduced once first.
  const std::uint8_t* fonte = p.fonte;
  int aw = p.largura, ah = p.altura;
  Retangulo nao_nula = p.nao_nula;
  const int fator = static_cast<int>(
      std::min(static_cast<double>(aw) / p.nw, static_cast<double>(ah) / p.nh) / (MAX_REDUCAO / 2));
  if (fator >= 2) {
    reduzir(p.fonte, aw, ah, fator, reduzida, aw, ah);
    fonte = reduzida.data();
    nao_nula = {nao_nula.x0 / fator, nao_nula.y0 / fator,
                std::min(aw, (nao_nula.x1 + fator - 1) / fator),
                std::min(ah, (nao_nula.y1 + fator - 1) / fator)};
  }

  // Canvas pixel (X, Y) turned back onto the scaled image, as the library's turn maps them.
  const auto [cos_giro, sen_giro] = cosseno_seno(p.angulo);
  const double c = cos_giro, s = sen_giro;
  // In the whole scaled image; posicao, in the design given (a part of it from du, dv).
  auto no_todo = [&](double X, double Y) {
    const double dx = X - p.tela.ox, dy = Y - p.tela.oy;
    return std::pair{c * dx - s * dy, s * dx + c * dy};
  };
  auto posicao = [&](double X, double Y) {
    const auto [u, v] = no_todo(X, Y);
    return std::pair{u - p.du, v - p.dv};
  };

  // Where the scaled image can hold anything: its non-zero part, widened by the resize's reach.
  const Retangulo esc = caixa_redimensionada(nao_nula, aw, ah, p.nw, p.nh);
  if (esc.vazio())
    return Colocado(
        p.x, p.y, rw, rh, 0, 0, [](int) { return Colocado::Faixa{}; }, 0);
  // The bicubic turn reads two scaled pixels each way.
  const double ua = esc.x0 - 2.0, ub = esc.x1 + 1.0, va = esc.y0 - 2.0, vb = esc.y1 + 1.0;

  // The whole parts of u and v the made part of the canvas can read.
  double u_min = 1e300, u_max = -1e300, v_min = 1e300, v_max = -1e300;
  for (const auto& [X, Y] : {std::pair{corte.x0, corte.y0},
                             {corte.x1, corte.y0},
                             {corte.x0, corte.y1},
                             {corte.x1, corte.y1}}) {
    const auto [u, v] = posicao(X, Y);
    u_min = std::min(u_min, u), u_max = std::max(u_max, u);
    v_min = std::min(v_min, v), v_max = std::max(v_max, v);
  }
  auto inteiro = [](double v, double lo, double hi) {
    return static_cast<int>(std::floor(std::clamp(v, lo, hi)));
  };
  // The design as the filter reads it, padded to a whole window each way.
  const double rx = static_cast<double>(aw) / p.nw, ry = static_cast<double>(ah) / p.nh;
  const int lw = std::max(aw + aw % 2, (taps_para(rx) + 2 + GRUPO - 1) / GRUPO * GRUPO);
  const int lh = std::max(ah, taps_para(ry));
  montar(eixo_x, aw, p.nw, inteiro(std::max(u_min - 1, ua), ua, ub),
         inteiro(std::min(u_max + 1, ub), ua, ub), lw, true);
  montar(eixo_y, ah, p.nh, inteiro(std::max(v_min - 1, va), va, vb),
         inteiro(std::min(v_max + 1, vb), va, vb), lh, false);
  pares(fonte, aw, ah, lw, lh, em_pares_);

  // Each row made only between where it enters and leaves the reach of the scaled image.
  std::vector<std::pair<int, int>> faixas(corte.y1 - corte.y0);
  std::size_t reserva = 0;
  for (int Y = corte.y0; Y < corte.y1; ++Y) {
    const auto [u0, v0] = posicao(0, Y);
    const auto [lo, hi] = colunas(u0, c, ua, ub, v0, s, va, vb);
    int xa = corte.x0, xb = corte.x0;
    if (lo <= hi) {
      xa = std::clamp(static_cast<int>(std::floor(lo)) - 1, corte.x0, corte.x1);
      xb = std::clamp(static_cast<int>(std::ceil(hi)) + 1, xa, corte.x1);
    }
    faixas[Y - corte.y0] = {xa, xb};
    reserva += static_cast<std::size_t>(xb - xa) * 4;
  }
  linha.resize(static_cast<std::size_t>(corte.x1 - corte.x0) * 4);
  const std::size_t passo = static_cast<std::size_t>(lw) * 4;
  return Colocado(
      p.x, p.y, rw, rh, corte.y0, corte.y1 - corte.y0,
      [&](int i) {
        const int Y = corte.y0 + i;
        const auto [xa, xb] = faixas[i];
        auto fixo = [](double v) {
          return static_cast<std::int64_t>(std::llround(std::ldexp(v, 32)));
        };
        // Moved onto the part in whole pixels after rounding, so a part samples the whole's points.
        const auto [u_todo, v_todo] = no_todo(xa, Y);
        const std::int64_t u0 = fixo(u_todo) - (static_cast<std::int64_t>(p.du) << 32);
        const std::int64_t v0 = fixo(v_todo) - (static_cast<std::int64_t>(p.dv) << 32);
        fazer(Linha{em_pares_.data(), passo, &eixo_x, &eixo_y, u0, fixo(c), v0, fixo(s), xa, xb,
                    linha.data()});
        return Colocado::Faixa{linha.data(), xa, xb, true};
      },
      reserva);
}

}  // namespace engine
