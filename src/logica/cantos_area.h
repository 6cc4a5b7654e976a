// The window's rules for an area in perspective: ticking and unticking it, dragging one corner
// without folding the quadrilateral, moving all four, and the handles and outline the canvas draws.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "engine/area.h"
#include "logica/vista.h"

namespace logica {

// `a` put in perspective on a photo of largura x altura: its corners start at its turned box's
// corners, as the canvas draws them, so nothing moves; its turn is then held by the corners.
// Nothing when the box is too small to give a quadrilateral.
std::optional<engine::Area> com_perspectiva(const engine::Area& a, double largura, double altura);

// `a` back to a turned box: the upright box round its corners (4 decimals), turn 0, no corners.
engine::Area sem_perspectiva(const engine::Area& a);

// Corner k of `c` moved towards (fx, fy), 4 decimals: as far along the way from where it is as
// keeps the quadrilateral convex, so a corner dragged past the opposite edge stops before it
// folds. The corners as they were when it cannot move at all.
engine::Cantos canto_movido(const engine::Cantos& c, int k, double fx, double fy);

// The corners moved by (dx, dy), 4 decimals.
engine::Cantos cantos_deslocados(const engine::Cantos& c, double dx, double dy);

// The four handles of an area on the canvas, where engine::cantos_na_foto has its corners on the
// photo as drawn: its corners in perspective, else its turned box's. They are drawn and grabbed
// there.
std::array<Ponto, 4> alcas_na_tela(const Vista& v, const engine::Area& a);

// The outline the canvas draws for an area in perspective: the quadrilateral, its top and bottom
// edges bent when the area has a curvature; empty for a turned area.
std::vector<Ponto> contorno_na_tela(const Vista& v, const engine::Area& a);

// The closed outline `pontos` moved `folga` pixels outwards, every edge parallel to its own (the
// corners mitred, a very sharp one cut short): the canvas draws an area's line there, so it never
// hides what the area holds (the accent of a text at the top edge). Fewer than three distinct
// points come back as they are.
std::vector<Ponto> contorno_por_fora(const std::vector<Ponto>& pontos, double folga);

}  // namespace logica
