// The screens' work areas: where a window may stand without a taskbar over it.
#pragma once

#include <vector>

namespace plataforma {

// A rectangle of the desktop in screen pixels.
struct Retangulo {
  int x = 0, y = 0, largura = 0, altura = 0;
  bool operator==(const Retangulo&) const = default;
};

// The work area of every screen (on Windows each monitor less its taskbar and docked bars, from
// GetMonitorInfo), the primary one first; empty where the system does not say (on X11 the window
// takes Tk's screen size instead).
std::vector<Retangulo> areas_de_trabalho();

}  // namespace plataforma
