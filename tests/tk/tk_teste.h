// The one Tk interpreter of the test binary (Tk dislikes being started over and over).
#pragma once

#include <string>
#include <vector>

#include "tk/interp.h"

namespace tk_teste {

// Started on first use, in a fresh temporary working folder; fails the test when there is no
// display.
tk::Interp& interp();

// Background errors reported since the last call, emptied by this call.
std::vector<std::string> erros_de_fundo();

// Runs the event loop until `pronto()` holds (each step waits for the next event).
template <class F>
void rodar_ate(F pronto) {
  while (!pronto()) Tcl_DoOneEvent(0);
}

}  // namespace tk_teste
