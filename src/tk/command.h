// C++ callbacks registered as Tcl commands, owned by RAII handles.
#pragma once

#include <tcl.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "tk/interp.h"
#include "tk/obj.h"

namespace tk {

// What a callback sees of the Tcl call that reached it.
class Call {
 public:
  Call(Interp& interp, int objc, Tcl_Obj* const objv[])
      : interp_(interp), objc_(objc), objv_(objv) {}

  Interp& interp() const { return interp_; }
  // Number of words after the command name.
  int size() const { return objc_ - 1; }
  // Word i after the command name (0-based); throws TclError when it is missing.
  TclObj arg(int i) const;
  std::string text(int i) const { return arg(i).text(); }

  // The command's result (empty when never set).
  void set_result(TclObj valor) { resultado_ = std::move(valor); }
  const TclObj& result() const { return resultado_; }
  // Ends the command with TCL_BREAK: in a `bind` script this stops the event at this binding.
  void stop_event() { parar_ = true; }
  bool stopped() const { return parar_; }

 private:
  Interp& interp_;
  int objc_;
  Tcl_Obj* const* objv_;
  TclObj resultado_;
  bool parar_ = false;
};

using Callback = std::function<void(Call&)>;

// A Tcl command that runs a C++ callback. An exception thrown by the callback becomes TCL_ERROR
// with its message (and, from an event, a background error); none unwinds through Tcl's C frames.
// The command is deleted with its handle; a handle may outlive its interpreter.
class Command {
 public:
  Command() = default;
  // A command under a fresh name of our namespace.
  Command(Interp& interp, Callback fn);
  // A command under a fixed name.
  Command(Interp& interp, std::string nome, Callback fn);
  ~Command();

  Command(Command&& outro) noexcept;
  Command& operator=(Command&& outro) noexcept;
  Command(const Command&) = delete;
  Command& operator=(const Command&) = delete;

  // The command's name: a word for -command options and scripts (it never holds "%" or blanks).
  const std::string& name() const;
  operator TclObj() const { return TclObj(name()); }

  // The registration Tcl holds on to (defined in command.cpp).
  struct Slot;

 private:
  void release() noexcept;
  Slot* slot_ = nullptr;
};

}  // namespace tk
