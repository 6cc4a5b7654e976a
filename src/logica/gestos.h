// The canvas gestures, as one state machine over the shared area list: press, motion, release, in
// the mode the canvas is in (picking and dragging areas, or drawing a new one). The canvas panel
// only translates Tk events into these calls and draws what they answer.
#pragma once

#include <array>
#include <optional>
#include <utility>
#include <vector>

#include "engine/area.h"
#include "logica/gesto.h"
#include "logica/lista_areas.h"
#include "logica/vista.h"

namespace logica {

// The corner of area `s` whose handle (see alcas_na_tela: where the canvas draws it) is within 8
// pixels at the view's scale (on each axis) of canvas point (cx, cy), tested 0 to 3; nothing when
// none is.
std::optional<int> _handle_em(const Vista& v, const engine::Area& s, double cx, double cy);

// The area under canvas point (cx, cy) (clamped onto the photo), inside it as the canvas draws it
// (engine::dentro_da_area on the photo as drawn); of several, the smallest (half-extent product, a
// quarter of the quadrilateral's surface), then the earliest. Nothing when none.
std::optional<int> _area_em(const Vista& v, const std::vector<engine::Area>& slots, double cx,
                            double cy);

// Press, motion and release of the left button, in select or draw mode. The edits go through the
// list, which leaves the undo steps and tells its listeners.
class Gestos {
 public:
  Gestos(ListaAreas& areas, const Vista& vista) : areas_(areas), vista_(vista) {}

  // A band narrower or lower than this, in canvas pixels at 100% (times the view's scale), makes
  // no area.
  static constexpr double MINIMO_BANDA = 8;

  // "+ Nova area": the next press draws a new area.
  void entrar_desenho();
  // Leaves draw mode without making an area (Escape); false when it was not drawing.
  bool sair_desenho();
  bool desenhando() const { return estado.modo == ModoCanvas::desenho; }
  // True while a press on empty space pans the view.
  bool em_pan() const;
  // The rubber band being drawn, as canvas points x0, y0, x1, y1; nothing when none.
  std::optional<std::array<double, 4>> banda() const;

  // What a press started.
  enum class Inicio { resize, mover, pan, desenho };
  // A press at canvas point (cx, cy): in draw mode the start of the band; otherwise a handle of the
  // selected area, else an area (selected now), else a pan of the view.
  Inicio pressionar(double cx, double cy);
  // A motion to canvas point (cx, cy): true when the selected record or the band changed.
  bool arrastar(double cx, double cy);
  // What a release ended.
  enum class Fim { nada, pan, edicao, desenho };
  // Ends the gesture at canvas point (cx, cy): a move or resize that changed the list leaves one
  // undo step; a band at least MINIMO_BANDA pixels each way adds an area (selected, one step), and
  // any band ends draw mode.
  Fim soltar(double cx, double cy);
  // The same, at the point the last press or motion saw.
  Fim soltar();

  EstadoGesto estado;

 private:
  ListaAreas& areas_;
  const Vista& vista_;
};

}  // namespace logica
