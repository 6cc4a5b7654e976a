// The state of a mouse gesture on the preview canvas, from press to release.
#pragma once

#include <optional>
#include <utility>

namespace logica {

// What a press on the canvas does: pick and drag the areas, or draw a new one ("+ Nova area").
enum class ModoCanvas { selecao, desenho };

// The canvas gesture under way: pan, move, resize by corner `canto` (0 to 3), or drag corner
// `canto` of an area in perspective.
struct AcaoCanvas {
  enum class Tipo { pan, mover, resize, canto };
  Tipo tipo = Tipo::pan;
  int canto = 0;
};

// The canvas mode, the gesture in progress and what it remembered at the press.
struct EstadoGesto {
  ModoCanvas modo = ModoCanvas::selecao;
  std::optional<AcaoCanvas> _acao;
  std::optional<std::pair<double, double>> _p0;  // the press point of a band being drawn
  std::optional<std::pair<double, double>> _p1;  // the band's other corner: the pointer last seen
  std::optional<std::pair<double, double>> _mover_ini;    // press fractions of a move
  std::optional<std::pair<double, double>> _resize_fixo;  // the corner that stays put
};

}  // namespace logica
