// Timers on Tcl_CreateTimerHandler, with exceptions stopped before they reach the event loop.
#include "tk/timer.h"

#include <tcl.h>

#include <utility>

namespace tk {

// The slot lives on the heap, apart from the handle, so the pointer the event loop holds stays
// valid when the Timer is moved. It can also outlive the handle while its own callback runs.
struct Timer::Slot {
  Interp* interp = nullptr;
  std::function<void()> fn;
  Tcl_TimerToken token = nullptr;  // null once fired or cancelled
};

namespace {

// The token is cleared first, so pending() is false during the callback and a cancel from inside
// it does not delete a handler that has already fired. Tcl_Preserve keeps the slot alive if the
// callback destroys or reassigns its Timer.
void disparar(ClientData dados) {
  auto* s = static_cast<Timer::Slot*>(dados);
  s->token = nullptr;
  Tcl_Preserve(s);
  try {
    s->fn();
  } catch (const std::exception& e) {
    s->interp->report_background(e.what());
  } catch (...) {
    s->interp->report_background("erro desconhecido num temporizador");
  }
  Tcl_Release(s);
}

void liberar(char* bloco) {
  delete reinterpret_cast<Timer::Slot*>(bloco);
}

}  // namespace

Timer::Timer(Interp& interp, int ms, std::function<void()> fn) : slot_(new Slot) {
  slot_->interp = &interp;
  slot_->fn = std::move(fn);
  slot_->token = Tcl_CreateTimerHandler(ms, disparar, slot_);
}

Timer::~Timer() {
  cancel();
}

Timer::Timer(Timer&& outro) noexcept : slot_(std::exchange(outro.slot_, nullptr)) {}

Timer& Timer::operator=(Timer&& outro) noexcept {
  if (this != &outro) {
    cancel();
    slot_ = std::exchange(outro.slot_, nullptr);
  }
  return *this;
}

void Timer::cancel() noexcept {
  Slot* s = std::exchange(slot_, nullptr);
  if (!s) return;
  if (s->token) Tcl_DeleteTimerHandler(s->token);
  // The slot is freed now, or, if its callback is running under Tcl_Preserve, at the matching
  // Tcl_Release.
  Tcl_EventuallyFree(s, liberar);
}

bool Timer::pending() const {
  return slot_ && slot_->token;
}

}  // namespace tk
