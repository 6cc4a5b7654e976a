// The program's entry: the window and its event loop, under the start-up guard.
#pragma once

#include <exception>
#include <string>

namespace app {

// Fixes the data folder, opens the main window with its App and runs the event loop until the
// window is closed. Throws when start-up fails.
void principal(const char* argv0);

// Runs `principal` under the start-up guard: a failure is shown in the error box "Erro ao abrir o
// programa" with its full trace (or, without a display, on standard output with a prompt for
// Enter). Returns the process's exit status.
int executar(const char* argv0);

// The full text of an exception: each nested level with its type and message, and Tcl's own trace
// where there is one.
std::string texto_do_erro(const std::exception_ptr& erro);

}  // namespace app
