// The realism field: the photo's luminance under an area, smoothed, turned into how much each pixel
// of ink is shaded, lit, textured and moved.
#include "engine/colocacao/realismo.h"

#include <algorithm>
#include <cmath>

#include "engine/geometria_area.h"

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

// Luminance in 1/256 of a level (0 to 255 * 256): integer weights that sum to 256, so a grey
// pixel's luminance is its level exactly and a flat photo stays exactly flat through the blur.
constexpr int UM_NIVEL = 256;
constexpr double LUM_MAX = 255.0 * UM_NIVEL;
inline std::int32_t luminancia(const std::uint8_t* p) {
  return 54 * p[0] + 183 * p[1] + 19 * p[2];
}

// Rounded division of a box's sum by its width, by multiplying with a reciprocal rounded up: exact
// while sum x width stays under 2^32, which the cap on the radius keeps (65280 x 201 x 201).
constexpr int RAIO_MAX = 100;
struct Divisor {
  explicit Divisor(std::uint32_t d)
      : metade(d / 2), inverso(((std::uint64_t{1} << 32) + d - 1) / d) {}
  std::int32_t operator()(std::int32_t soma) const {
    return static_cast<std::int32_t>(((static_cast<std::uint64_t>(soma) + metade) * inverso) >> 32);
  }
  std::uint32_t metade;
  std::uint64_t inverso;
};

// One box blur of radius k along a line of n samples, edges repeated, rounded to the nearest.
void caixa_na_linha(const std::int32_t* in, std::int32_t* out, int n, int k) {
  const Divisor media(2 * k + 1);
  std::int32_t soma = 0;
  for (int i = -k; i <= k; ++i) soma += in[std::clamp(i, 0, n - 1)];
  // Edges repeated only where the window reaches past them; the middle runs without clamping.
  const int meio_ini = std::min(k, n), meio_fim = std::max(meio_ini, n - k - 1);
  int i = 0;
  for (; i < meio_ini; ++i) {
    out[i] = media(soma);
    soma += in[std::min(i + k + 1, n - 1)] - in[std::max(i - k, 0)];
  }
  for (; i < meio_fim; ++i) {
    out[i] = media(soma);
    soma += in[i + k + 1] - in[i - k];
  }
  for (; i < n; ++i) {
    out[i] = media(soma);
    soma += in[std::min(i + k + 1, n - 1)] - in[std::max(i - k, 0)];
  }
}

// The same down the columns of largura x altura samples, row by row so memory is read in order.
void caixa_nas_colunas(const std::int32_t* in, std::int32_t* out, int largura, int altura, int k,
                       std::vector<std::int32_t>& somas) {
  const Divisor media(2 * k + 1);
  auto linha = [&](int y) {
    return in + static_cast<std::size_t>(std::clamp(y, 0, altura - 1)) * largura;
  };
  somas.assign(largura, 0);
  for (int j = -k; j <= k; ++j) {
    const std::int32_t* l = linha(j);
    for (int x = 0; x < largura; ++x) somas[x] += l[x];
  }
  for (int y = 0; y < altura; ++y) {
    std::int32_t* o = out + static_cast<std::size_t>(y) * largura;
    const std::int32_t* entra = linha(y + k + 1);
    const std::int32_t* sai = linha(y - k);
    for (int x = 0; x < largura; ++x) {
      o[x] = media(somas[x]);
      somas[x] += entra[x] - sai[x];
    }
  }
}

// Mean luminance (0..1) of the area's box on the base: the level the shading is measured against.
double media_da_caixa(const Imagem& base, const Area& area) {
  const Caixa c = caixa_da_area(area, base.largura(), base.altura());
  const Retangulo r =
      recortar({c.x0, c.y0, c.x0 + c.largura, c.y0 + c.altura}, base.largura(), base.altura());
  if (r.vazio()) return LUZ_MINIMA;
  std::int64_t soma = 0;
  for (int y = r.y0; y < r.y1; ++y) {
    const std::uint8_t* p = base.linha(y) + static_cast<std::size_t>(r.x0) * 4;
    for (int x = r.x0; x < r.x1; ++x, p += 4) soma += luminancia(p);
  }
  return soma / (static_cast<double>(r.x1 - r.x0) * (r.y1 - r.y0) * LUM_MAX);
}

// Half away from zero: the same on every machine, and inline where the library call is not.
std::int16_t fixo(float v, float escala) {
  const float x = std::clamp(v * escala, -32767.0f, 32767.0f);
  return static_cast<std::int16_t>(x < 0 ? x - 0.5f : x + 0.5f);
}

// Where any artwork of the area can land: the box turned about its centre, widened by how far a
// design turned about its own centre can stray from that. Designs are centred across the box, and
// down it too unless anchored at the top, where the centre can be up to half the box higher.
Retangulo regiao_provavel(const Area& area, int largura_base, int altura_base, int alcance) {
  const Caixa c = caixa_da_area(area, largura_base, altura_base);
  const double t = radianos(area.angulo);
  const double cs = std::abs(std::cos(t)), sn = std::abs(std::sin(t));
  const double mw = c.largura / 2.0, mh = c.altura / 2.0;
  const double extra = area.ancora == Ancora::topo ? 2 * std::abs(std::sin(t / 2)) * mh : 0;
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
    : CampoRealismo(base, area, regiao, so_preparar) {
  for (int f = 0; f < faixas(); ++f) calcular_faixa(base, f);
}

CampoRealismo::CampoRealismo(const Imagem& base, const Area& area, Retangulo regiao, SoPreparar)
    : regiao_(recortar(regiao, base.largura(), base.altura())) {
  const int W = base.largura(), H = base.altura();
  realismo_ = realismo_de(area);
  alcance_ = alcance_dobras(realismo_, W, H);
  if (regiao_.vazio()) {
    regiao_ = {};
    return;
  }
  media_ = media_da_caixa(base, area);
  const int S = lado_maior(W, H);
  raio_ = std::clamp(static_cast<int>(std::lround(RAIO_SUAVE * S)), 1, RAIO_MAX);
  const int linhas = regiao_.y1 - regiao_.y0;
  faixas_ = std::clamp(linhas / LINHAS_POR_FAIXA, 1, MAX_FAIXAS);
  // Not cleared: every band writes all of its rows, on the thread that computes it.
  coefs_.reset(new Coef[static_cast<std::size_t>(regiao_.x1 - regiao_.x0) * linhas]);
}

void CampoRealismo::calcular_faixa(const Imagem& base, int faixa) {
  const int W = base.largura(), H = base.altura();
  const int S = lado_maior(W, H);
  const int k = raio_;
  const double r = realismo_;
  const int linhas = regiao_.y1 - regiao_.y0;
  const int y_ini =
      regiao_.y0 + static_cast<int>(static_cast<std::int64_t>(linhas) * faixa / faixas_);
  const int y_fim =
      regiao_.y0 + static_cast<int>(static_cast<std::int64_t>(linhas) * (faixa + 1) / faixas_);
  // Read with the blur's whole reach (three boxes) and one more pixel for the slope around it, so a
  // pixel's value never depends on where this band or rectangle ends.
  const Retangulo e = recortar(alargar({regiao_.x0, y_ini, regiao_.x1, y_fim}, 3 * k + 1), W, H);
  const int ew = e.x1 - e.x0, eh = e.y1 - e.y0;
  std::vector<std::int32_t> a(static_cast<std::size_t>(ew) * eh), b(a.size()), somas;
  for (int y = 0; y < eh; ++y) {
    const std::uint8_t* p = base.linha(e.y0 + y) + static_cast<std::size_t>(e.x0) * 4;
    std::int32_t* q = a.data() + static_cast<std::size_t>(y) * ew;
    for (int x = 0; x < ew; ++x, p += 4) q[x] = luminancia(p);
  }
  for (int passe = 0; passe < 3; ++passe) {
    for (int y = 0; y < eh; ++y) {
      caixa_na_linha(a.data() + static_cast<std::size_t>(y) * ew,
                     b.data() + static_cast<std::size_t>(y) * ew, ew, k);
    }
    a.swap(b);
  }
  for (int passe = 0; passe < 3; ++passe) {
    caixa_nas_colunas(a.data(), b.data(), ew, eh, k, somas);
    a.swap(b);
  }
  const std::vector<std::int32_t>& suave = a;

  // Single precision from here: plenty for coefficients kept in 1/4096 and 1/256, and twice as
  // fast. Every factor is worked out once; the loop only multiplies.
  const double m = media_;
  const float media = static_cast<float>(m * LUM_MAX);
  const float sombra = static_cast<float>(r / std::max(m, LUZ_MINIMA) / LUM_MAX);
  const float luz = static_cast<float>(r / LUM_MAX);
  const float tecido = static_cast<float>(r * TECIDO / LUM_MAX);
  const float desloca = static_cast<float>(r * std::min(DESLOCA_MAX * S, DESLOCA_TETO_PX));
  // The slope (in luminance units a pixel) that gives the whole move.
  const float por_cheia = static_cast<float>(S / (INCLINACAO_CHEIA * LUM_MAX));
  Coef* c = coefs_.get() + static_cast<std::size_t>(y_ini - regiao_.y0) * (regiao_.x1 - regiao_.x0);
  auto linha = [&](int l) { return suave.data() + static_cast<std::size_t>(l) * ew; };
  for (int y = y_ini; y < y_fim; ++y) {
    const int ly = y - e.y0;
    const std::int32_t* s = linha(ly);
    const std::int32_t* cima = linha(std::max(ly - 1, 0));
    const std::int32_t* baixo = linha(std::min(ly + 1, eh - 1));
    // Central differences, one-sided on the photo's edge.
    const int passos_y = std::min(ly + 1, eh - 1) - std::max(ly - 1, 0);
    const float por_passo_y = passos_y > 0 ? 1.0f / passos_y : 0.0f;
    const std::uint8_t* p = base.linha(y) + static_cast<std::size_t>(regiao_.x0) * 4;
    for (int x = regiao_.x0; x < regiao_.x1; ++x, ++c, p += 4) {
      const int lx = x - e.x0;
      const int esq = std::max(lx - 1, 0), dir = std::min(lx + 1, ew - 1);
      const float sv = static_cast<float>(s[lx]);
      const float d = sv - media;
      float ganho = 1, acrescimo = 0;
      if (d < 0) {
        ganho = 1 + d * sombra;
      } else {
        acrescimo = d * luz;
        ganho = 1 - acrescimo;
      }
      acrescimo += (static_cast<float>(luminancia(p)) - sv) * tecido;
      const float gx = dir - esq == 2 ? 0.5f * static_cast<float>(s[dir] - s[esq])
                                      : static_cast<float>(s[dir] - s[esq]);
      const float gy = static_cast<float>(baixo[lx] - cima[lx]) * por_passo_y;
      const float g2 = gx * gx + gy * gy;
      float dx = 0, dy = 0;
      if (g2 > 0) {
        const float inclinacao = std::sqrt(g2);
        const float passo = desloca * std::min(1.0f, inclinacao * por_cheia) / inclinacao;
        dx = passo * gx;
        dy = passo * gy;
      }
      *c = {fixo(ganho, UM_GANHO), fixo(acrescimo, UM_GANHO), fixo(dx, UM_PIXEL),
            fixo(dy, UM_PIXEL)};
    }
  }
}

std::shared_ptr<const CampoRealismo> CamposRealismo::obter(const Imagem& base, int indice,
                                                           const Area& area,
                                                           const Retangulo& pedido) {
  // Clipped like every field, so the one made below always covers it.
  const Retangulo precisa = recortar(pedido, base.largura(), base.altura());
  std::unique_lock trava(mutex_);
  Obra& obra = obras_[indice];
  for (;;) {
    const bool usavel = obra.pronta() && !obra.falhou;
    if (usavel && obra.campo->cobre(precisa)) return obra.campo;
    if (!obra.campo || obra.pronta()) {
      // Grown to hold the old one too, so the designs of a base share one field; the first covers
      // wherever any design of the area is likely to land, so growing is rare.
      const Retangulo antes =
          usavel
              ? obra.campo->regiao()
              : regiao_provavel(area, base.largura(), base.altura(),
                                alcance_dobras(realismo_de(area), base.largura(), base.altura()));
      obra = Obra{std::make_shared<CampoRealismo>(base, area, uniao(antes, precisa),
                                                  CampoRealismo::so_preparar)};
    }
    // Being made: take the bands nobody has taken yet, then wait for the others' bands.
    const auto campo = obra.campo;
    while (obra.proxima < campo->faixas()) {
      const int faixa = obra.proxima++;
      trava.unlock();
      std::exception_ptr erro;
      try {
        campo->calcular_faixa(base, faixa);
      } catch (...) {
        erro = std::current_exception();
      }
      trava.lock();
      ++obra.prontas;  // still this field's: a field is replaced only once all its bands are in
      obra.falhou = obra.falhou || erro;
      if (obra.pronta()) pronto_.notify_all();
      if (erro) std::rethrow_exception(erro);
    }
    pronto_.wait(trava, [&] { return obra.pronta(); });
  }
}

}  // namespace engine
