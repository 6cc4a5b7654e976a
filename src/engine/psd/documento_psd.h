// A layered mockup file as the reader leaves it: the document's size and depth, its layers as a
// tree (groups hold their layers), the merged image the file stores, and what was left out.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace engine::psd {

// A rectangle in the document's pixels: x0, y0 inclusive, x1, y1 exclusive. It may stand partly or
// wholly outside the canvas.
struct Retangulo {
  std::int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  std::int64_t largura() const { return std::int64_t{x1} - x0; }
  std::int64_t altura() const { return std::int64_t{y1} - y0; }
  bool vazio() const { return largura() <= 0 || altura() <= 0; }
  bool operator==(const Retangulo&) const = default;
};

// One channel's samples over a rectangle, row after row: one byte a sample at 8 bits, two (in the
// machine's order) at 16.
struct Plano {
  int largura = 0;
  int altura = 0;
  int bits = 8;
  std::vector<std::uint8_t> amostras;

  bool vazio() const { return amostras.empty(); }
  // The sample at (x, y) of the plane, from 0 to 1.
  float valor(int x, int y) const {
    const std::size_t i = static_cast<std::size_t>(y) * largura + x;
    if (bits == 16) {
      std::uint16_t v;
      std::memcpy(&v, amostras.data() + 2 * i, 2);
      return v / 65535.0f;
    }
    return amostras[i] / 255.0f;
  }
};

// How a layer mixes with what lies under it. The file's four-letter keys are read into these; a
// key of a mode we do not composite becomes nao_aceito (and a notice).
enum class ModoMistura {
  passagem,  // a group whose layers mix straight into what lies under it
  normal,
  escurecer,
  multiplicacao,
  superexposicao_de_cores,  // colour burn
  superexposicao_linear,    // linear burn
  clarear,
  tela,
  subexposicao_de_cores,  // colour dodge
  subexposicao_linear,    // linear dodge (add)
  sobrepor,
  luz_suave,
  luz_direta,
  diferenca,
  exclusao,
  matiz,
  saturacao,
  cor,
  luminosidade,
  nao_aceito,  // composited as normal
};

// A layer mask: grey levels over its rectangle, the default level outside it.
struct Mascara {
  Retangulo caixa;
  std::uint8_t cor_padrao = 0;    // 0 or 255
  bool relativa_a_camada = true;  // moves with the layer (the file's "position relative" flag)
  bool desativada = false;
  bool invertida = false;
  Plano pixels;
};

struct Ponto {
  double x = 0, y = 0;
  bool operator==(const Ponto&) const = default;
};

// A placed (smart object) layer: where its content's box lands in the document, and how big the
// content is.
struct ObjetoInteligente {
  std::string id_unico;  // names the content stored or linked in the file
  // The content's corners in the document: top left, top right, bottom right, bottom left.
  std::array<Ponto, 4> cantos{};
  double largura = 0;  // the content's own size in its pixels
  double altura = 0;
  // The custom mesh warp: 4 x 4 control points of a Bezier patch, row by row from the top left, in
  // the content's coordinates (0..largura, 0..altura). Absent without a warp.
  std::optional<std::array<Ponto, 16>> malha;
  bool deformacao_predefinida = false;  // a preset warp style, replaced by the corners
};

enum class TipoCamada { pixels, grupo, cor_solida, objeto_inteligente };

// One layer of the stack. Colour planes and alpha cover `caixa`; a group's layers are in
// `filhas`.
struct Camada {
  TipoCamada tipo = TipoCamada::pixels;
  std::string nome;  // UTF-8
  Retangulo caixa;
  ModoMistura modo = ModoMistura::normal;
  std::uint8_t opacidade = 255;
  std::uint8_t preenchimento = 255;  // the fill opacity
  bool visivel = true;
  bool recortada = false;    // clipped to the nearest unclipped layer under it
  std::array<Plano, 3> cor;  // red, green, blue (empty for a group or a colour fill)
  Plano alfa;                // empty when the layer has no transparency channel: opaque
  std::optional<Mascara> mascara;
  std::array<double, 3> cor_solida{};       // 0 to 1, for TipoCamada::cor_solida
  std::optional<ObjetoInteligente> objeto;  // for TipoCamada::objeto_inteligente
  std::vector<Camada> filhas;               // bottom first, as the file stores them
};

// What the reader left out and the user should hear about, once per file.
enum class TipoAviso {
  camada_de_ajuste,          // `camada`: the adjustment layer's name
  efeitos_de_camada,         // `camada`: the layer whose effects are drawn without them
  preenchimento_nao_aceito,  // `camada`: a gradient or pattern fill
  modo_nao_aceito,           // `camada`; `detalhe`: the mode's key
  mascara_vetorial,          // `camada`: the vector mask is not drawn
  deformacao_predefinida,    // `camada`: a smart object's preset warp, replaced by its corners
};

struct Aviso {
  TipoAviso tipo;
  std::string camada;
  std::string detalhe;
  bool operator==(const Aviso&) const = default;
};

struct DocumentoPsd {
  int largura = 0;
  int altura = 0;
  int bits = 8;
  bool psb = false;             // the large-document variant
  std::vector<Camada> camadas;  // bottom first
  // The merged image the file stores: red, green, blue and, when the file has one, alpha.
  std::array<Plano, 3> composta;
  Plano composta_alfa;
  std::vector<Aviso> avisos;
};

}  // namespace engine::psd
