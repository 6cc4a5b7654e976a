// What every panel of the window shares: the interpreter, the services, the fonts, the log, and a
// home for the Tcl commands a panel creates.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/loja.h"
#include "logica/relogio.h"
#include "plataforma/tela.h"
#include "tk/command.h"
#include "tk/dialogs.h"
#include "tk/interp.h"
#include "tk/widget.h"

namespace app {

// What the window takes from its surroundings; `main` passes the real ones, tests their doubles.
// Anything left empty gets the real service when the window is built.
struct Servicos {
  ConfigLoja loja = ConfigLoja::embutida();
  std::shared_ptr<tk::Dialogs> dialogos;                   // the standard Tk dialogs
  std::function<void(const std::string&)> abrir_endereco;  // the default browser
  std::function<void(const std::string&)> abrir_arquivo;   // the default application of a file
  std::string arq_modelos;  // the model library file: <data folder>/modelos.json
  std::string arq_prefs;    // the preferences file: <data folder>/prefs.json
  logica::Relogio relogio;  // the clock of undo merging and of the time left

  // Points the two files at the data folder `pasta` (UTF-8).
  void usar_pasta_dados(const std::string& pasta);
};

// The Tcl commands of one owner, deleted with it. A panel's commands name its own methods, so the
// panel keeps them for exactly its own life.
class Comandos {
 public:
  explicit Comandos(tk::Interp& interp) : interp_(interp) {}
  // A command that calls `fn` and ignores its arguments.
  const tk::Command& operator()(std::function<void()> fn);
  // A command that sees its call (event fields, extra words).
  const tk::Command& evento(tk::Callback fn);
  // Deletes every command made so far (for a window rebuilt from scratch).
  void limpar() { itens_.clear(); }

 private:
  tk::Interp& interp_;
  std::deque<tk::Command> itens_;
};

// Shared by all panels for the window's life; made by App before any panel.
class Contexto {
 public:
  Contexto(tk::Interp& interp, Servicos servicos);

  tk::Interp& interp;
  tk::Widget root;
  Servicos servicos;
  tk::Dialogs& dialogos() const { return *servicos.dialogos; }

  // The display's scale (1 at 96 pixels an inch, 1.5 at Windows' 150%): every size the window
  // gives in pixels goes through px(), as fonts in points grow with the display by themselves.
  double escala = 1.0;
  int px(int pixels) const;
  // The work areas of the screens, the primary first (the whole screen where the system names
  // none), and the first of them, where windows open.
  std::vector<plataforma::Retangulo> areas_de_trabalho() const;
  plataforma::Retangulo area_de_trabalho() const { return areas_de_trabalho().front(); }

  // A font description in the interface family (or the monospaced one).
  tk::TclObj fonte(int pontos, bool negrito = false) const;
  tk::TclObj fonte_mono(int pontos) const;

  // Appends text to the log pane as it is (callers end their lines with "\n"). Set by the panel
  // that owns the log pane; before that, text goes nowhere.
  std::function<void(const std::string&)> info = [](const std::string&) {};

  // Opens a file or folder with the desktop; a failure is one line in the log, never a box.
  void _abrir_arquivo(const std::string& caminho) const;

 private:
  std::string familia_ui_, familia_mono_;
};

// Building blocks of the window's layout, the same in every panel.
namespace ui {

// A pair of pads: (before, after), in pixels at 100%, scaled to the display.
tk::TclObj par(const Contexto& ctx, int antes, int depois);
// A ttk button with a caption and a command, plus any further options.
tk::Widget botao(const tk::Widget& pai, const std::string& texto, const tk::Command& cmd,
                 std::vector<tk::TclObj> extra = {});
// A left-aligned label in the muted hint style.
tk::Widget dica(const tk::Widget& pai, const std::string& texto);
// A section title in bold.
tk::Widget titulo(const Contexto& ctx, const tk::Widget& pai, const std::string& texto);
// A horizontal line between sections, packed.
void separador(const Contexto& ctx, const tk::Widget& pai);
// Every widget below `w`, at any depth, parents before their children.
std::vector<tk::TclObj> descendentes(tk::Interp& interp, const tk::TclObj& w);

}  // namespace ui

}  // namespace app
