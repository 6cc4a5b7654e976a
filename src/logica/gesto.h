// The state of a mouse gesture on the preview canvas, from press to release.
#pragma once

#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/area.h"

namespace logica {

// The canvas gesture under way: pan, move, or resize by corner `canto` (0 to 3).
struct AcaoCanvas {
  enum class Tipo { pan, mover, resize };
  Tipo tipo = Tipo::pan;
  int canto = 0;
};

// The canvas mode, the gesture in progress and what it remembered at the press.
struct EstadoGesto {
  std::string modo = "select";  // "select", or "desenho" while a new area is being drawn
  std::optional<AcaoCanvas> _acao;
  std::optional<std::pair<double, double>> _p0;  // press point
  std::optional<std::tuple<double, double, engine::Area>>
      _mover_ini;                                          // press fractions and the area then
  std::optional<std::pair<double, double>> _resize_fixo;   // the corner that stays put
  std::optional<std::vector<engine::Area>> _gesture_snap;  // the area list at the press
};

}  // namespace logica
