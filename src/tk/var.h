// Tk variables (the values behind entries, check boxes, sliders) with write watchers.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tk/interp.h"
#include "tk/obj.h"

namespace tk {

// A global Tcl variable under a fresh name, unset when the handle goes. Must not outlive its
// Interp.
class Var {
 public:
  Var() = default;
  Var(Interp& interp, const TclObj& inicial);
  ~Var();
  Var(Var&& outro) noexcept;
  Var& operator=(Var&& outro) noexcept;
  Var(const Var&) = delete;
  Var& operator=(const Var&) = delete;

  // The variable's name: the value of -textvariable, -variable and similar options.
  const std::string& name() const;
  operator TclObj() const { return TclObj(name()); }

  // The current value; throws TclError when the variable is gone.
  TclObj get() const;
  std::string text() const { return get().text(); }
  // Typed reads throw TclError when the text is not of that kind (an entry may hold anything).
  long long to_int() const { return get().to_int(); }
  double to_double() const { return get().to_double(); }
  bool to_bool() const { return get().to_bool(); }

  // Writes the value; the watchers run before this returns.
  void set(const TclObj& valor) const;

  // Runs `fn` after every write of the variable, whoever writes it (a widget, set(), a script).
  // An exception from `fn` is reported as a background error and the write stands.
  void watch(std::function<void()> fn);

  struct Slot;  // what the trace holds on to (var.cpp)

 private:
  void release() noexcept;
  Slot* slot_ = nullptr;
};

}  // namespace tk
