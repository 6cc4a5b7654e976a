// Message boxes and the standard file and folder choosers, behind an interface tests replace.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tk/interp.h"

namespace tk {

enum class Icon { info, warning, error, question };
enum class Buttons { ok, okcancel, yesno, yesnocancel };

// One entry of a chooser's file-type list: a label and its glob patterns ("*.png").
struct FileType {
  std::string label;
  std::vector<std::string> patterns;
};

// The program's modal dialogs. `pai` is the path of the window the dialog belongs to ("." for the
// main window). Every dialog runs a nested event loop: timers keep firing while it is open.
class Dialogs {
 public:
  virtual ~Dialogs() = default;

  // A message box; returns the name of the button pressed: "ok", "cancel", "yes" or "no".
  virtual std::string message(Icon icone, Buttons botoes, const std::string& titulo,
                              const std::string& texto, const std::string& pai) = 0;
  // Files chosen in the chooser, in its order; empty when cancelled.
  virtual std::vector<std::string> open_files(const std::string& titulo,
                                              const std::vector<FileType>& tipos,
                                              const std::string& pai) = 0;
  // One file, or "" when cancelled.
  virtual std::string open_file(const std::string& titulo, const std::vector<FileType>& tipos,
                                const std::string& pai) = 0;
  // A folder, or "" when cancelled; `inicial` may be "".
  virtual std::string choose_directory(const std::string& titulo, const std::string& inicial,
                                       const std::string& pai) = 0;
  // A one-line text prompt with OK and Cancel: the entry starts with `inicial`, selected so that
  // typing replaces it; Enter confirms and Escape cancels. Nothing when cancelled or closed, and
  // when a prompt of `pai` is already open.
  virtual std::optional<std::string> ask_string(const std::string& titulo, const std::string& texto,
                                                const std::string& inicial,
                                                const std::string& pai) = 0;

  // A question whose buttons carry captions of their own (`botoes`, left to right; `padrao` is the
  // one Enter presses); returns the index of the button pressed, or the last one (the way out) when
  // the dialog is closed or Escape is pressed. Here answered through `message` as yes, no and
  // cancel, so a double that answers message boxes answers this too.
  virtual int choose(Icon icone, const std::string& titulo, const std::string& texto,
                     const std::vector<std::string>& botoes, int padrao, const std::string& pai) {
    (void)padrao;
    const std::string r = message(icone, Buttons::yesnocancel, titulo, texto, pai);
    const int n = static_cast<int>(botoes.size());
    if (r == "yes" && n > 0) return 0;
    if (r == "no" && n > 1) return 1;
    return n - 1;
  }

  void show_error(const std::string& titulo, const std::string& texto,
                  const std::string& pai = ".") {
    message(Icon::error, Buttons::ok, titulo, texto, pai);
  }
  void show_warning(const std::string& titulo, const std::string& texto,
                    const std::string& pai = ".") {
    message(Icon::warning, Buttons::ok, titulo, texto, pai);
  }
  void show_info(const std::string& titulo, const std::string& texto,
                 const std::string& pai = ".") {
    message(Icon::info, Buttons::ok, titulo, texto, pai);
  }
  // True when the answer was "yes".
  bool ask_yes_no(const std::string& titulo, const std::string& texto,
                  const std::string& pai = ".") {
    return message(Icon::question, Buttons::yesno, titulo, texto, pai) == "yes";
  }
};

// Puts Tk's own dialogs (choosers, message boxes) in the language `locale` of Tk's message
// catalogue
// ("pt"): the locale is set and the catalogue loaded again, since Tk loaded it for the system's
// locale at start. A locale without a catalogue leaves the texts in English.
void idioma_dos_dialogos(Interp& interp, const std::string& locale);

// The real dialogs: tk_messageBox, tk_getOpenFile, tk_chooseDirectory and a prompt of our own.
class TkDialogs : public Dialogs {
 public:
  explicit TkDialogs(Interp& interp) : interp_(interp) {}
  std::string message(Icon icone, Buttons botoes, const std::string& titulo,
                      const std::string& texto, const std::string& pai) override;
  std::vector<std::string> open_files(const std::string& titulo, const std::vector<FileType>& tipos,
                                      const std::string& pai) override;
  std::string open_file(const std::string& titulo, const std::vector<FileType>& tipos,
                        const std::string& pai) override;
  std::string choose_directory(const std::string& titulo, const std::string& inicial,
                               const std::string& pai) override;
  // The dialog is the toplevel <pai>.mv_escolha, built of themed widgets.
  int choose(Icon icone, const std::string& titulo, const std::string& texto,
             const std::vector<std::string>& botoes, int padrao, const std::string& pai) override;
  // The prompt is the toplevel <pai>.mv_pergunta (".mv_pergunta" for the main window).
  std::optional<std::string> ask_string(const std::string& titulo, const std::string& texto,
                                        const std::string& inicial,
                                        const std::string& pai) override;

 private:
  Interp& interp_;
};

}  // namespace tk
