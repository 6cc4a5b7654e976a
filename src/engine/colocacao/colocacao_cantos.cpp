// Perspective placement: every base pixel the design can reach traced back into it, filtered by
// the local scale of the mapping over a pyramid of halvings of the design (the row itself is
// linha_perspectiva's).
#include "engine/colocacao/colocacao_cantos.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/colocacao/linha_cantos.h"
#include "engine/colocacao/mapa_cantos.h"
#include "engine/colocacao/parte_visivel.h"

namespace engine {

namespace {

// Scratch kept per thread between designs, as long as it stays below this.
constexpr std::size_t MAX_RASCUNHO = std::size_t{32} << 20;
// Pixels added round the design's outline when choosing which pixels to compute: a sample read
// from a reduced level reaches about one pixel beyond the outline.
constexpr double MARGEM = 2;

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

// The placement itself, from the design's size and its levels (level 0 is made only when
// something of the design lands on the base).
Colocado colocar_nos_niveis(int aw, int ah, NiveisP& niveis, const Area& area, int largura_base,
                            int altura_base) {
  const Geometria g = geometria_colocacao(aw, ah, area, largura_base, altura_base);
  const Mapeamento m(area, largura_base, altura_base, PontoP{g.cxc, g.cyc});
  const Caixa& cx = m.caixa();
  // The design in the flat box: fractions (u, v) of the box to design pixels.
  const double x_un = g.cxc - g.nw / 2.0, y_un = g.cyc - g.nh / 2.0;
  LinhaP linha;
  linha.au = cx.largura * static_cast<double>(aw) / g.nw;
  linha.bu = (cx.x0 - x_un) * static_cast<double>(aw) / g.nw;
  linha.av = cx.altura * static_cast<double>(ah) / g.nh;
  linha.bv = (cx.y0 - y_un) * static_cast<double>(ah) / g.nh;
  const double au = linha.au, bu = linha.bu, av = linha.av, bv = linha.bv;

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
  niveis.nivel(0);  // something lands on the base: the design is read now

  // The bend undone through a table over u', in single precision as the rows read it.
  std::vector<float> curva;
  if (!m.curva().plana()) {
    curva.resize(2 * (PASSOS_CURVA + 1));
    for (int i = 0; i <= PASSOS_CURVA; ++i) {
      const auto p = m.curva().desdobrar(-0.5 + 2.0 * i / PASSOS_CURVA, 0);
      curva[2 * i] = p ? static_cast<float>(p->x) : std::numeric_limits<float>::quiet_NaN();
      curva[2 * i + 1] = p ? static_cast<float>(-p->y) : std::numeric_limits<float>::quiet_NaN();
    }
    linha.curva = curva.data();
  }
  std::copy(m.homografia_inversa().m.begin(), m.homografia_inversa().m.end(), linha.h);
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(x1 - x0) * 4);
  auto fazer_linha = [&](int r) {
    const auto [a, b] = colunas[r];
    if (a < b) {
      linha.y = y0 + r;
      linha.xa = a;
      linha.xb = b;
      linha.saida = pixels.data();
      fazer_linha_perspectiva(linha, niveis);
    }
    return Colocado::Faixa{pixels.data(), a - x0, b - x0, true};
  };
  return Colocado(x0, y0, x1 - x0, y1 - y0, 0, y1 - y0, fazer_linha, reserva);
}

// Levels of a design kept by the calling thread between designs.
struct Piramide {
  Rascunho rascunho;
  std::vector<std::vector<std::uint8_t>> memoria;

  void aparar() {
    rascunho.aparar();
    std::size_t total = 0;
    for (const auto& m : memoria) total += m.capacity();
    if (total > MAX_RASCUNHO) memoria.clear(), memoria.shrink_to_fit();
  }
};

}  // namespace

Colocado colocar_em_perspectiva(const vips::VImage& arte, const Area& area, int largura_base,
                                int altura_base) {
  const vips::VImage rgba = para_rgba(arte);
  const int w = rgba.width(), h = rgba.height();
  thread_local Piramide piramide;
  struct Aparar {
    ~Aparar() { piramide.aparar(); }
  } aparar;
  NiveisP niveis;
  niveis.total = niveis_de(w, h);
  niveis.fazer_ate = [&](int k) {
    while (static_cast<int>(niveis.feitos.size()) <= k) {
      const std::size_t i = niveis.feitos.size();
      if (piramide.memoria.size() <= i) piramide.memoria.resize(i + 1);
      if (i == 0) {
        piramide.rascunho.materializar(rgba, inteira(rgba));
        niveis.feitos.push_back(
            nivel_do_design(piramide.rascunho.pixels(), w, h, piramide.memoria[0]));
      } else {
        niveis.feitos.push_back(reduzir_nivel(niveis.feitos.back(), piramide.memoria[i]));
      }
    }
  };
  return colocar_nos_niveis(w, h, niveis, area, largura_base, altura_base);
}

DesignEmPerspectiva::DesignEmPerspectiva(const vips::VImage& arte) {
  const vips::VImage rgba = para_rgba(arte);
  Rascunho rascunho;
  rascunho.materializar(rgba, inteira(rgba));
  niveis_.emplace_back();
  NivelP n = nivel_do_design(rascunho.pixels(), rgba.width(), rgba.height(), niveis_.back());
  tamanhos_.push_back({n.largura, n.altura});
  while (n.largura > 1 || n.altura > 1) {
    std::vector<std::uint8_t> pixels;
    n = reduzir_nivel(n, pixels);
    niveis_.push_back(std::move(pixels));
    tamanhos_.push_back({n.largura, n.altura});
  }
}

std::size_t DesignEmPerspectiva::bytes() const {
  std::size_t total = 0;
  for (const auto& n : niveis_) total += n.size();
  return total;
}

Colocado colocar_em_perspectiva(const DesignEmPerspectiva& design, const Area& area,
                                int largura_base, int altura_base) {
  NiveisP niveis;
  niveis.total = static_cast<int>(design.niveis_.size());
  for (std::size_t k = 0; k < design.niveis_.size(); ++k) {
    niveis.feitos.push_back(
        nivel_em(design.niveis_[k], design.tamanhos_[k].first, design.tamanhos_[k].second));
  }
  return colocar_nos_niveis(design.largura(), design.altura(), niveis, area, largura_base,
                            altura_base);
}

}  // namespace engine
