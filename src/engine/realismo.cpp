// The realism field: the photo's luminance under an area, smoothed, turned into how much each pixel
// of ink is shaded, lit, textured and moved.
#include "engine/realismo.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/encaixe.h"

namespace engine {

namespace {

// The formulas, chosen by looking at light and dark garments with folds at 0.6 realism. Every
// distance is a share of the photo's longer side, so a reduced preview looks like the full batch.
//
// Smoothing: three box blurs of this radius (close to a Gaussian). Wide enough to wash out weave
// and camera grain, narrow enough to keep a fold: what is left is the light on the garment's shape.
constexpr double RAIO_SUAVE = 0.003;
// Folds: the ink moves up the smoothed luminance's slope (toward the lit side of a fold), at most
// this far at full realism (about 4 px at 20 MP, as a print on cloth does). The slope, measured as
// luminance change per photo length, gives the whole move from INCLINACAO_CHEIA on: a fold's flank
// reaches it, the gentle fall-off of a studio light across the shirt stays well under it.
constexpr double DESLOCA_MAX = 0.0008;
constexpr double INCLINACAO_CHEIA = 6.0;
constexpr double DESLOCA_TETO_PX = 100;  // keeps 1/256 px in 16 bits on absurdly large photos
// Shading, with l the smoothed luminance at the pixel and m its mean over the area (0..1):
//  - in shadow (l < m) the ink is multiplied by 1 + r (l - m) / max(m, LUZ_MINIMA): ink under a
//    fold gets less light in the same ratio as the cloth around it. On a dark garment the ratio is
//    taken against LUZ_MINIMA instead of its small mean: dividing by m there would blow a small
//    difference into a black fold, and the ink would vanish where the shirt is merely dark.
//  - in light (l > m) the ink is screened toward white by r (l - m): a sheen on a dark shirt lifts
//    light and dark ink alike and stays visible on both, where multiplying would just brighten
//    light ink into white and leave dark ink flat.
constexpr double LUZ_MINIMA = 0.5;
// Fabric: this share of the photo's fine texture (luminance minus its smoothed self) is added to
// the ink, so the weave shows through a print as it does through real ink.
constexpr double TECIDO = 0.5;

int lado_maior(int largura_base, int altura_base) {
  return std::max(largura_base, altura_base);
}

Retangulo recortar(Retangulo r, int largura, int altura) {
  return {std::max(r.x0, 0), std::max(r.y0, 0), std::min(r.x1, largura), std::min(r.y1, altura)};
}

Retangulo alargar(Retangulo r, int margem) {
  return {r.x0 - margem, r.y0 - margem, r.x1 + margem, r.y1 + margem};
}

Retangulo uniao(const Retangulo& a, const Retangulo& b) {
  if (a.vazio()) return b;
  if (b.vazio()) return a;
  return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

// Box blur of radius k along rows (passo 1) or columns (passo = largura), edges repeated. The sums
// are kept in double: a flat photo then stays exactly flat.
void borrar(std::vector<float>& dados, int largura, int altura, int k, bool vertical) {
  const int n = vertical ? altura : largura;       // samples along the blur
  const int linhas = vertical ? largura : altura;  // independent lines
  const std::size_t passo = vertical ? largura : 1;
  const std::size_t salto = vertical ? 1 : largura;
  std::vector<float> saida(n);
  const double janela = 2.0 * k + 1;
  for (int l = 0; l < linhas; ++l) {
    float* p = dados.data() + l * salto;
    auto em = [&](int i) { return static_cast<double>(p[std::clamp(i, 0, n - 1) * passo]); };
    double soma = 0;
    for (int i = -k; i <= k; ++i) soma += em(i);
    for (int i = 0; i < n; ++i) {
      saida[i] = static_cast<float>(soma / janela);
      soma += em(i + k + 1) - em(i - k);
    }
    for (int i = 0; i < n; ++i) p[i * passo] = saida[i];
  }
}

float luminancia(const std::uint8_t* p) {
  return (0.2126f * p[0] + 0.7152f * p[1] + 0.0722f * p[2]) / 255.0f;
}

// Mean luminance of the area's box on the base: the level the shading is measured against.
double media_da_caixa(const Imagem& base, const Area& area) {
  const Caixa c = caixa_da_area(area, base.largura(), base.altura());
  const Retangulo r =
      recortar({c.x0, c.y0, c.x0 + c.largura, c.y0 + c.altura}, base.largura(), base.altura());
  if (r.vazio()) return LUZ_MINIMA;
  double soma = 0;
  for (int y = r.y0; y < r.y1; ++y) {
    const std::uint8_t* p = base.linha(y) + static_cast<std::size_t>(r.x0) * 4;
    for (int x = r.x0; x < r.x1; ++x, p += 4) soma += luminancia(p);
  }
  return soma / (static_cast<double>(r.x1 - r.x0) * (r.y1 - r.y0));
}

std::int16_t fixo(double v, double escala) {
  return static_cast<std::int16_t>(std::clamp(std::lround(v * escala), -32767L, 32767L));
}

// Where any artwork of the area can land: the box turned about its centre, widened by how far a
// design turned about its own centre (anywhere in the box) can stray from that.
Retangulo regiao_provavel(const Area& area, int largura_base, int altura_base, int alcance) {
  const Caixa c = caixa_da_area(area, largura_base, altura_base);
  const double t = area.angulo * std::numbers::pi / 180.0;
  const double cs = std::abs(std::cos(t)), sn = std::abs(std::sin(t));
  const double mw = c.largura / 2.0, mh = c.altura / 2.0;
  const double extra = 2 * std::abs(std::sin(t / 2)) * std::hypot(mw, mh);
  const double rx = mw * cs + mh * sn + extra, ry = mw * sn + mh * cs + extra;
  const double cx = c.x0 + mw, cy = c.y0 + mh;
  const double limite = 4.0 * lado_maior(largura_base, altura_base);
  auto inteiro = [&](double v) { return static_cast<int>(std::clamp(v, -limite, limite)); };
  return recortar(alargar({inteiro(std::floor(cx - rx)), inteiro(std::floor(cy - ry)),
                           inteiro(std::ceil(cx + rx)), inteiro(std::ceil(cy + ry))},
                          alcance + 2),
                  largura_base, altura_base);
}

}  // namespace

double realismo_de(const Area& area) {
  const double r = area.realismo;
  return std::isfinite(r) ? std::clamp(r, 0.0, 1.0) : 0.0;
}

int alcance_dobras(double realismo, int largura_base, int altura_base) {
  if (realismo <= 0) return 0;
  const double maximo =
      std::min(DESLOCA_MAX * lado_maior(largura_base, altura_base), DESLOCA_TETO_PX);
  // One more for the neighbour a fractional move blends in.
  return static_cast<int>(std::ceil(realismo * maximo)) + 1;
}

Retangulo regiao_de_colocado(int x, int y, int largura, int altura, int alcance, int largura_base,
                             int altura_base) {
  return recortar(alargar({x, y, x + largura, y + altura}, alcance), largura_base, altura_base);
}

CampoRealismo::CampoRealismo(const Imagem& base, const Area& area, Retangulo regiao)
    : regiao_(recortar(regiao, base.largura(), base.altura())) {
  const int W = base.largura(), H = base.altura();
  const double r = realismo_de(area);
  alcance_ = alcance_dobras(r, W, H);
  if (regiao_.vazio()) {
    regiao_ = {};
    return;
  }
  const int S = lado_maior(W, H);
  const int k = std::max(1, static_cast<int>(std::lround(RAIO_SUAVE * S)));
  // Read with the blur's whole reach (three boxes) and one more pixel for the slope around it, so a
  // pixel's value never depends on where this rectangle ends.
  const Retangulo e = recortar(alargar(regiao_, 3 * k + 1), W, H);
  const int ew = e.x1 - e.x0, eh = e.y1 - e.y0;
  std::vector<float> lum(static_cast<std::size_t>(ew) * eh);
  for (int y = 0; y < eh; ++y) {
    const std::uint8_t* p = base.linha(e.y0 + y) + static_cast<std::size_t>(e.x0) * 4;
    float* q = lum.data() + static_cast<std::size_t>(y) * ew;
    for (int x = 0; x < ew; ++x, p += 4) q[x] = luminancia(p);
  }
  std::vector<float> suave = lum;
  for (int passe = 0; passe < 3; ++passe) borrar(suave, ew, eh, k, false);
  for (int passe = 0; passe < 3; ++passe) borrar(suave, ew, eh, k, true);

  const double m = media_da_caixa(base, area);
  const double desloca = r * std::min(DESLOCA_MAX * S, DESLOCA_TETO_PX);
  const int rw = regiao_.x1 - regiao_.x0;
  coefs_.resize(static_cast<std::size_t>(rw) * (regiao_.y1 - regiao_.y0));
  Coef* c = coefs_.data();
  for (int y = regiao_.y0; y < regiao_.y1; ++y) {
    const int ly = y - e.y0;
    const float* s = suave.data() + static_cast<std::size_t>(ly) * ew;
    const float* cima = suave.data() + static_cast<std::size_t>(std::max(ly - 1, 0)) * ew;
    const float* baixo = suave.data() + static_cast<std::size_t>(std::min(ly + 1, eh - 1)) * ew;
    const float* l = lum.data() + static_cast<std::size_t>(ly) * ew;
    const double dist_y = (std::min(ly + 1, eh - 1) - std::max(ly - 1, 0));
    for (int x = regiao_.x0; x < regiao_.x1; ++x, ++c) {
      const int lx = x - e.x0;
      const int esq = std::max(lx - 1, 0), dir = std::min(lx + 1, ew - 1);
      const double d = s[lx] - m;
      double ganho = 1, acrescimo = 0;
      if (d < 0) {
        ganho = 1 + r * d / std::max(m, LUZ_MINIMA);
      } else {
        acrescimo = r * d;
        ganho = 1 - acrescimo;
      }
      acrescimo += r * TECIDO * (l[lx] - s[lx]);
      const double gx = dir > esq ? (s[dir] - s[esq]) / (dir - esq) : 0;
      const double gy = dist_y > 0 ? (baixo[lx] - cima[lx]) / dist_y : 0;
      const double inclinacao = std::hypot(gx, gy);
      double dx = 0, dy = 0;
      if (inclinacao > 0 && desloca > 0) {
        const double passo = desloca * std::min(1.0, inclinacao * S / INCLINACAO_CHEIA);
        dx = passo * gx / inclinacao;
        dy = passo * gy / inclinacao;
      }
      *c = {fixo(ganho, UM_GANHO), fixo(acrescimo, UM_GANHO), fixo(dx, UM_PIXEL),
            fixo(dy, UM_PIXEL)};
    }
  }
}

std::shared_ptr<const CampoRealismo> CamposRealismo::obter(const Imagem& base, int indice,
                                                           const Area& area,
                                                           const Retangulo& precisa) {
  std::lock_guard trava(mutex_);
  auto& campo = campos_[indice];
  if (campo && campo->cobre(precisa)) return campo;
  // Grown to hold the old one too, so the designs of a base share one field; the first covers
  // wherever any design of the area is likely to land, so growing is rare.
  const Retangulo antes =
      campo ? campo->regiao()
            : regiao_provavel(area, base.largura(), base.altura(),
                              alcance_dobras(realismo_de(area), base.largura(), base.altura()));
  campo = std::make_shared<const CampoRealismo>(base, area, uniao(antes, precisa));
  return campo;
}

}  // namespace engine
