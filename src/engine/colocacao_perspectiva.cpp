// Perspective placement: inverse mapping of every base pixel the design can reach, filtered by the
// local scale of the mapping over a pyramid of halvings of the design.
#include "engine/colocacao_perspectiva.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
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
// Pixels of a row that share one filter.
constexpr int BLOCO = 8;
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

// Bilinear read of level `n` at (x, y), in its pixels with centres at whole numbers, weighted by
// `peso` (0 to 256): adds to s each channel times 65536 / 256 times peso. Beyond the level is
// transparent.
inline void ler(const Nivel& n, double x, double y, unsigned peso, std::uint32_t* s) {
  if (!(x > -1 && y > -1 && x < n.largura && y < n.altura)) return;
  // Shifted by one pixel so that truncation is the floor.
  const int vx = static_cast<int>((x + 1) * 256) - 256, vy = static_cast<int>((y + 1) * 256) - 256;
  const int ix = vx >> 8, iy = vy >> 8;
  const unsigned tx = vx & 255, ty = vy & 255;
  const unsigned w[4] = {(256 - tx) * (256 - ty), tx * (256 - ty), (256 - tx) * ty, tx * ty};
  const std::size_t passo = static_cast<std::size_t>(n.largura) * 4;
  if (ix >= 0 && iy >= 0 && ix + 1 < n.largura && iy + 1 < n.altura) {
    const std::uint8_t* p = n.pixels + static_cast<std::size_t>(iy) * passo + ix * 4;
    const std::uint8_t* q = p + passo;
    for (int k = 0; k < 4; ++k) {
      s[k] += ((p[k] * w[0] + p[4 + k] * w[1] + q[k] * w[2] + q[4 + k] * w[3]) >> 8) * peso;
    }
    return;
  }
  // Along the design's edge: what lies beyond it is transparent.
  std::uint32_t t[4] = {0, 0, 0, 0};
  for (int j = 0; j < 4; ++j) {
    const int px = ix + (j & 1), py = iy + (j >> 1);
    if (px < 0 || py < 0 || px >= n.largura || py >= n.altura) continue;
    const std::uint8_t* p = n.pixels + static_cast<std::size_t>(py) * passo + px * 4;
    for (int k = 0; k < 4; ++k) t[k] += p[k] * w[j];
  }
  for (int k = 0; k < 4; ++k) s[k] += (t[k] >> 8) * peso;
}

// A base pixel's centre traced back into the design (design pixels), for row `linha`.
struct Traco {
  double x = 0, y = 0;
  bool ok = false;
  int linha = -1;
};

// How the pixels of a block are filtered: nx x ny samples spread over the pixel's footprint
// (steps (jxx, jxy) and (jyx, jyy) in the design per base pixel), read from level n0 and, with
// weight fr of 256, from level n0 + 1.
struct Filtro {
  int nx = 1, ny = 1;
  double jxx = 0, jxy = 0, jyx = 0, jyy = 0;
  int n0 = 0;
  unsigned fr = 0;
};

Filtro filtro(double jxx, double jxy, double jyx, double jyy, int ultimo) {
  Filtro f{1, 1, jxx, jxy, jyx, jyy, 0, 0};
  const double lx = std::hypot(jxx, jxy), ly = std::hypot(jyx, jyy);
  // As many samples along each axis as the pixel spans design pixels (up to MAX_AMOSTRAS); an
  // enlarged design needs no more than one (there is nothing finer than a pixel to lose), and
  // beyond MAX_AMOSTRAS each sample reads a reduced level instead.
  f.nx = std::clamp(static_cast<int>(std::ceil(lx)), 1, MAX_AMOSTRAS);
  f.ny = std::clamp(static_cast<int>(std::ceil(ly)), 1, MAX_AMOSTRAS);
  const double passo = std::max(lx / f.nx, ly / f.ny);
  if (passo > 1) {
    const double nivel = std::min(std::log2(passo), static_cast<double>(ultimo));
    f.n0 = static_cast<int>(nivel);
    f.fr = static_cast<unsigned>(std::lround((nivel - f.n0) * 256));
    if (f.fr == 256) ++f.n0, f.fr = 0;
    if (f.n0 >= ultimo) f.n0 = ultimo, f.fr = 0;
  }
  return f;
}

// One output pixel: the mean of the block's samples round design point (x, y), premultiplied.
inline void amostrar(const std::vector<Nivel>& niveis, const Filtro& f, double x, double y,
                     std::uint8_t* o) {
  std::uint32_t s[4] = {0, 0, 0, 0};
  const Nivel& n0 = niveis[f.n0];
  const double e0 = 1.0 / (1 << f.n0);
  if (f.nx == 1 && f.ny == 1 && f.fr == 0) {
    ler(n0, x * e0 - 0.5, y * e0 - 0.5, 256, s);
    for (int k = 0; k < 4; ++k) o[k] = static_cast<std::uint8_t>((s[k] + 32768) >> 16);
  } else {
    const Nivel& n1 = niveis[std::min<std::size_t>(f.n0 + 1, niveis.size() - 1)];
    const double e1 = e0 / 2;
    for (int j = 0; j < f.ny; ++j) {
      const double oy = (j + 0.5) / f.ny - 0.5;
      for (int i = 0; i < f.nx; ++i) {
        const double ox = (i + 0.5) / f.nx - 0.5;
        const double sx = x + f.jxx * ox + f.jyx * oy, sy = y + f.jxy * ox + f.jyy * oy;
        ler(n0, sx * e0 - 0.5, sy * e0 - 0.5, 256 - f.fr, s);
        if (f.fr) ler(n1, sx * e1 - 0.5, sy * e1 - 0.5, f.fr, s);
      }
    }
    const std::uint32_t total = static_cast<std::uint32_t>(f.nx * f.ny) << 16;
    for (int k = 0; k < 4; ++k) o[k] = static_cast<std::uint8_t>((s[k] + total / 2) / total);
  }
  for (int k = 0; k < 3; ++k) o[k] = std::min(o[k], o[3]);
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

// The centre of base pixel (x, y) traced back into the design.
inline Traco tracar(const Inverso& inverso, int x, int y) {
  Traco t;
  t.ok = inverso(x + 0.5, y + 0.5, t.x, t.y);
  t.linha = y;
  return t;
}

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

// The placement itself, from the design's size; `preparar` gives its pyramid when something of it
// lands on the base.
Colocado colocar_nos_niveis(int aw, int ah,
                            const std::function<const std::vector<Nivel>&()>& preparar,
                            const Area& area, int largura_base, int altura_base) {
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

  const std::vector<Nivel>& niveis = preparar();

  // Each row's pixel centres traced back once: a row's points below are the next row's own.
  std::vector<Traco> atual(largura_base + 1), abaixo(largura_base + 1);
  std::vector<std::uint8_t> linha;
  auto fazer_linha = [&](int r) {
    const int y = y0 + r;
    const auto [a, b] = colunas[r];
    linha.assign(static_cast<std::size_t>(std::max(0, b - a)) * 4, 0);
    if (a >= b) return Colocado::Faixa{linha.data(), a - x0, b - x0};
    // This row's centres, where the last row traced them as its points below, and the points
    // below this row for the next.
    std::swap(atual, abaixo);
    for (int x = a; x <= b; ++x) {
      if (atual[x].linha != y) atual[x] = tracar(inverso, x, y);
      abaixo[x] = tracar(inverso, x, y + 1);
    }
    for (int xb = a; xb < b; xb += BLOCO) {
      const int xe = std::min(xb + BLOCO, b);
      // The footprint of a pixel in the design, taken once per block: it changes slowly.
      const Traco& p0 = atual[xb];
      const Traco& p1 = atual[xe];
      const Traco& pb = abaixo[xb];
      Filtro f;
      if (p0.ok && p1.ok && pb.ok) {
        f = filtro((p1.x - p0.x) / (xe - xb), (p1.y - p0.y) / (xe - xb), pb.x - p0.x, pb.y - p0.y,
                   static_cast<int>(niveis.size()) - 1);
      }
      for (int x = xb; x < xe; ++x) {
        const Traco& p = atual[x];
        if (!p.ok) continue;
        amostrar(niveis, f, p.x, p.y, linha.data() + static_cast<std::size_t>(x - a) * 4);
      }
    }
    return Colocado::Faixa{linha.data(), a - x0, b - x0};
  };
  return Colocado(x0, y0, x1 - x0, y1 - y0, 0, y1 - y0, fazer_linha, reserva);
}

}  // namespace

Colocado colocar_em_perspectiva(const vips::VImage& arte, const Area& area, int largura_base,
                                int altura_base) {
  const vips::VImage rgba = para_rgba(arte);
  thread_local Rascunho rascunho;
  thread_local Piramide piramide;
  struct Aparar {
    ~Aparar() {
      rascunho.aparar();
      piramide.aparar();
    }
  } aparar;
  auto preparar = [&]() -> const std::vector<Nivel>& {
    const vips::VImage premultiplicada = (rgba.premultiply() + 0.5).cast(VIPS_FORMAT_UCHAR);
    rascunho.materializar(premultiplicada, inteira(premultiplicada));
    piramide.montar(rascunho.pixels(), rgba.width(), rgba.height());
    return piramide.niveis;
  };
  return colocar_nos_niveis(rgba.width(), rgba.height(), preparar, area, largura_base, altura_base);
}

DesignEmPerspectiva::DesignEmPerspectiva(const vips::VImage& arte) {
  const vips::VImage rgba = para_rgba(arte);
  Rascunho rascunho;
  const vips::VImage premultiplicada = (rgba.premultiply() + 0.5).cast(VIPS_FORMAT_UCHAR);
  rascunho.materializar(premultiplicada, inteira(premultiplicada));
  const std::size_t n = static_cast<std::size_t>(rgba.width()) * rgba.height() * 4;
  niveis_.emplace_back(rascunho.pixels(), rascunho.pixels() + n);
  tamanhos_.push_back({rgba.width(), rgba.height()});
  while (tamanhos_.back().first > 1 || tamanhos_.back().second > 1) {
    const Nivel de{tamanhos_.back().first, tamanhos_.back().second, niveis_.back().data()};
    std::vector<std::uint8_t> pixels;
    Nivel para;
    reduzir(de, pixels, para);
    niveis_.push_back(std::move(pixels));
    tamanhos_.push_back({para.largura, para.altura});
  }
}

std::size_t DesignEmPerspectiva::bytes() const {
  std::size_t total = 0;
  for (const auto& n : niveis_) total += n.size();
  return total;
}

Colocado colocar_em_perspectiva(const DesignEmPerspectiva& design, const Area& area,
                                int largura_base, int altura_base) {
  std::vector<Nivel> niveis;
  for (std::size_t k = 0; k < design.niveis_.size(); ++k) {
    niveis.push_back(
        {design.tamanhos_[k].first, design.tamanhos_[k].second, design.niveis_[k].data()});
  }
  return colocar_nos_niveis(
      design.largura(), design.altura(), [&]() -> const std::vector<Nivel>& { return niveis; },
      area, largura_base, altura_base);
}

}  // namespace engine
