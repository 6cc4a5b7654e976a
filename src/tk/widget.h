// Widgets by path name: creation, configuration, geometry and event bindings, all as object words.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tk/command.h"
#include "tk/interp.h"
#include "tk/obj.h"

namespace tk {

// A %-field that Tk substitutes into a binding's script (`%D`, `%x`, ...).
struct EventField {
  char code;
};

// The fields our bindings use.
namespace ev {
inline constexpr EventField delta{'D'};  // wheel amount, 120 per notch
inline constexpr EventField x{'x'};      // pointer position in the widget
inline constexpr EventField y{'y'};
inline constexpr EventField width{'w'};  // new size in <Configure>
inline constexpr EventField height{'h'};
inline constexpr EventField widget{'W'};  // path of the widget that got the event
inline constexpr EventField keysym{'K'};
inline constexpr EventField state{'s'};  // modifier and button mask
}  // namespace ev

// A handle on one Tk widget by its path name; copying the handle does not copy the widget.
class Widget {
 public:
  Widget() = default;
  Widget(Interp& interp, std::string path) : interp_(&interp), path_(std::move(path)) {}
  // The main window ".".
  static Widget root(Interp& interp) { return Widget(interp, "."); }

  // Creates a child of Tk type `tipo` ("ttk::button", "canvas", ...) under a fresh name.
  Widget child(std::string_view tipo, const std::vector<TclObj>& opcoes = {}) const;

  // Runs `path palavras...` (a widget subcommand) and returns its result.
  TclObj call(const std::vector<TclObj>& palavras) const;
  void configure(const std::vector<TclObj>& opcoes) const;
  TclObj cget(std::string_view opcao) const;
  // `pack path opcoes...` and `grid path opcoes...`.
  void pack(const std::vector<TclObj>& opcoes = {}) const;
  void grid(const std::vector<TclObj>& opcoes = {}) const;
  // `winfo que path`, e.g. winfo("reqheight").
  TclObj winfo(std::string_view que) const;
  // Binds `sequencia` on this widget to `cmd`, which receives the fields, then `extras`.
  void bind(std::string_view sequencia, const Command& cmd,
            const std::vector<EventField>& campos = {},
            const std::vector<TclObj>& extras = {}) const;
  void destroy() const;
  bool exists() const;

  const std::string& path() const { return path_; }
  Interp& interp() const { return *interp_; }
  explicit operator bool() const { return interp_ != nullptr; }
  operator TclObj() const { return TclObj(path_); }

 private:
  Interp* interp_ = nullptr;
  std::string path_;
};

// `bind tag sequencia script` where the script calls `cmd` with the %-fields and then the `extras`
// words. Tk %-substitutes a binding's script even inside quoted words, so every "%" of the extras
// is doubled here. `tag` is a widget path, a class name or "all".
void bind(Interp& interp, std::string_view tag, std::string_view sequencia, const Command& cmd,
          const std::vector<EventField>& campos = {}, const std::vector<TclObj>& extras = {});

// Removes the binding of `sequencia` from `tag`.
void unbind(Interp& interp, std::string_view tag, std::string_view sequencia);

// The font families Tk can use on this display.
std::vector<std::string> font_families(Interp& interp);

}  // namespace tk
