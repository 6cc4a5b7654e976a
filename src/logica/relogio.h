// The clock the window's rules read (undo coalescing, the time left of a run); tests pass their
// own.
#pragma once

#include <chrono>
#include <functional>

namespace logica {

// Seconds since an arbitrary fixed moment; only differences are used.
using Relogio = std::function<double()>;

// A monotonic clock: an edit never looks older or newer because the system time was changed.
inline Relogio relogio_real() {
  return [] {
    const std::chrono::duration<double> agora = std::chrono::steady_clock::now().time_since_epoch();
    return agora.count();
  };
}

}  // namespace logica
