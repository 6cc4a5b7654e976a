// The Tcl interpreter with Tk loaded: start-up, calls, the event loop and background errors.
#pragma once

#include <tcl.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "tk/obj.h"

namespace tk {

class Command;

// One Tcl interpreter with Tk, owned by whoever started it and passed explicitly to what uses it.
class Interp {
 public:
  // Starts Tcl and Tk in the order that keeps file names UTF-8 under any locale
  // (Tcl_FindExecutable, Tcl_SetSystemEncoding, Tcl_CreateInterp, Tcl_Init, Tk_Init) and installs
  // our background-error handler. Throws TclError with Tcl's message when Tk cannot start (for
  // example without a display).
  static std::unique_ptr<Interp> start(const char* argv0);

  ~Interp();
  Interp(const Interp&) = delete;
  Interp& operator=(const Interp&) = delete;

  Tcl_Interp* raw() const { return interp_; }

  // Runs one command at global level, every word its own object; returns the result. Throws
  // TclError with the message and Tcl's trace.
  TclObj eval(const std::vector<TclObj>& palavras);

  // Like eval, for steps whose failure is ignored: false when the command failed.
  bool try_eval(const std::vector<TclObj>& palavras) noexcept;

  // A name in our own namespace, unique for the life of this interpreter ("::mv::<prefixo><n>").
  std::string unique_name(std::string_view prefixo);
  // A number never handed out before by this interpreter (for widget and image names).
  unsigned long next_serial() { return ++contador_; }

  // Runs the Tk event loop until no main window is left.
  void main_loop();
  // Handles every pending event (`update`).
  void update();
  // Finishes pending layout and redraw work only (`update idletasks`).
  void update_idletasks();

  // Reports an error that nobody can catch (an event handler, a variable watcher, a timer): it is
  // queued as a Tcl background error, which reaches the error sink when the event loop is idle.
  void report_background(const std::string& mensagem) noexcept;

  // Receives the full text of every background error; standard error unless replaced (tests).
  using ErrorSink = std::function<void(const std::string& texto)>;
  void set_error_sink(ErrorSink sink);

 private:
  explicit Interp(Tcl_Interp* interp);
  void on_background_error(const std::string& texto) noexcept;

  Tcl_Interp* interp_;
  std::unique_ptr<Command> bgerror_;
  ErrorSink sink_;
  unsigned long contador_ = 0;
};

}  // namespace tk
