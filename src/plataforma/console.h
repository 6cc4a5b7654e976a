// The console a command writes to: text shown as written, and whether anyone started the command
// from a prompt.
#pragma once

#include <memory>

namespace plataforma {

// While alive, std::cout and std::cerr that go to a Windows console are written with the wide
// console call (their UTF-8 turned into UTF-16), so accents show whatever the console's code page
// and font; the console's output code page is UTF-8 meanwhile, for whatever else writes to it, and
// is put back as it was when this ends. Nothing where the terminal takes UTF-8 as it is.
class ConsoleUtf8 {
 public:
  ConsoleUtf8();
  ~ConsoleUtf8();
  ConsoleUtf8(const ConsoleUtf8&) = delete;
  ConsoleUtf8& operator=(const ConsoleUtf8&) = delete;

 private:
  struct Estado;
  std::unique_ptr<Estado> estado_;
};

// True when the program has a console of its own that nobody typed in: on Windows, opened for it
// alone (GetConsoleProcessList counts one process: Explorer started it by a double click, so the
// window closes as soon as it ends). False from a prompt, with standard input redirected, and on
// other systems.
bool console_so_deste_programa();

// Waits until the user presses Enter (or standard input ends).
void esperar_enter();

}  // namespace plataforma
