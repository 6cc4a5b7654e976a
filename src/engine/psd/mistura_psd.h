// How a layer's colour mixes with the colour under it, mode by mode, on colours from 0 to 1.
//
// The one place that says how close each mode is to the image editor's own:
//
//   mode                                       here
//   normal, multiply, screen, darken, lighten,  exact: the same closed formula, computed in float
//   linear dodge, linear burn, difference,      (the editor works in 8 or 16-bit integers, so an
//   exclusion, hard light, overlay              8-bit result may differ by one level)
//   colour dodge, colour burn                   exact but for the editor's own cases at the ends
//                                               (pure black under dodge, pure white under burn)
//   soft light                                  approximated: the formula published for the
//                                               compositing of documents; the editor's curve
//                                               differs by a few levels in the mid tones
//   hue, saturation, colour, luminosity         approximated: luminosity as 0.3 R + 0.59 G +
//                                               0.11 B with the published clipping into gamut;
//                                               the editor's own weights and clipping differ
//                                               slightly
//   fill opacity                                as opacity (the editor treats fill differently
//                                               under eight of the modes when a layer has effects
//                                               or for those modes' extremes; not modelled)
//   dissolve, vivid, linear and pin light,      not composited: drawn as normal, with a notice
//   hard mix, darker/lighter colour, subtract,
//   divide
#pragma once

#include "engine/psd/documento_psd.h"

namespace engine::psd {

struct Rgb {
  float r = 0, g = 0, b = 0;
};

// The mixed colour B(fundo, frente) of the mode, before the layer's alpha is applied. `modo` is
// never passagem (a group's way of drawing, not a colour formula); nao_aceito mixes as normal.
Rgb misturar(ModoMistura modo, Rgb fundo, Rgb frente);

}  // namespace engine::psd
