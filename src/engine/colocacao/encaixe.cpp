// Fitting an image into an area: scale, turn, position, and source-over onto the base row by row.
#include "engine/colocacao/encaixe.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <numbers>
#include <stdexcept>
#include <string>

#include "engine/colocacao/colocacao_cantos.h"
#include "engine/colocacao/colocacao_direta.h"
#include "engine/colocacao/mapa_cantos.h"
#include "engine/colocacao/vetores.h"

namespace engine {
Colocado colocar(const vips::VImage& arte, const Area& area, int largura_base, int altura_base) {
  if (em_perspectiva(area)) return colocar_em_perspectiva(arte, area, largura_base, altura_base);
  const double angulo = area.angulo;
  const vips::VImage rgba = para_rgba(arte);
  const int aw = rgba.width();
  const int ah = rgba.height();
  const Geometria g = geometria_colocacao(aw, ah, area, largura_base, altura_base);
  const int nw = g.nw, nh = g.nh;
  if (static_cast<std::int64_t>(nw) * nh > 2 * GUARDA_PIXELS) {
    throw plataforma::ErroFalha(plataforma::TipoFalha::area_grande_demais);
  }

  // Colour premultiplied by alpha keeps the colour of transparent pixels out of the visible edge.
  // Held in memory: its non-zero part tells where the placement can give anything visible.
  thread_local Rascunho rascunho_fonte;
  struct Aparar {
    ~Aparar() { rascunho_fonte.aparar(); }
  } aparar;
  rascunho_fonte.materializar(rgba, inteira(rgba));
  premultiplicar(rascunho_fonte.pixels(), static_cast<std::size_t>(aw) * ah);
  const TelaDoGiro tela = tela_do_giro(nw, nh, angulo);
  const int rw = tela.largura, rh = tela.altura;
  const auto [px, py] = g.canto(rw, rh);
  // A placement larger than the base (an area reaching far beyond the photo) is made only where it
  // lands on the base: memory and time follow the base's size.
  Retangulo recorte{0, 0, rw, rh};
  if (static_cast<std::int64_t>(nw) * nh > static_cast<std::int64_t>(largura_base) * altura_base) {
    recorte = {-px, -py, largura_base - px, altura_base - py};
  }
  // Drawn at its placed size and not turned (a text area's words): the resize and turn would give
  // back the same pixels, so they are kept as they are.
  if (nw == aw && nh == ah && rw == nw && rh == nh && std::fmod(angulo, 360.0) == 0.0 &&
      recorte.x0 == 0 && recorte.y0 == 0 && recorte.x1 == rw && recorte.y1 == rh) {
    const std::uint8_t* pixels = rascunho_fonte.pixels();
    const std::size_t passo = static_cast<std::size_t>(aw) * 4;
    // Only the visible runs are kept: room for those alone.
    std::size_t reserva = 0;
    for (int y = 0; y < ah; ++y) {
      const std::uint8_t* l = pixels + y * passo;
      int a = 0, b = aw;
      while (a < b && l[a * 4 + 3] == 0) ++a;
      while (b > a && l[(b - 1) * 4 + 3] == 0) --b;
      reserva += static_cast<std::size_t>(b - a) * 4;
    }
    return Colocado(
        px, py, aw, ah, 0, ah,
        [&](int i) {
          return Colocado::Faixa{pixels + i * passo, 0, aw, true};
        },
        reserva);
  }
  PedidoColocacao pedido;
  pedido.fonte = rascunho_fonte.pixels();
  pedido.largura = aw;
  pedido.altura = ah;
  pedido.nao_nula = caixa_nao_nula(rascunho_fonte.pixels(), aw, ah);
  pedido.nw = nw;
  pedido.nh = nh;
  pedido.angulo = angulo;
  pedido.tela = tela;
  pedido.x = px;
  pedido.y = py;
  pedido.recorte = recorte;
  return colocar_em_uma_passada(pedido);
}

Retangulo regiao_do_campo(const Colocado& c, const Area& area, int largura_base, int altura_base) {
  return regiao_de_colocado(c.x(), c.y(), c.largura(), c.altura(),
                            alcance_dobras(realismo_de(area), largura_base, altura_base),
                            largura_base, altura_base);
}

void compor_colocado(Imagem& destino, const Colocado& c, const Area& area, const Imagem& foto) {
  const int w = destino.largura(), h = destino.altura();
  if (realismo_de(area) <= 0) {
    const auto [y_ini, y_fim] = c.linhas(h);
    for (int y = y_ini; y < y_fim; ++y) c.compor_linha(destino.linha(y), y, w);
    return;
  }
  const CampoRealismo campo(foto, area, regiao_do_campo(c, area, w, h));
  const auto [y_ini, y_fim] = c.linhas(h, &campo);
  for (int y = y_ini; y < y_fim; ++y) c.compor_linha(destino.linha(y), y, w, campo);
}

void encaixar(Imagem& base, const vips::VImage& arte, const Area& area) {
  compor_colocado(base, colocar(arte, area, base.largura(), base.altura()), area, base);
}

void encaixar(Imagem& base, const Imagem& arte, const Area& area) {
  encaixar(base, arte.como_vips(), area);
}

}  // namespace engine
