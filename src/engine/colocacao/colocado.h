// The placed image: an artwork scaled and turned for an area, kept as its visible runs and blended
// into a base row by row; and where an artwork of a given size lands for an area.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "engine/area.h"
#include "engine/colocacao/parte_visivel.h"
#include "engine/colocacao/realismo.h"
#include "engine/entrada/imagem.h"

namespace engine {

// An image scaled and turned for one area of a base of a given size, with where it lands. Only the
// pixels that are not fully transparent are kept, row by row, with colour premultiplied by alpha:
// a turned image's corners and a design's transparent margins cost neither memory nor blending.
class Colocado {
 public:
  // Keeps the visible runs of `premultiplicada` (RGBA, colour premultiplied) placed at (x, y).
  Colocado(const Imagem& premultiplicada, int x, int y);
  // The same for an image of largura x altura of which only `parte`, from (dx, dy) of it, was
  // made: the rest falls off the base and is never drawn.
  Colocado(const Imagem& parte, int x, int y, int largura, int altura, int dx, int dy);
  // The same for a (lazy) RGBA premultiplied image, computed band by band on this thread, only in
  // the columns that `colunas` says can be visible.
  Colocado(const vips::VImage& premultiplicada, int x, int y, const ColunasDoGiro& colunas);

  int x() const { return x_; }  // top-left corner on the base; may be negative or past the edges
  int y() const { return y_; }
  int largura() const { return largura_; }
  int altura() const { return altura_; }
  std::size_t bytes() const { return dados_.size() + trechos_.size() * sizeof(Trecho); }

  // Pixels [inicio, fim) of a row, `pixels` pointing at the first; the rest of the row is known
  // to be transparent.
  struct Faixa {
    const std::uint8_t* pixels;
    int inicio, fim;
    bool limitada = false;  // no colour above its alpha already: kept as it is
  };
  // Rows [primeira, primeira + linhas) of a placed image of largura x altura at (x, y), row
  // primeira + i made by `linha(i)` when asked for, top to bottom; `reserva` bytes are set aside
  // for their runs first.
  Colocado(int x, int y, int largura, int altura, int primeira, int linhas,
           const std::function<Faixa(int)>& linha, std::size_t reserva);

  // True when some pixel of ink lands on a base of largura_base x altura_base: false for an image
  // placed wholly off the base or with nothing visible.
  bool aparece_em(int largura_base, int altura_base) const;

  // Pixel (px, py) of the placed image, premultiplied; transparent outside the kept runs.
  std::array<std::uint8_t, 4> pixel(int px, int py) const;

  // Source-over of row `y` of the base (`largura_base` pixels wide), where this image covers it.
  void compor_linha(std::uint8_t* linha, int y, int largura_base) const;
  // The same through the realism field of its area, which covers what this image reaches: each
  // pixel of ink moved by the folds, shaded by the light and textured by the fabric under it.
  void compor_linha(std::uint8_t* linha, int y, int largura_base, const CampoRealismo& campo) const;
  // Base columns [first, second) that this image's ink covers on base rows [y0, y1); an empty
  // range when it covers none there.
  std::pair<int, int> colunas(int y0, int y1) const;
  // Rows [first, second) of a base `altura_base` high that this image can change, with the moves
  // of `campo` when given.
  std::pair<int, int> linhas(int altura_base, const CampoRealismo* campo = nullptr) const;

  // Lands the same pixels elsewhere: a box moved without changing its size places the same image.
  void mover_para(int x, int y) {
    x_ = x;
    y_ = y;
  }

 private:
  struct Trecho {
    int inicio, fim;           // half-open run of visible pixels in the row
    std::size_t deslocamento;  // where the run's pixels start in dados_
  };
  const Trecho* trecho(int r) const;  // row r of the placed image; nullptr outside the kept part
  static std::pair<int, int> visiveis(const Faixa& f);  // the run of f without transparent ends
  // Keeps the visible runs of `linhas` rows, asked for top to bottom, each starting `dx` pixels
  // into the placed image; `reserva` bytes are set aside for them first.
  void guardar_trechos(int linhas, int dx, const std::function<Faixa(int)>& linha,
                       std::size_t reserva);

  int x_ = 0, y_ = 0, largura_ = 0, altura_ = 0;
  int primeira_linha_ = 0;       // row of the placed image that trechos_[0] stands for
  std::vector<Trecho> trechos_;  // one per kept row, with columns of the whole placed image
  std::vector<std::uint8_t> dados_;
};

// How an artwork of aw x ah is placed for `area` on a base of that size: its scaled size and the
// centre it turns about, in base pixels.
struct Geometria {
  int nw, nh;
  double cxc, cyc;
  // Top-left corner of the placed (maybe turned) image of rw x rh pixels.
  std::pair<int, int> canto(int rw, int rh) const;
};
Geometria geometria_colocacao(int aw, int ah, const Area& area, int largura_base, int altura_base);

}  // namespace engine
