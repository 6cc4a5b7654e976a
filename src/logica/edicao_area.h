// The area editor's rules that need no widget: new and duplicated records, the list box line, the
// composite slider's arithmetic, the keyboard nudge and the boxes a canvas drag makes.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/area.h"

namespace logica {

// A freshly drawn area: "Area N" (N = the areas before it plus one), an art area with an empty
// source, the box from the band's fractions rounded to 4 decimals, size 0.95, anchor top, no turn.
engine::Area area_desenhada(std::size_t existentes, double x0, double y0, double x1, double y1);

// A copy of `a` named "<nome> copia", shifted by 0.03 on each axis (back by 0.03 where that would
// pass the edge), each edge then clamped to 0..1 on its own and rounded to 4 decimals.
engine::Area duplicada(const engine::Area& a);

// The list box line of an area: its name, two blanks and "[fixo]" or "[pasta]".
std::string linha_da_lista(const engine::Area& a);

// The rules of one composite slider (range, step, percent or whole degrees).
struct RegraSlider {
  double mn = 0, mx = 1, passo = 0.01;
  bool is_pct = true;

  // The number its entry shows: the nearest whole percent, or whole degree (half to even).
  long long mostrado(double valor) const;
  // What an edit stores: 4 decimals for a fraction, 1 for degrees.
  double aplicado(double valor) const;
  // The value after "+" (sinal 1) or "–" (sinal -1): clamped to the range, 4 decimals.
  double passo_de(double valor, int sinal) const;
  // The value a typed entry sets ("," read as "."; a percent divided by 100; clamped, 4 decimals),
  // or nothing when the text is not a number.
  std::optional<double> lido(std::string_view texto) const;
};

// The box moved by (dx, dy), each as far as keeps the unturned box on the photo along its axis,
// edges rounded to 4 decimals.
engine::Area deslocada(const engine::Area& a, double dx, double dy);

// The box after an arrow-key nudge by (dx, dy), kept on the photo along each axis; nothing when the
// area cannot move at all.
std::optional<engine::Area> empurrada(const engine::Area& a, double dx, double dy);

// The box after moving `o` by the pointer's offset (fx - fx0, fy - fy0), kept within 0..1.
engine::Area movida(const engine::Area& o, double fx0, double fy0, double fx, double fy);

// The box rebuilt from the fixed corner (px, py) and the pointer (mx, my) as opposite corners of
// the box turned by `a`'s angle in the pixels of a photo of largura x altura (where the canvas
// draws it and the artwork turns): half extents at least 0.02, centred on the midpoint (so dragging
// past the fixed corner mirrors it).
engine::Area redimensionada(const engine::Area& a, double px, double py, double mx, double my,
                            double largura, double altura);

}  // namespace logica
