// One-shot timers of the Tcl event loop (Tk's `after`), cancelled with their handle.
#pragma once

#include <functional>

#include "tk/interp.h"

namespace tk {

// Runs a callback once, `ms` milliseconds from now, on the event loop. A callback that re-arms
// itself assigns a new Timer to the handle that held this one; that is safe from inside the
// callback. An exception from the callback is reported as a background error. Must not outlive its
// Interp.
class Timer {
 public:
  Timer() = default;
  Timer(Interp& interp, int ms, std::function<void()> fn);
  ~Timer();
  Timer(Timer&& outro) noexcept;
  Timer& operator=(Timer&& outro) noexcept;
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;

  // Drops the callback if it has not run yet.
  void cancel() noexcept;
  // True until the callback has started or the timer was cancelled.
  bool pending() const;

  struct Slot;  // what the event loop holds on to (timer.cpp)

 private:
  Slot* slot_ = nullptr;
};

}  // namespace tk
