// The placed image: its visible runs kept premultiplied, and blended into a base row by row;
// where an artwork of a given size lands for an area.
#include "engine/colocacao/colocado.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <numbers>
#include <stdexcept>
#include <string>

#include "engine/colocacao/vetores.h"

namespace engine {

namespace {

// Half to even, as the placement rules ask (nearbyint follows the default rounding mode).
int arredondar(double v) {
  if (!std::isfinite(v) || std::abs(v) > 1e9)
    throw plataforma::ErroFalha(plataforma::TipoFalha::medida_fora_do_alcance);
  return static_cast<int>(std::nearbyint(v));
}

int dividir_para_baixo(int a, int b) {
  int q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

// Exact rounding of v / 255 for v in 0..255*255.
inline unsigned div255(unsigned v) {
  return (v + 128 + ((v + 128) >> 8)) >> 8;
}

// Source-over of one premultiplied pixel `s` onto the straight-colour pixel `d`.
inline void misturar(std::uint8_t* d, const std::uint8_t* s) {
  const unsigned sa = s[3];
  if (sa == 255) {
    std::memcpy(d, s, 4);
    return;
  }
  if (sa == 0) return;
  const unsigned da = d[3];
  if (da == 255) {
    // Premultiplied source over an opaque base.
    for (int k = 0; k < 3; ++k) d[k] = static_cast<std::uint8_t>(s[k] + div255(d[k] * (255 - sa)));
    return;
  }
  // A see-through base: the general form of source-over, back to straight colour.
  const double fb = da / 255.0 * (255 - sa) / 255.0;
  const double oa = sa / 255.0 + fb;
  for (int k = 0; k < 3; ++k) {
    d[k] = static_cast<std::uint8_t>(std::lround(std::min(255.0, (s[k] + d[k] * fb) / oa)));
  }
  d[3] = static_cast<std::uint8_t>(std::lround(oa * 255.0));
}

// misturar over a row of n pixels. Over an opaque base the blend's one formula also gives what the
// opaque and the transparent source pixels get (a premultiplied pixel's colour is at most its
// alpha), so four pixels go at a time without a branch each; a see-through base pixel among them
// takes the general form.
void misturar_linha(std::uint8_t* d, const std::uint8_t* s, int n) {
  using vetores::v16hu;
  using vetores::v16qu;
  int i = 0;
  for (; i + 4 <= n; i += 4, d += 16, s += 16) {
    v16qu base, fonte;
    std::memcpy(&base, d, 16);
    if ((base[3] & base[7] & base[11] & base[15]) != 255) {
      for (int k = 0; k < 16; k += 4) misturar(d + k, s + k);
      continue;
    }
    std::memcpy(&fonte, s, 16);
    const v16hu b = __builtin_convertvector(base, v16hu);
    const v16hu f = __builtin_convertvector(fonte, v16hu);
    const v16hu alfa =
        __builtin_shufflevector(f, f, 3, 3, 3, 3, 7, 7, 7, 7, 11, 11, 11, 11, 15, 15, 15, 15);
    // div255 of b x (255 - alfa), at most 255 x 255 + 128 + 254: within 16 bits.
    v16hu t = b * (255 - alfa) + 128;
    t = (t + (t >> 8)) >> 8;
    const v16qu saida = __builtin_convertvector(f + t, v16qu);
    std::memcpy(d, &saida, 16);
  }
  for (; i < n; ++i, d += 4, s += 4) misturar(d, s);
}

}  // namespace

std::pair<int, int> Geometria::canto(int rw, int rh) const {
  return {arredondar(cxc - rw / 2.0), arredondar(cyc - rh / 2.0)};
}

Geometria geometria_colocacao(int aw, int ah, const Area& area, int largura_base, int altura_base) {
  const Caixa caixa = caixa_da_area(area, largura_base, altura_base);
  double esc = caixa.largura * area.larg / aw;
  if (ah * esc > caixa.altura) esc = static_cast<double>(caixa.altura) / ah;
  const int nw = std::max(1, arredondar(aw * esc));
  const int nh = std::max(1, arredondar(ah * esc));
  const int x_un = caixa.x0 + dividir_para_baixo(caixa.largura - nw, 2);
  const int y_un =
      area.ancora == Ancora::topo ? caixa.y0 : caixa.y0 + dividir_para_baixo(caixa.altura - nh, 2);
  return {nw, nh, x_un + nw / 2.0, y_un + nh / 2.0};
}

Colocado::Colocado(const Imagem& img, int x, int y)
    : Colocado(img, x, y, img.largura(), img.altura(), 0, 0) {}

Colocado::Colocado(const Imagem& parte, int x, int y, int largura, int altura, int dx, int dy)
    : x_(x), y_(y), largura_(largura), altura_(altura), primeira_linha_(dy) {
  auto linha = [&](int r) { return Faixa{parte.linha(r), 0, parte.largura()}; };
  std::size_t total = 0;
  for (int r = 0; r < parte.altura(); ++r) {
    const auto [ini, fim] = visiveis(linha(r));
    total += static_cast<std::size_t>(fim - ini) * 4;
  }
  guardar_trechos(parte.altura(), dx, linha, total);
}

Colocado::Colocado(int x, int y, int largura, int altura, int primeira, int linhas,
                   const std::function<Faixa(int)>& linha, std::size_t reserva)
    : x_(x), y_(y), largura_(largura), altura_(altura), primeira_linha_(primeira) {
  guardar_trechos(linhas, 0, linha, reserva);
}

Colocado::Colocado(const vips::VImage& posta, int x, int y, const ColunasDoGiro& colunas)
    : x_(x), y_(y), largura_(posta.width()), altura_(posta.height()) {
  // Bands of rows computed on this thread: the batch already keeps every core busy with one image
  // each, and the region's buffer is reused from band to band. Only the columns that can hold a
  // visible pixel are computed; the corners of the turned canvas and the design's margins are
  // known to be transparent.
  constexpr int FAIXA = 64;
  auto colunas_da_faixa = [&](int y0) {
    auto [x0, x1] = colunas.colunas(y0, std::min(y0 + FAIXA, altura_));
    x0 = std::clamp(x0, 0, largura_);
    return std::pair{x0, std::clamp(x1, x0, largura_)};
  };
  // What the runs can take at most: reserved up front so that they are never moved while growing.
  std::size_t reserva = 0;
  int mais_larga = 0;
  for (int y0 = 0; y0 < altura_; y0 += FAIXA) {
    const auto [x0, x1] = colunas_da_faixa(y0);
    reserva += static_cast<std::size_t>(x1 - x0) * 4 * std::min(FAIXA, altura_ - y0);
    mais_larga = std::max(mais_larga, x1 - x0);
  }
  try {
    const vips::VRegion regiao = vips::VRegion::new_from_image(posta);
    Faixa faixa{};
    guardar_trechos(
        altura_, 0,
        [&](int r) {
          if (r % FAIXA == 0) {
            const auto [x0, x1] = colunas_da_faixa(r);
            faixa = {nullptr, x0, x1};
            // The first band is asked for as wide as the widest: the library then keeps the same
            // buffers for every band instead of allocating (and clearing) larger ones as they
            // widen.
            const int largura = r == 0 ? mais_larga : x1 - x0;
            const int inicio = std::clamp(x0, 0, largura_ - largura);
            if (x0 < x1) regiao.prepare(inicio, r, largura, std::min(FAIXA, altura_ - r));
          }
          if (faixa.inicio < faixa.fim) {
            faixa.pixels = static_cast<const std::uint8_t*>(
                VIPS_REGION_ADDR(regiao.get_region(), faixa.inicio, r));
          }
          return faixa;
        },
        reserva);
  } catch (const vips::VError& e) {
    vips_error_clear();
    throw ErroImagem(plataforma::TipoFalha::colocada_ilegivel, "", e.what());
  }
}

std::pair<int, int> Colocado::visiveis(const Faixa& f) {
  int inicio = f.inicio;
  int fim = f.fim;
  const std::uint8_t* p = f.pixels;
  while (inicio < fim && p[(inicio - f.inicio) * 4 + 3] == 0) ++inicio;
  while (fim > inicio && p[(fim - 1 - f.inicio) * 4 + 3] == 0) --fim;
  return {inicio, fim};
}

void Colocado::guardar_trechos(int linhas, int dx, const std::function<Faixa(int)>& linha,
                               std::size_t reserva) {
  trechos_.reserve(linhas);
  dados_.reserve(reserva);
  for (int r = 0; r < linhas; ++r) {
    const Faixa f = linha(r);
    const auto [inicio, fim] = visiveis(f);
    trechos_.push_back({dx + inicio, dx + fim, dados_.size()});
    if (inicio == fim) continue;
    const std::uint8_t* de = f.pixels + static_cast<std::size_t>(inicio - f.inicio) * 4;
    const std::size_t ini_dados = dados_.size();
    dados_.insert(dados_.end(), de, de + static_cast<std::size_t>(fim - inicio) * 4);
    if (f.limitada) continue;
    // Lanczos and bicubic overshoot each channel on its own, so a colour can come out above its
    // alpha. Premultiplied colour above alpha means more than full intensity: blending would carry
    // past 255 and wrap round to dark specks along sharp edges. Clamping is what unpremultiplying
    // and saturating would give.
    for (std::size_t i = ini_dados; i < dados_.size(); i += 4) {
      std::uint8_t* q = dados_.data() + i;
      for (int k = 0; k < 3; ++k) q[k] = std::min(q[k], q[3]);
    }
  }
}

bool Colocado::aparece_em(int largura_base, int altura_base) const {
  for (std::size_t i = 0; i < trechos_.size(); ++i) {
    const int y = y_ + primeira_linha_ + static_cast<int>(i);
    if (y < 0 || y >= altura_base) continue;
    const Trecho& t = trechos_[i];
    if (t.inicio < t.fim && x_ + t.fim > 0 && x_ + t.inicio < largura_base) return true;
  }
  return false;
}

const Colocado::Trecho* Colocado::trecho(int r) const {
  const int i = r - primeira_linha_;
  if (i < 0 || i >= static_cast<int>(trechos_.size())) return nullptr;
  return &trechos_[i];
}

std::array<std::uint8_t, 4> Colocado::pixel(int px, int py) const {
  if (py < 0 || py >= altura_) throw std::out_of_range("row outside the placed image");
  const Trecho* t = trecho(py);
  if (!t || px < t->inicio || px >= t->fim) return {0, 0, 0, 0};
  const std::uint8_t* p = dados_.data() + t->deslocamento + (px - t->inicio) * 4;
  return {p[0], p[1], p[2], p[3]};
}

void Colocado::compor_linha(std::uint8_t* linha, int y, int largura_base) const {
  const Trecho* linha_posta = trecho(y - y_);
  if (!linha_posta) return;
  const Trecho& t = *linha_posta;
  const int x_ini = std::max(x_ + t.inicio, 0);
  const int x_fim = std::min(x_ + t.fim, largura_base);
  if (x_ini >= x_fim) return;
  // Pointers only ever inside the run: a run left of the base's edge must not be addressed from
  // before its start.
  const std::uint8_t* s =
      dados_.data() + t.deslocamento + static_cast<std::size_t>(x_ini - x_ - t.inicio) * 4;
  misturar_linha(linha + static_cast<std::size_t>(x_ini) * 4, s, x_fim - x_ini);
}

void Colocado::compor_linha(std::uint8_t* linha, int y, int largura_base,
                            const CampoRealismo& campo) const {
  const Retangulo& reg = campo.regiao();
  if (y < reg.y0 || y >= reg.y1) return;
  const int alcance = campo.alcance();
  // The columns moved ink can reach on this row: the runs of the rows within reach, widened by it.
  int ini = std::numeric_limits<int>::max();
  int fim = std::numeric_limits<int>::min();
  for (int r = y - y_ - alcance; r <= y - y_ + alcance; ++r) {
    const Trecho* t = trecho(r);
    if (!t || t->inicio >= t->fim) continue;
    ini = std::min(ini, t->inicio);
    fim = std::max(fim, t->fim);
  }
  if (ini >= fim) return;
  const int x_ini = std::max({x_ + ini - alcance, reg.x0, 0});
  const int x_fim = std::min({x_ + fim + alcance, reg.x1, largura_base});
  static constexpr std::uint8_t TRANSPARENTE[4] = {};
  auto em = [this](const Trecho* t, int px) -> const std::uint8_t* {
    if (!t || px < t->inicio || px >= t->fim) return TRANSPARENTE;
    return dados_.data() + t->deslocamento + static_cast<std::size_t>(px - t->inicio) * 4;
  };
  // The two rows a pixel blends from change only where the fold's move crosses a whole pixel.
  int linha_lida = std::numeric_limits<int>::min();
  const Trecho* de_cima = nullptr;
  const Trecho* de_baixo = nullptr;
  int dentro_ini = 0, dentro_fim = 0;  // columns whose pixel and right neighbour both rows hold
  const CampoRealismo::Coef* c = campo.linha(y) + (x_ini - reg.x0);
  for (int x = x_ini; x < x_fim; ++x, ++c) {
    // Bilinear in 1/256 pixel on premultiplied colour; a whole-pixel move reads the pixel as is.
    const int sx = (x - x_) * CampoRealismo::UM_PIXEL - c->dx;
    const int sy = (y - y_) * CampoRealismo::UM_PIXEL - c->dy;
    const int ix = sx >> 8, iy = sy >> 8;
    const unsigned fx = sx & 255, fy = sy & 255;
    if (iy != linha_lida) {
      linha_lida = iy;
      de_cima = trecho(iy);
      de_baixo = trecho(iy + 1);
      dentro_ini = dentro_fim = 0;
      if (de_cima && de_baixo) {
        dentro_ini = std::max(de_cima->inicio, de_baixo->inicio);
        dentro_fim = std::min(de_cima->fim, de_baixo->fim) - 1;
      }
    }
    const std::uint8_t *p00, *p10, *p01, *p11;
    if (ix >= dentro_ini && ix < dentro_fim) {
      // Inside both rows' runs, as nearly every pixel is: no edge to check.
      p00 = dados_.data() + de_cima->deslocamento +
            static_cast<std::size_t>(ix - de_cima->inicio) * 4;
      p10 = p00 + 4;
      p01 = dados_.data() + de_baixo->deslocamento +
            static_cast<std::size_t>(ix - de_baixo->inicio) * 4;
      p11 = p01 + 4;
    } else {
      p00 = em(de_cima, ix);
      p10 = em(de_cima, ix + 1);
      p01 = em(de_baixo, ix);
      p11 = em(de_baixo, ix + 1);
      if ((p00[3] | p10[3] | p01[3] | p11[3]) == 0) continue;
    }
    const unsigned w00 = (256 - fx) * (256 - fy), w10 = fx * (256 - fy);
    const unsigned w01 = (256 - fx) * fy, w11 = fx * fy;
    std::uint8_t s[4];
    for (int k = 0; k < 4; ++k) {
      s[k] = static_cast<std::uint8_t>(
          (p00[k] * w00 + p10[k] * w10 + p01[k] * w01 + p11[k] * w11 + 32768) >> 16);
    }
    const int sa = s[3];
    if (sa == 0) continue;
    std::uint8_t* d = linha + static_cast<std::size_t>(x) * 4;
    for (int k = 0; k < 3; ++k) {
      const int v = (s[k] * c->ganho + sa * c->acrescimo + CampoRealismo::UM_GANHO / 2) >> 12;
      s[k] = static_cast<std::uint8_t>(std::clamp(v, 0, sa));
    }
    if (d[3] != 255) {
      misturar(d, s);
      continue;
    }
    // Over an opaque photo, as nearly every base is: one formula for every alpha, no branches.
    for (int k = 0; k < 3; ++k) {
      d[k] = static_cast<std::uint8_t>(s[k] + div255(d[k] * static_cast<unsigned>(255 - sa)));
    }
  }
}

std::pair<int, int> Colocado::colunas(int y0, int y1) const {
  int ini = std::numeric_limits<int>::max();
  int fim = std::numeric_limits<int>::min();
  const int r0 = std::max(y0 - y_, primeira_linha_);
  const int r1 = std::min(y1 - y_, primeira_linha_ + static_cast<int>(trechos_.size()));
  for (int r = r0; r < r1; ++r) {
    const Trecho& t = trechos_[static_cast<std::size_t>(r - primeira_linha_)];
    if (t.inicio >= t.fim) continue;
    ini = std::min(ini, t.inicio);
    fim = std::max(fim, t.fim);
  }
  if (ini >= fim) return {0, 0};
  return {x_ + ini, x_ + fim};
}

std::pair<int, int> Colocado::linhas(int altura_base, const CampoRealismo* campo) const {
  const int alcance = campo ? campo->alcance() : 0;
  int y0 = std::max(y_ - alcance, 0);
  int y1 = std::min(y_ + altura_ + alcance, altura_base);
  if (campo) {
    y0 = std::max(y0, campo->regiao().y0);
    y1 = std::min(y1, campo->regiao().y1);
  }
  return {y0, std::max(y0, y1)};
}

}  // namespace engine
