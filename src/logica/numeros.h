// Rounding as the window stores numbers: half to even, to a number of decimals.
#pragma once

#include <cmath>

namespace logica {

// `valor` rounded half to even to `casas` decimals (4 for box edges and sizes, 1 for angles).
inline double arredondar(double valor, int casas) {
  const double f = std::pow(10.0, casas);
  return std::nearbyint(valor * f) / f;
}

}  // namespace logica
