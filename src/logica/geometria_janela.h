// The windows' sizes on the user's display, without a display: the scale pixel sizes are drawn at,
// a window fitted into a screen's work area, and the main window's saved place brought back onto
// the screens there are now.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "plataforma/tela.h"

namespace logica {

using plataforma::Retangulo;

// A window's inside, or the frame the system draws around it, in screen pixels.
struct Tamanho {
  int largura = 0, altura = 0;
  bool operator==(const Tamanho&) const = default;
};

// The scale the window's pixel sizes are drawn at on a display of `pixels_por_polegada`: that over
// 96 (Windows' 100%), to the nearest quarter (the steps Windows offers: 125%, 150%, ...), never
// under 1. An X server's 100 or so stays at 100%, as the sizes were made for it.
double escala_da_tela(double pixels_por_polegada);

// `pixels` given for 100%, at `escala`, to the nearest pixel.
int escalar(int pixels, double escala);

// The room the system's frame takes around a window's inside (borders, title bar) at `escala`.
Tamanho moldura_da_janela(double escala);

// A window whose inside should be `desejado`, opened on work area `area` inside a frame of
// `moldura`: the inside as wanted where it fits, else as large as the area less the frame allows
// (never under 1), and the frame's corner where that centres it in the area. A rectangle here is
// the frame's corner (x, y) and the inside's size, as Tk's `wm geometry` gives them.
Retangulo janela_na_area(Tamanho desejado, const Retangulo& area, Tamanho moldura);

// Where the main window opens from its saved place `salvo` (as above), given the screens' work
// areas: on the area that holds most of its frame, no smaller than `minimo` (the window's minimum
// size, which the system would impose anyway), then moved, and shrunk, only as far as puts it all
// inside that area. Nothing when no part of it is on any area (a screen since unplugged, or smaller
// now): the window then opens at its first size.
std::optional<Retangulo> restaurar_na_tela(const Retangulo& salvo,
                                           const std::vector<Retangulo>& areas, Tamanho moldura,
                                           Tamanho minimo);

// Tk's `wm geometry` text ("1120x740+10+-8") as a rectangle; nothing for any other text, or for a
// corner given from the screen's right or bottom edge ("-10").
std::optional<Retangulo> ler_geometria(std::string_view texto);

// A rectangle as `wm geometry` takes it.
std::string texto_geometria(const Retangulo& r);

}  // namespace logica
