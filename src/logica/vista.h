// Where and how large the photo was last drawn on the preview canvas, the zoom, and the conversions
// between canvas pixels and photo fractions.
#pragma once

#include <string>
#include <utility>

namespace logica {

// Requested size of the preview canvas, and the size assumed before it has been laid out.
inline constexpr int CANVAS_W = 400;
inline constexpr int CANVAS_H = 560;

// Zoom bounds and step.
inline constexpr double ZOOM_MIN = 0.3;
inline constexpr double ZOOM_MAX = 6.0;
inline constexpr double ZOOM_PASSO = 1.25;

// A point on the canvas, in canvas pixels (y grows downward).
struct Ponto {
  double x = 0, y = 0;
};

// The display geometry of the preview: the canvas position of the drawn photo's top-left corner
// (`ox`, `oy`), its drawn size (`dw`, `dh`), the zoom factor and the canvas size seen last.
struct Vista {
  int ox = 0, oy = 0;
  int dw = 1, dh = 1;
  double zoom = 1.0;
  std::pair<int, int> _last_canvas_size{0, 0};
  // The display's scale: the handles drawn on the canvas, and the reach of a press on them, grow
  // with it as the pointer's precision does not.
  double escala = 1.0;

  // Fractions of the photo at canvas point (cx, cy), each clamped to 0..1.
  std::pair<double, double> _to_frac(double cx, double cy) const;
  // Records a photo drawn `largura` x `altura` on a canvas cw x ch: centred when smaller, at 0 when
  // larger.
  void posicionar(int largura, int altura, int cw, int ch);

  void _zoom_in();
  void _zoom_out();
  void _zoom_fit() { zoom = 1.0; }
  // The zoom label: the whole percent, truncated ("156%" for 1.5625).
  std::string texto_zoom() const;

  // True, and remembers the size, when (largura, altura) differs from the last size seen.
  bool tamanho_mudou(int largura, int altura);
};

// The canvas size to lay out for: a dimension of 1 or less (not laid out yet) takes CANVAS_W or
// CANVAS_H.
std::pair<int, int> tamanho_util(int largura, int altura);

// The size of an image `largura` x `altura` shrunk to fit within `caixa_w` x `caixa_h` with its
// aspect ratio kept; never enlarged, never under 1 x 1.
std::pair<int, int> caber(int largura, int altura, int caixa_w, int caixa_h);

// The zoomed size of a fitted photo: each dimension times `zoom`, truncated, at least 1.
std::pair<int, int> com_zoom(int largura, int altura, double zoom);

// The zoom rounded half to even to 3 decimals, as the scaled-base cache keys it.
double zoom_da_chave(double zoom);

}  // namespace logica
