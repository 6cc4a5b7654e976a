// What the photo under an area does to the artwork printed there: the folds bend it, the light
// shades it and the fabric shows through it, all read from the photo itself.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/area.h"
#include "engine/colocacao/parte_visivel.h"
#include "engine/entrada/imagem.h"

namespace engine {

// An area's realism between 0 (the artwork pasted flat) and 1.
double realismo_de(const Area& area);

// How far, in whole pixels, the folds can move the artwork of an area with that realism on a base
// of that size (0 when realism is 0).
int alcance_dobras(double realismo, int largura_base, int altura_base);

// Where an area's placed image can land on a base, widened by how far its folds move it, clipped to
// the base: the rectangle a field must cover for it.
Retangulo regiao_de_colocado(int x, int y, int largura, int altura, int alcance, int largura_base,
                             int altura_base);

// The photo's effect, pixel by pixel over a rectangle of the base, on the ink of one area. A
// pixel's coefficients depend on the photo and the area only, never on the rectangle they were
// computed in: fields of different sizes agree wherever they overlap.
class CampoRealismo {
 public:
  struct Coef {
    std::int16_t ganho;      // multiplies the ink's colour, in 1/4096
    std::int16_t acrescimo;  // adds this share of the ink's alpha to its colour, in 1/4096
    std::int16_t dx, dy;     // the ink comes from this far back, in 1/256 pixel
  };
  static constexpr int UM_GANHO = 4096;
  static constexpr int UM_PIXEL = 256;

  // The field of `area` over `regiao` of `base` (clipped to it). `base` is the photo without any
  // artwork on it.
  CampoRealismo(const Imagem& base, const Area& area, Retangulo regiao);

  // The same set up but not computed: its bands of rows are computed one by one, by whoever
  // needs the field (each on its own thread), before it is read.
  struct SoPreparar {};
  static constexpr SoPreparar so_preparar{};
  CampoRealismo(const Imagem& base, const Area& area, Retangulo regiao, SoPreparar);
  int faixas() const { return faixas_; }
  void calcular_faixa(const Imagem& base, int faixa);

  const Retangulo& regiao() const { return regiao_; }
  int alcance() const { return alcance_; }
  // Coefficients of row y, starting at column regiao().x0.
  const Coef* linha(int y) const {
    return coefs_.get() + static_cast<std::size_t>(y - regiao_.y0) * (regiao_.x1 - regiao_.x0);
  }
  bool cobre(const Retangulo& r) const {
    if (r.vazio()) return true;
    return r.x0 >= regiao_.x0 && r.y0 >= regiao_.y0 && r.x1 <= regiao_.x1 && r.y1 <= regiao_.y1;
  }
  std::size_t bytes() const {
    return static_cast<std::size_t>(regiao_.x1 - regiao_.x0) * (regiao_.y1 - regiao_.y0) *
           sizeof(Coef);
  }

 private:
  // Bands of at least this many rows: each reads the blur's reach above and below it again.
  static constexpr int LINHAS_POR_FAIXA = 384;
  static constexpr int MAX_FAIXAS = 16;

  Retangulo regiao_;
  int alcance_ = 0;
  double realismo_ = 0;
  double media_ = 0;  // mean luminance of the area's box, 0..1
  int raio_ = 1;      // of each of the three box blurs
  int faixas_ = 0;
  std::unique_ptr<Coef[]> coefs_;
};

// The fields of one base's areas, shared by the images made on it; each grows to cover what it is
// asked for. Thread-safe: the jobs that need a field while it is being made compute its bands
// between them instead of waiting for one of them to do it all.
class CamposRealismo {
 public:
  // The field of area number `indice` (`area`) of `base`, covering at least `precisa`.
  std::shared_ptr<const CampoRealismo> obter(const Imagem& base, int indice, const Area& area,
                                             const Retangulo& precisa);

 private:
  struct Obra {
    std::shared_ptr<CampoRealismo> campo;
    int proxima = 0;  // the next band nobody has taken
    int prontas = 0;  // bands computed (or failed)
    bool falhou = false;
    bool pronta() const { return campo && prontas == campo->faixas(); }
  };
  std::mutex mutex_;
  std::condition_variable pronto_;
  std::map<int, Obra> obras_;
};

}  // namespace engine
