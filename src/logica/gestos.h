// The canvas gestures outside draw mode, as a state machine over the shared area list: press,
// motion, release. The canvas panel only translates Tk events into these calls and does what they
// answer.
#pragma once

#include <optional>
#include <utility>

#include "engine/area.h"
#include "logica/gesto.h"
#include "logica/lista_areas.h"
#include "logica/vista.h"

namespace logica {

// Corner k (0 top-left, 1 top-right, 2 bottom-right, 3 bottom-left of the unturned box) of area `s`
// in fractions, turned by its angle in fraction space.
std::pair<double, double> _corner_frac(const engine::Area& s, int k);

// The corner of area `s` whose handle is within 8 pixels (on each axis) of canvas point (cx, cy),
// tested 0 to 3; nothing when none is.
std::optional<int> _handle_em(const Vista& v, const engine::Area& s, double cx, double cy);

// The area under canvas point (cx, cy) (clamped onto the photo), inside its turned box in fraction
// space; of several, the smallest (half-extent product), then the earliest. Nothing when none.
std::optional<int> _area_em(const Vista& v, const std::vector<engine::Area>& slots, double cx,
                            double cy);

// The box after moving `o` by the pointer's offset (fx - fx0, fy - fy0), kept within 0..1.
engine::Area movida(const engine::Area& o, double fx0, double fy0, double fx, double fy);

// The box rebuilt from the fixed corner (px, py) and the pointer (mx, my), turned by `a`'s angle:
// half extents at least 0.02, centred on the midpoint (so dragging past the fixed corner mirrors
// it).
engine::Area redimensionada(const engine::Area& a, double px, double py, double mx, double my);

// Press, motion and release of the left button outside draw mode.
class Gestos {
 public:
  Gestos(ListaAreas& areas, const Vista& vista) : areas_(areas), vista_(vista) {}

  // What a press started.
  enum class Inicio { resize, mover, pan };
  // A press at canvas point (cx, cy): a handle of the selected area, else an area (selected now),
  // else a pan of the view.
  Inicio pressionar(double cx, double cy);
  // A motion to canvas point (cx, cy) during a move or resize: true when the selected record
  // changed.
  bool arrastar(double cx, double cy);
  // What a release ended.
  enum class Fim { nada, pan, edicao };
  // Ends the gesture; a move or resize that changed the list leaves one undo step.
  Fim soltar();

  EstadoGesto estado;

 private:
  ListaAreas& areas_;
  const Vista& vista_;
};

}  // namespace logica
