// The preview: the zoom bar, the canvas with the chosen photo and its areas, and the mouse
// gestures.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "app/contexto.h"
#include "app/temas.h"
#include "logica/gestos.h"
#include "logica/lista_areas.h"
#include "logica/lista_mockups.h"
#include "logica/preview.h"
#include "logica/vista.h"
#include "tk/photo.h"
#include "tk/widget.h"

namespace app {

// Shows the chosen photo with the shared area list and edits the areas by direct manipulation.
class PainelCanvas {
 public:
  // Builds the hint, the zoom bar and the canvas at the end of `pai`. `template_path` gives the
  // path of the photo chosen for the canvas, or nothing.
  PainelCanvas(Contexto& ctx, const tk::Widget& pai, logica::ListaAreas& areas,
               logica::Preview& preview, std::function<std::optional<std::string>()> template_path);

  // Redraws the canvas whole.
  void _render();
  void _zoom_in();
  void _zoom_out();
  void _zoom_fit();
  // The zoom label from the zoom.
  void _upd_zoom();
  void _on_canvas_resize(int largura, int altura);
  void _wheel_zoom(int delta);
  // Canvas coordinates of a pointer at window position (x, y): through the scroll offset, so points
  // stay right when the view is scrolled.
  std::pair<double, double> _cxy(int x, int y) const;

  // "+ Nova area": the next press draws a new area.
  void _entrar_desenho();
  // Leaves draw mode without making an area (Escape); nothing when not drawing.
  void _sair_desenho();
  void _press(int x, int y);
  void _motion(int x, int y);
  void _release(int x, int y);
  void _nudge_area(double dx, double dy);

  // Recolours the canvas (a plain Tk widget) and redraws it in the palette's colours.
  void aplicar_paleta(const Paleta& p);

  tk::Widget canvas, lbl_zoom, barra_zoom;
  tk::Widget dica_;  // the hint above the canvas, which says when a click draws

  // The hint's two texts: normally, and in draw mode after "+ Nova area". A drag on the photo
  // outside the areas pans the view, so drawing is named by its button.
  static constexpr std::string_view DICA_NORMAL =
      "\"+ Nova area\" e arraste pra desenhar. Clique numa pra selecionar.";
  static constexpr std::string_view DICA_DESENHO =
      "Desenhando: arraste no quadro pra criar a area (Esc cancela).";
  logica::Vista vista;
  logica::Gestos gestos;  // the press-motion-release machine and its state (modo, _acao, ...)
  std::optional<tk::TclObj> _draw;  // canvas item of the rubber band while an area is drawn
  tk::Photo _tkimg;

 private:
  // Draw mode ended: the band goes, the cursor and the hint are the normal ones again.
  void _fim_do_desenho();

  Contexto& ctx_;
  logica::ListaAreas& areas_;
  logica::Preview& preview_;
  const Paleta* paleta_;  // the theme applied last
  std::function<std::optional<std::string>()> template_path_;
  Comandos cmd_;
};

}  // namespace app
