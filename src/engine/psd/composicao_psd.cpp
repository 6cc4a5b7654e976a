// Compositing in float with straight alpha. A layer is drawn over its box only (a colour fill
// over the canvas); a group or a clipping set is drawn on a canvas of its own, then mixed.
#include "engine/psd/composicao_psd.h"

#include <algorithm>
#include <cmath>

#include "engine/psd/mistura_psd.h"

namespace engine::psd {

namespace {

// How a source is laid over the canvas: over everything, or only where the canvas already has
// pixels, keeping its alpha (a layer clipped to the one under it).
enum class Forma { sobre, dentro };

float mascara_em(const Camada& c, int x, int y) {
  if (!c.mascara || c.mascara->desativada) return 1;
  const Mascara& m = *c.mascara;
  if (x >= m.caixa.x0 && x < m.caixa.x1 && y >= m.caixa.y0 && y < m.caixa.y1 && !m.pixels.vazio())
    return m.pixels.valor(x - m.caixa.x0, y - m.caixa.y0);
  return m.cor_padrao / 255.0f;
}

// Mixes a source colour `s` of alpha `as` into the canvas pixel `p` by mode `modo`.
void misturar_pixel(float* p, Rgb s, float as, ModoMistura modo, Forma forma) {
  if (as <= 0) return;
  const float ab = p[3];
  const Rgb b{p[0], p[1], p[2]};
  Rgb mix = s;
  if (modo != ModoMistura::normal && modo != ModoMistura::nao_aceito && ab > 0)
    mix = misturar(modo, b, s);
  // Where the canvas is transparent the source shows as it is; where opaque, as mixed.
  const Rgb f{(1 - ab) * s.r + ab * mix.r, (1 - ab) * s.g + ab * mix.g,
              (1 - ab) * s.b + ab * mix.b};
  if (forma == Forma::dentro) {
    if (ab <= 0) return;
    p[0] = as * f.r + (1 - as) * b.r;
    p[1] = as * f.g + (1 - as) * b.g;
    p[2] = as * f.b + (1 - as) * b.b;
    return;
  }
  const float ao = as + ab * (1 - as);
  p[0] = (as * f.r + (1 - as) * ab * b.r) / ao;
  p[1] = (as * f.g + (1 - as) * ab * b.g) / ao;
  p[2] = (as * f.b + (1 - as) * ab * b.b) / ao;
  p[3] = ao;
}

ImagemComposta tela_vazia(int x0, int y0, int largura, int altura) {
  ImagemComposta t;
  t.x0 = x0;
  t.y0 = y0;
  t.largura = largura;
  t.altura = altura;
  t.rgba.assign(static_cast<std::size_t>(largura) * altura * 4, 0.0f);
  return t;
}

// A transparent canvas over the same part of the document as `tela`.
ImagemComposta tela_vazia(const ImagemComposta& tela) {
  return tela_vazia(tela.x0, tela.y0, tela.largura, tela.altura);
}

float opacidade_de(const Camada& c) {
  return c.opacidade / 255.0f * (c.preenchimento / 255.0f);
}

void compor_pilha(const std::vector<Camada>& pilha, ImagemComposta& tela, const Troca& troca);

// Mixes canvas `fonte` (drawn apart) into `tela` through the layer's mask and opacity.
void misturar_tela(const ImagemComposta& fonte, const Camada& c, ImagemComposta& tela,
                   Forma forma) {
  const float opacidade = opacidade_de(c);
  const ModoMistura modo = c.modo == ModoMistura::passagem ? ModoMistura::normal : c.modo;
  for (int y = 0; y < tela.altura; ++y)
    for (int x = 0; x < tela.largura; ++x) {
      const float* s = fonte.pixel(x, y);
      if (s[3] <= 0) continue;
      float* p = tela.rgba.data() + (static_cast<std::size_t>(y) * tela.largura + x) * 4;
      misturar_pixel(p, {s[0], s[1], s[2]},
                     s[3] * mascara_em(c, x + tela.x0, y + tela.y0) * opacidade, modo, forma);
    }
}

// A group passing through: its layers straight onto the canvas, the change then weighed by the
// group's mask and opacity.
void compor_passagem(const Camada& g, ImagemComposta& tela, float opacidade, const Troca& troca) {
  ImagemComposta depois = tela;
  compor_pilha(g.filhas, depois, troca);
  for (int y = 0; y < tela.altura; ++y)
    for (int x = 0; x < tela.largura; ++x) {
      const float t = opacidade * mascara_em(g, x + tela.x0, y + tela.y0);
      float* p = tela.rgba.data() + (static_cast<std::size_t>(y) * tela.largura + x) * 4;
      const float* q = depois.pixel(x, y);
      const float a = (1 - t) * p[3] + t * q[3];
      if (a > 0)
        for (int k = 0; k < 3; ++k) p[k] = ((1 - t) * p[3] * p[k] + t * q[3] * q[k]) / a;
      p[3] = a;
    }
}

// Draws one layer (not its clipped ones) into `tela`. `opacidade`: the layer's, or 1 where the
// layer is the base of a clipping set drawn apart.
void desenhar(const Camada& c, ImagemComposta& tela, Forma forma, ModoMistura modo, float opacidade,
              const Troca& troca) {
  if (c.tipo == TipoCamada::grupo) {
    if (modo == ModoMistura::passagem && forma == Forma::sobre) {
      compor_passagem(c, tela, opacidade, troca);
      return;
    }
    ImagemComposta apart = tela_vazia(tela);
    compor_pilha(c.filhas, apart, troca);
    Camada como_camada;
    como_camada.mascara = c.mascara;
    como_camada.modo = modo;
    como_camada.opacidade = static_cast<std::uint8_t>(std::lround(opacidade * 255));
    misturar_tela(apart, como_camada, tela, forma);
    return;
  }
  if (c.tipo == TipoCamada::cor_solida) {
    const Rgb s{static_cast<float>(c.cor_solida[0]), static_cast<float>(c.cor_solida[1]),
                static_cast<float>(c.cor_solida[2])};
    for (int y = 0; y < tela.altura; ++y)
      for (int x = 0; x < tela.largura; ++x)
        misturar_pixel(tela.rgba.data() + (static_cast<std::size_t>(y) * tela.largura + x) * 4, s,
                       mascara_em(c, x + tela.x0, y + tela.y0) * opacidade, modo, forma);
    return;
  }
  if (c.cor[0].vazio() || c.cor[1].vazio() || c.cor[2].vazio()) return;
  // x and y in the document's pixels here.
  const int x0 = std::max(tela.x0, c.caixa.x0), x1 = std::min(tela.x0 + tela.largura, c.caixa.x1);
  const int y0 = std::max(tela.y0, c.caixa.y0), y1 = std::min(tela.y0 + tela.altura, c.caixa.y1);
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const int lx = x - c.caixa.x0, ly = y - c.caixa.y0;
      const float a = c.alfa.vazio() ? 1.0f : c.alfa.valor(lx, ly);
      const Rgb s{c.cor[0].valor(lx, ly), c.cor[1].valor(lx, ly), c.cor[2].valor(lx, ly)};
      const std::size_t i = static_cast<std::size_t>(y - tela.y0) * tela.largura + (x - tela.x0);
      misturar_pixel(tela.rgba.data() + i * 4, s, a * mascara_em(c, x, y) * opacidade, modo, forma);
    }
}

void compor_pilha(const std::vector<Camada>& pilha, ImagemComposta& tela, const Troca& troca) {
  auto camada = [&](std::size_t k) -> const Camada& {
    return &pilha[k] == troca.original && troca.nova ? *troca.nova : pilha[k];
  };
  std::size_t i = 0;
  while (i < pilha.size()) {
    const Camada& base = camada(i);
    std::size_t fim = i + 1;
    while (fim < pilha.size() && pilha[fim].recortada) ++fim;
    bool com_recortadas = false;
    for (std::size_t k = i + 1; k < fim; ++k) com_recortadas |= pilha[k].visivel;
    if (base.visivel && !com_recortadas) {
      desenhar(base, tela, Forma::sobre, base.modo, opacidade_de(base), troca);
    } else if (base.visivel) {
      // The base and the layers clipped to it are drawn apart, the clipped ones only where the
      // base has pixels; the set then mixes as the base would.
      ImagemComposta apart = tela_vazia(tela);
      desenhar(base, apart, Forma::sobre, ModoMistura::normal, 1, troca);
      for (std::size_t k = i + 1; k < fim; ++k)
        if (const Camada& c = camada(k); c.visivel)
          desenhar(c, apart, Forma::dentro, c.modo, opacidade_de(c), troca);
      Camada como_base;
      como_base.modo = base.modo == ModoMistura::passagem ? ModoMistura::normal : base.modo;
      como_base.opacidade = base.opacidade;
      como_base.preenchimento = base.preenchimento;
      misturar_tela(apart, como_base, tela, Forma::sobre);
    }
    i = fim;
  }
}

}  // namespace

ImagemComposta compor(const DocumentoPsd& doc) {
  return compor(doc, {0, 0, doc.largura, doc.altura});
}

ImagemComposta compor(const DocumentoPsd& doc, const Retangulo& regiao, const Troca& troca) {
  const int x0 = std::clamp(regiao.x0, 0, doc.largura), x1 = std::clamp(regiao.x1, x0, doc.largura);
  const int y0 = std::clamp(regiao.y0, 0, doc.altura), y1 = std::clamp(regiao.y1, y0, doc.altura);
  ImagemComposta tela = tela_vazia(x0, y0, x1 - x0, y1 - y0);
  compor_pilha(doc.camadas, tela, troca);
  return tela;
}

std::vector<std::uint16_t> para_16_bits(const ImagemComposta& img) {
  std::vector<std::uint16_t> v(img.rgba.size());
  for (std::size_t i = 0; i < v.size(); ++i)
    v[i] = static_cast<std::uint16_t>(std::lround(std::clamp(img.rgba[i], 0.0f, 1.0f) * 65535));
  return v;
}

}  // namespace engine::psd
