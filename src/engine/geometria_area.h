// An area's geometry on a photo: degrees to radians, a turn, the turned box's corners, the
// quadrilateral an area is seen on, and whether a point lies inside it. The placement, the batch,
// the canvas and its gestures all read these from here, so a handle is drawn where it is grabbed
// and both are where the artwork lands.
#pragma once

#include <array>

#include "engine/area.h"

namespace engine {

// A point in continuous pixels of the base: pixel (i, j) covers [i, i + 1) x [j, j + 1).
struct PontoP {
  double x = 0, y = 0;
};

// Corners in the order top-left, top-right, bottom-right, bottom-left (of the box before a turn).
using Quadrilatero = std::array<PontoP, 4>;

// `graus` in radians.
double radianos(double graus);

// `p` turned by `graus` about `pivo`, counter-clockwise on screen (y grows downward), as the
// artwork turns.
PontoP girar(PontoP p, PontoP pivo, double graus);

// The corners of the upright box (x0, y0)-(x1, y1) turned by `graus` about `pivo`.
Quadrilatero cantos_girados(double x0, double y0, double x1, double y1, PontoP pivo, double graus);

// The box of `area` turned by its `angulo` about the box's centre, in pixels of a photo of
// largura x altura: where the canvas draws a turned area, and where a perspective area starts from.
Quadrilatero cantos_do_giro_px(const Area& area, double largura, double altura);

// The same corners in fractions of the photo.
Cantos cantos_do_giro(const Area& area, double largura, double altura);

// Where the four corners of `area` are seen on a photo of largura x altura, in its pixels: its
// `cantos` when it is in perspective, else its turned box's corners. The canvas draws the area's
// handles there and the gestures grab them there.
Quadrilatero cantos_na_foto(const Area& area, double largura, double altura);

// True when (x, y) lies inside the convex quadrilateral `q` or on its edges (either way round).
bool dentro_do_quadrilatero(const Quadrilatero& q, double x, double y);

// True when point (x, y), in pixels of a photo of largura x altura, lies inside `area` as
// cantos_na_foto has it. A box with no width or height, or with its edges the wrong way round, has
// no inside.
bool dentro_da_area(const Area& area, double x, double y, double largura, double altura);

}  // namespace engine
