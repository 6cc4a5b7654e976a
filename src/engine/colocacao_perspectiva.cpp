// Perspective placement: inverse mapping of every base pixel the design can reach, filtered by the
// local scale of the mapping over a pyramid of halvings of the design.
#include "engine/colocacao_perspectiva.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "engine/parte_visivel.h"
#include "engine/perspectiva.h"

namespace engine {

namespace {

// Scratch kept per thread between designs, as long as it stays below this.
constexpr std::size_t MAX_RASCUNHO = std::size_t{32} << 20;
// Columns of the table that undoes the bend, over u' from -0.5 to 1.5 of the box width.
constexpr int PASSOS_CURVA = 4096;
// Samples along one direction of a pixel at most; a pixel that spans more of the design reads a
// reduced level of it.
constexpr int MAX_AMOSTRAS = 4;
// Pixels added round the design's outline when choosing which pixels to compute: a sample read
// from a reduced level reaches about one pixel beyond the outline.
constexpr double MARGEM = 2;

// One level of the pyramid: premultiplied RGBA, rows packed.
struct Nivel {
  int largura = 0, altura = 0;
  const std::uint8_t* pixels = nullptr;
};

// Level k + 1 from level k: each pixel the mean of a 2 x 2 block, beyond the edge transparent.
void reduzir(const Nivel& de, std::vector<std::uint8_t>& destino, Nivel& para) {
  para.largura = (de.largura + 1) / 2;
  para.altura = (de.altura + 1) / 2;
  destino.resize(static_cast<std::size_t>(para.largura) * para.altura * 4);
  for (int y = 0; y < para.altura; ++y) {
    const std::uint8_t* l0 = de.pixels + static_cast<std::size_t>(2 * y) * de.largura * 4;
    const std::uint8_t* l1 =
        2 * y + 1 < de.altura ? l0 + static_cast<std::size_t>(de.largura) * 4 : nullptr;
    std::uint8_t* o = destino.data() + static_cast<std::size_t>(y) * para.largura * 4;
    for (int x = 0; x < para.largura; ++x) {
      const bool dois = 2 * x + 1 < de.largura;
      for (int k = 0; k < 4; ++k) {
        unsigned s = l0[8 * x + k] + (dois ? l0[8 * x + 4 + k] : 0);
        if (l1) s += l1[8 * x + k] + (dois ? l1[8 * x + 4 + k] : 0);
        o[4 * x + k] = static_cast<std::uint8_t>((s + 2) / 4);
      }
    }
  }
}

// The pixels of the calling thread's pyramid (level 0 is the design itself).
struct Piramide {
  std::vector<std::vector<std::uint8_t>> memoria;
  std::vector<Nivel> niveis;

  void montar(const std::uint8_t* pixels, int largura, int altura) {
    niveis.assign(1, Nivel{largura, altura, pixels});
    std::size_t k = 0;
    while (niveis.back().largura > 1 || niveis.back().altura > 1) {
      if (memoria.size() <= k) memoria.emplace_back();
      Nivel n;
      reduzir(niveis.back(), memoria[k], n);
      n.pixels = memoria[k].data();
      niveis.push_back(n);
      ++k;
    }
  }
  void aparar() {
    std::size_t total = 0;
    for (const auto& m : memoria) total += m.capacity();
    if (total > MAX_RASCUNHO) memoria.clear(), memoria.shrink_to_fit();
  }
};

// Bilinear read of level `n` at design position (ax, ay) of level 0, added with weight `p` to s.
inline void ler(const Nivel& n, double escala, double ax, double ay, float p, float* s) {
  const double fx = ax * escala - 0.5, fy = ay * escala - 0.5;
  const double bx = std::floor(fx), by = std::floor(fy);
  const int ix = static_cast<int>(std::max(-2.0, std::min(bx, 1e9)));
  const int iy = static_cast<int>(std::max(-2.0, std::min(by, 1e9)));
  const float tx = static_cast<float>(fx - bx), ty = static_cast<float>(fy - by);
  if (ix >= n.largura || iy >= n.altura || ix < -1 || iy < -1) return;
  const float w[4] = {(1 - tx) * (1 - ty) * p, tx * (1 - ty) * p, (1 - tx) * ty * p, tx * ty * p};
  if (ix >= 0 && iy >= 0 && ix + 1 < n.largura && iy + 1 < n.altura) {
    const std::uint8_t* a = n.pixels + (static_cast<std::size_t>(iy) * n.largura + ix) * 4;
    const std::uint8_t* b = a + static_cast<std::size_t>(n.largura) * 4;
    for (int k = 0; k < 4; ++k)
      s[k] += a[k] * w[0] + a[4 + k] * w[1] + b[k] * w[2] + b[4 + k] * w[3];
    return;
  }
  // Along the design's edge: what lies beyond it is transparent.
  for (int j = 0; j < 4; ++j) {
    const int x = ix + (j & 1), y = iy + (j >> 1);
    if (x < 0 || y < 0 || x >= n.largura || y >= n.altura) continue;
    const std::uint8_t* a = n.pixels + (static_cast<std::size_t>(y) * n.largura + x) * 4;
    for (int k = 0; k < 4; ++k) s[k] += a[k] * w[j];
  }
}

// Base pixels to design pixels: the inverse homography, the bend undone through a table, and the
// fit of the design in the flat box.
class Inverso {
 public:
  Inverso(const Mapeamento& m, double au, double bu, double av, double bv)
      : hi_(m.homografia_inversa().m), au_(au), bu_(bu), av_(av), bv_(bv) {
    if (m.curva().plana()) return;
    tabela_.resize(PASSOS_CURVA + 1);
    for (int i = 0; i <= PASSOS_CURVA; ++i) {
      const double ul = -0.5 + 2.0 * i / PASSOS_CURVA;
      const auto p = m.curva().desdobrar(ul, 0);
      tabela_[i] = p ? Entrada{p->x, -p->y} : Entrada{NAN, NAN};
    }
  }

  // False where the point cannot be traced back.
  bool operator()(double x, double y, double& ax, double& ay) const {
    const double w = hi_[6] * x + hi_[7] * y + hi_[8];
    if (!(w > 1e-12)) return false;
    double u = (hi_[0] * x + hi_[1] * y + hi_[2]) / w;
    double v = (hi_[3] * x + hi_[4] * y + hi_[5]) / w;
    if (!tabela_.empty()) {
      const double f = (u + 0.5) * (PASSOS_CURVA / 2.0);
      if (!(f >= 0 && f < PASSOS_CURVA)) return false;
      const int i = static_cast<int>(f);
      const double t = f - i;
      const Entrada& a = tabela_[i];
      const Entrada& b = tabela_[i + 1];
      u = a.u + (b.u - a.u) * t;
      v -= a.queda + (b.queda - a.queda) * t;
      if (!std::isfinite(u) || !std::isfinite(v)) return false;
    }
    ax = u * au_ + bu_;
    ay = v * av_ + bv_;
    return true;
  }

 private:
  struct Entrada {
    double u, queda;
  };
  std::array<double, 9> hi_;
  double au_, bu_, av_, bv_;
  std::vector<Entrada> tabela_;
};

// Columns [first, second) of row y that the polygon `p`, widened by MARGEM, can reach.
std::pair<double, double> alcance_da_linha(const std::vector<PontoP>& p, double y) {
  const double y0 = y - MARGEM, y1 = y + 1 + MARGEM;
  double lo = std::numeric_limits<double>::max(), hi = std::numeric_limits<double>::lowest();
  for (std::size_t i = 0; i < p.size(); ++i) {
    PontoP a = p[i], b = p[(i + 1) % p.size()];
    if (a.y > b.y) std::swap(a, b);
    if (b.y < y0 || a.y > y1) continue;
    auto x_em = [&](double yy) {
      if (b.y == a.y) return a.x;
      return a.x + (b.x - a.x) * (std::clamp(yy, a.y, b.y) - a.y) / (b.y - a.y);
    };
    for (double x : {x_em(y0), x_em(y1), a.y >= y0 ? a.x : x_em(y0), b.y <= y1 ? b.x : x_em(y1)}) {
      lo = std::min(lo, x);
      hi = std::max(hi, x);
    }
  }
  return {lo - MARGEM, hi + 1 + MARGEM};
}

}  // namespace

Colocado colocar_em_perspectiva(const vips::VImage& arte, const Area& area, int largura_base,
                                int altura_base) {
  const vips::VImage rgba = para_rgba(arte);
  const int aw = rgba.width(), ah = rgba.height();
  const Geometria g = geometria_colocacao(aw, ah, area, largura_base, altura_base);
  const Mapeamento m(area, largura_base, altura_base, PontoP{g.cxc, g.cyc});
  const Caixa& cx = m.caixa();
  // The design in the flat box: fractions (u, v) of the box to design pixels.
  const double x_un = g.cxc - g.nw / 2.0, y_un = g.cyc - g.nh / 2.0;
  const double au = cx.largura * static_cast<double>(aw) / g.nw;
  const double bu = (cx.x0 - x_un) * static_cast<double>(aw) / g.nw;
  const double av = cx.altura * static_cast<double>(ah) / g.nh;
  const double bv = (cx.y0 - y_un) * static_cast<double>(ah) / g.nh;
  const Inverso inverso(m, au, bu, av, bv);

  // The design's outline on the base, and the rows and columns it can reach there.
  const int passos = m.curva().plana() ? 1 : 48;
  const std::vector<PontoP> contorno =
      m.contorno(-bu / au, -bv / av, (aw - bu) / au, (ah - bv) / av, passos);
  if (contorno.size() < 3) return Colocado(0, 0, 0, 0, 0, 0, {}, 0);
  double min_y = std::numeric_limits<double>::max(), max_y = std::numeric_limits<double>::lowest();
  for (const PontoP& p : contorno) {
    min_y = std::min(min_y, p.y);
    max_y = std::max(max_y, p.y);
  }
  const int y0 = static_cast<int>(std::clamp(std::floor(min_y - MARGEM), 0.0, 1.0 * altura_base));
  const int y1 =
      static_cast<int>(std::clamp(std::ceil(max_y + MARGEM), 1.0 * y0, 1.0 * altura_base));
  std::vector<std::pair<int, int>> colunas(y1 - y0);
  int x0 = largura_base, x1 = 0;
  std::size_t reserva = 0;
  for (int y = y0; y < y1; ++y) {
    const auto [lo, hi] = alcance_da_linha(contorno, y);
    const int a = static_cast<int>(std::clamp(std::floor(lo), 0.0, 1.0 * largura_base));
    const int b = static_cast<int>(std::clamp(std::ceil(hi), 1.0 * a, 1.0 * largura_base));
    colunas[y - y0] = {a, b};
    if (a < b) x0 = std::min(x0, a), x1 = std::max(x1, b);
    reserva += static_cast<std::size_t>(b - a) * 4;
  }
  if (x0 >= x1) return Colocado(0, 0, 0, 0, 0, 0, {}, 0);

  thread_local Rascunho rascunho;
  thread_local Piramide piramide;
  struct Aparar {
    ~Aparar() {
      rascunho.aparar();
      piramide.aparar();
    }
  } aparar;
  const vips::VImage premultiplicada = (rgba.premultiply() + 0.5).cast(VIPS_FORMAT_UCHAR);
  rascunho.materializar(premultiplicada, inteira(premultiplicada));
  piramide.montar(rascunho.pixels(), aw, ah);
  const auto& niveis = piramide.niveis;
  const int ultimo = static_cast<int>(niveis.size()) - 1;

  std::vector<std::uint8_t> linha;
  auto fazer_linha = [&](int r) {
    const int y = y0 + r;
    const auto [a, b] = colunas[r];
    linha.assign(static_cast<std::size_t>(std::max(0, b - a)) * 4, 0);
    const double py = y + 0.5;
    double ax0 = 0, ay0 = 0;
    bool ok0 = a < b && inverso(a + 0.5, py, ax0, ay0);
    for (int x = a; x < b; ++x) {
      double ax1 = 0, ay1 = 0, ax2 = 0, ay2 = 0;
      const bool ok1 = inverso(x + 1.5, py, ax1, ay1);
      const bool ok2 = inverso(x + 0.5, py + 1, ax2, ay2);
      if (ok0 && ok1 && ok2) {
        // The pixel's footprint in the design: two steps, one per base axis.
        const double jxx = ax1 - ax0, jxy = ay1 - ay0, jyx = ax2 - ax0, jyy = ay2 - ay0;
        const double lx = std::hypot(jxx, jxy), ly = std::hypot(jyx, jyy);
        // As many samples along each axis as the pixel spans design pixels (2 to MAX_AMOSTRAS);
        // beyond that, each sample reads a reduced level instead of more samples.
        const int nx = std::clamp(static_cast<int>(std::ceil(lx)), 2, MAX_AMOSTRAS);
        const int ny = std::clamp(static_cast<int>(std::ceil(ly)), 2, MAX_AMOSTRAS);
        const double passo = std::max(lx / nx, ly / ny);
        double nivel = passo > 1 ? std::min(std::log2(passo), 1.0 * ultimo) : 0;
        const int n0 = static_cast<int>(nivel);
        const float fr = static_cast<float>(nivel - n0);
        const int n1 = std::min(n0 + 1, ultimo);
        const double e0 = std::ldexp(1.0, -n0), e1 = std::ldexp(1.0, -n1);
        float s[4] = {0, 0, 0, 0};
        const float p = 1.0f / static_cast<float>(nx * ny);
        for (int j = 0; j < ny; ++j) {
          const double oy = (j + 0.5) / ny - 0.5;
          for (int i = 0; i < nx; ++i) {
            const double ox = (i + 0.5) / nx - 0.5;
            const double sx = ax0 + jxx * ox + jyx * oy, sy = ay0 + jxy * ox + jyy * oy;
            ler(niveis[n0], e0, sx, sy, p * (1 - fr), s);
            if (fr > 0) ler(niveis[n1], e1, sx, sy, p * fr, s);
          }
        }
        std::uint8_t* o = linha.data() + static_cast<std::size_t>(x - a) * 4;
        const int alfa = std::min(255, static_cast<int>(s[3] + 0.5f));
        o[3] = static_cast<std::uint8_t>(alfa);
        for (int k = 0; k < 3; ++k)
          o[k] = static_cast<std::uint8_t>(std::min(alfa, static_cast<int>(s[k] + 0.5f)));
      }
      ok0 = ok1;
      ax0 = ax1;
      ay0 = ay1;
    }
    return Colocado::Faixa{linha.data(), a - x0, b - x0};
  };
  return Colocado(x0, y0, x1 - x0, y1 - y0, 0, y1 - y0, fazer_linha, reserva);
}

}  // namespace engine
