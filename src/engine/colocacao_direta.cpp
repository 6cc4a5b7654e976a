// One-pass placement: a Lanczos resize followed by a bicubic turn is, along each of the scaled
// image's axes, one filter on the design's pixels. Its weights are tabulated per axis and applied
// in fixed point with the compiler's vector types, only where the result can be visible.
#include "engine/colocacao_direta.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

namespace engine {

namespace {

constexpr int FASES = 32;       // positions per pixel the kernels are tabulated at (2^5)
constexpr int BITS_PESO = 14;   // weights in 1/16384
constexpr int BITS_MEIO = 7;    // dropped between the sums along a row and across the rows
constexpr int MAX_TAPS = 48;    // design pixels per axis at most (reductions up to about 4x)
constexpr int MAX_REDUCAO = 4;  // beyond this, the design is first reduced by a whole factor

// Scratch kept per thread between images, as long as it stays below this.
constexpr std::size_t MAX_RASCUNHO = std::size_t{32} << 20;

double lanczos3(double x) {
  x = std::abs(x);
  if (x < 1e-9) return 1;
  if (x >= 3) return 0;
  const double px = std::numbers::pi * x;
  return 3 * std::sin(px) * std::sin(px / 3) / (px * px);
}

// Catmull-Rom: the library's bicubic interpolation.
double bicubico(double x) {
  x = std::abs(x);
  if (x < 1) return (1.5 * x - 2.5) * x * x + 1;
  if (x < 2) return ((-0.5 * x + 2.5) * x - 4) * x + 2;
  return 0;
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
void montar(Eixo& e, int n, int n_esc, int p_min, int p_max) {
  const double r = static_cast<double>(n) / n_esc;  // design pixels per scaled pixel
  const double f = std::max(1.0, r);                // Lanczos widens when reducing
  // The filter reaches 3f design pixels on each side of the resize, and the turn two scaled pixels;
  // beyond 1.5f + 1.5r the weights are small, and are left out.
  // An even count: pixels are read two at a time (rows are padded with transparent pixels).
  int taps = std::min(MAX_TAPS, static_cast<int>(std::ceil(2 * (1.5 * f + 1.5 * r))));
  taps += taps % 2;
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
  for (int p0 = p_min; p0 <= p_max; ++p0) {
    for (int q = 0; q < FASES; ++q) {
      const double u = p0 + static_cast<double>(q) / FASES;
      const double centro = (u + 0.5) * r - 0.5;
      const int base = static_cast<int>(std::floor(centro)) - alcance;
      std::fill(denso.begin(), denso.end(), 0.0);
      for (int p = std::max(pa, p0 - 1); p <= std::min(pb, p0 + 2); ++p) {
        const double b = bicubico(u - p);
        if (b == 0) continue;
        const double* w = &lanczos[static_cast<std::size_t>(p - pa) * largura_l];
        for (int k = 0; k < largura_l; ++k) {
          const int i = std::clamp(lanczos_ini[p - pa] + k, 0, n - 1) - base;
          if (i >= 0 && i < largura_d) denso[i] += b * w[k];
        }
      }
      // The window of `taps` pixels inside the design that holds most of the weight.
      const int i_min = std::max(0, std::min(base, n - taps));
      const int i_max = std::max(i_min, std::min(n - taps, base + largura_d - taps));
      int melhor = i_min;
      double melhor_massa = -1;
      for (int i0 = i_min; i0 <= i_max; ++i0) {
        double massa = 0;
        for (int k = 0; k < taps; ++k) {
          const int i = i0 + k - base;
          if (i >= 0 && i < largura_d) massa += std::abs(denso[i]);
        }
        if (massa > melhor_massa) melhor_massa = massa, melhor = i0;
      }
      double total = 0, na_janela = 0;
      for (double w : denso) total += w;
      for (int k = 0; k < taps; ++k) {
        const int i = melhor + k - base;
        if (i >= 0 && i < largura_d) na_janela += denso[i];
      }
      // What was left out is given back in proportion, so that a flat colour stays flat.
      const double ajuste = na_janela > 0.01 ? total / na_janela : 1.0;
      const std::size_t ent = static_cast<std::size_t>(p0 - p_min) * FASES + q;
      e.inicio[ent] = melhor;
      std::int16_t* saida = &e.pesos[ent * taps];
      int soma = 0, maior = 0;
      for (int k = 0; k < taps; ++k) {
        const int i = melhor + k - base;
        const double w = i >= 0 && i < largura_d ? denso[i] * ajuste : 0.0;
        saida[k] = static_cast<std::int16_t>(std::lround(w * (1 << BITS_PESO)));
        soma += saida[k];
        if (std::abs(saida[k]) > std::abs(saida[maior])) maior = k;
      }
      saida[maior] =
          static_cast<std::int16_t>(saida[maior] + std::lround(total * (1 << BITS_PESO)) - soma);
    }
  }
}

using v8si = std::int32_t __attribute__((vector_size(32)));
using v4si = std::int32_t __attribute__((vector_size(16)));
using v8hi = std::int16_t __attribute__((vector_size(16)));

// What every pixel of a row reads.
struct Linha {
  const std::int16_t* fonte;  // the design's channels widened to 16 bits
  std::size_t passo;          // values per design row
  const Eixo* ex;
  const Eixo* ey;
  std::int64_t u0, du, v0, dv;  // scaled position of pixel xa, and its step, in 1/2^32 pixel
  int xa, xb;                   // columns to make
  std::uint8_t* saida;          // pixel xa of the row
};

// One pixel: 4 channels at a time, two design pixels per step along a design row (each widened
// to 32 bits as it is loaded). PARES pairs of taps per row when the compiler can unroll them, else
// -1 and `pares` says.
template <int PARES>
[[gnu::always_inline]] inline void fazer_pixel(const std::int16_t* p, std::size_t passo,
                                               const std::int16_t* kx, int pares,
                                               const std::int16_t* ky, int ty, std::uint8_t* d) {
  if constexpr (PARES >= 0) pares = PARES;
  v8si wx[MAX_TAPS / 2];
  for (int t = 0; t < pares; ++t) {
    const std::int32_t a = kx[2 * t], b = kx[2 * t + 1];
    wx[t] = v8si{a, a, a, a, b, b, b, b};
  }
  v4si soma = {0, 0, 0, 0};
  for (int j = 0; j < ty; ++j, p += passo) {
    v8si h = {0, 0, 0, 0, 0, 0, 0, 0};
    for (int t = 0; t < pares; ++t) {
      v8hi b;
      std::memcpy(&b, p + 8 * t, 16);
      h += __builtin_convertvector(b, v8si) * wx[t];
    }
    v4si h4 = __builtin_shufflevector(h, h, 0, 1, 2, 3) + __builtin_shufflevector(h, h, 4, 5, 6, 7);
    h4 = (h4 + (1 << (BITS_MEIO - 1))) >> BITS_MEIO;
    soma += h4 * static_cast<std::int32_t>(ky[j]);
  }
  constexpr int BITS = 2 * BITS_PESO - BITS_MEIO;
  soma = (soma + (1 << (BITS - 1))) >> BITS;
  const int a = std::clamp(soma[3], 0, 255);
  // Both filters overshoot each channel on its own: colour above alpha would be more than full
  // intensity, and blending would wrap it round to dark specks.
  for (int k = 0; k < 3; ++k) d[k] = static_cast<std::uint8_t>(std::clamp(soma[k], 0, a));
  d[3] = static_cast<std::uint8_t>(a);
}

template <int PARES>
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
    const std::int16_t* p = l.fonte + static_cast<std::size_t>(l.ey->inicio[ey]) * l.passo +
                            static_cast<std::size_t>(l.ex->inicio[ex]) * 4;
    fazer_pixel<PARES>(p, l.passo, &l.ex->pesos[static_cast<std::size_t>(ex) * tx], tx / 2,
                       &l.ey->pesos[static_cast<std::size_t>(ey) * ty], ty, d);
  }
}

// One row of the placement, with the usual widths of the filter unrolled. Inlined into each
// instruction set's copy below.
[[gnu::always_inline]] inline void fazer_linha(const Linha& l) {
  switch (l.ex->taps) {
    case 2:
      return fazer_linha_com<1>(l);
    case 4:
      return fazer_linha_com<2>(l);
    case 6:
      return fazer_linha_com<3>(l);
    case 8:
      return fazer_linha_com<4>(l);
    default:
      return fazer_linha_com<-1>(l);
  }
}

#if defined(__x86_64__) || defined(__i386__)
[[gnu::target("avx2")]] void fazer_linha_avx2(const Linha& l) {
  fazer_linha(l);
}
#endif

void fazer_linha_base(const Linha& l) {
  fazer_linha(l);
}

using FazerLinha = void (*)(const Linha&);

FazerLinha escolher() {
#if defined(__x86_64__) || defined(__i386__)
  if (__builtin_cpu_supports("avx2")) return fazer_linha_avx2;
#endif
  return fazer_linha_base;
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
  const double r = angulo * std::numbers::pi / 180.0;
  const double c = std::cos(r);
  const double s = std::sin(r);
  const vips::VImage tela = vips::VImage::black(nw, nh).affine(
      {c, s, -s, c},
      vips::VImage::option()->set("interpolate", vips::VInterpolate::new_from_name("bicubic")));
  return {tela.width(), tela.height(), tela.xoffset(), tela.yoffset()};
}

Colocado colocar_em_uma_passada(const PedidoColocacao& pedido) {
  thread_local Eixo eixo_x, eixo_y;
  thread_local std::vector<std::uint8_t> reduzida, linha;
  thread_local std::vector<std::int16_t> largos;
  struct Aparar {
    ~Aparar() {
      if (reduzida.capacity() > MAX_RASCUNHO) std::vector<std::uint8_t>().swap(reduzida);
      if (largos.capacity() * 2 > 2 * MAX_RASCUNHO) std::vector<std::int16_t>().swap(largos);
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
  double a = std::fmod(p.angulo, 360.0);
  if (a < 0) a += 360.0;
  double c = std::cos(p.angulo * std::numbers::pi / 180.0);
  double s = std::sin(p.angulo * std::numbers::pi / 180.0);
  if (a == 0.0) c = 1, s = 0;
  if (a == 90.0) c = 0, s = 1;
  if (a == 180.0) c = -1, s = 0;
  if (a == 270.0) c = 0, s = -1;
  auto posicao = [&](double X, double Y) {
    const double dx = X - p.tela.ox, dy = Y - p.tela.oy;
    return std::pair{c * dx - s * dy, s * dx + c * dy};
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
  montar(eixo_x, aw, p.nw, inteiro(std::max(u_min - 1, ua), ua, ub),
         inteiro(std::min(u_max + 1, ub), ua, ub));
  montar(eixo_y, ah, p.nh, inteiro(std::max(v_min - 1, va), va, vb),
         inteiro(std::min(v_max + 1, vb), va, vb));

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
  // The design widened to 16 bits once, each row padded with transparent pixels so that the filter
  // can read a whole window anywhere.
  const std::size_t passo = static_cast<std::size_t>(aw + eixo_x.taps) * 4;
  const int linhas_fonte = std::max(ah, eixo_y.taps);
  if (largos.size() < passo * linhas_fonte) largos.resize(passo * linhas_fonte);
  for (int y = 0; y < linhas_fonte; ++y) {
    std::int16_t* d = largos.data() + passo * y;
    const std::size_t n = y < ah ? static_cast<std::size_t>(aw) * 4 : 0;
    const std::uint8_t* o = fonte + static_cast<std::size_t>(y) * aw * 4;
    for (std::size_t k = 0; k < n; ++k) d[k] = o[k];
    std::fill(d + n, d + passo, std::int16_t{0});
  }
  return Colocado(
      p.x, p.y, rw, rh, corte.y0, corte.y1 - corte.y0,
      [&](int i) {
        const int Y = corte.y0 + i;
        const auto [xa, xb] = faixas[i];
        const auto [u0, v0] = posicao(xa, Y);
        auto fixo = [](double v) {
          return static_cast<std::int64_t>(std::llround(std::ldexp(v, 32)));
        };
        fazer(Linha{largos.data(), passo, &eixo_x, &eixo_y, fixo(u0), fixo(c), fixo(v0), fixo(s),
                    xa, xb, linha.data()});
        return Colocado::Faixa{linha.data(), xa, xb};
      },
      reserva);
}

}  // namespace engine
