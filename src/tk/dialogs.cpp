// The standard Tk dialogs, called word by word, and the one-line text prompt built from Tk widgets.
#include "tk/dialogs.h"

#include "tk/var.h"
#include "tk/widget.h"

namespace tk {

namespace {

// Destroys a dialog's own window on every way out of the call that made it.
struct Fechar {
  Interp& ip;
  std::string caminho;
  ~Fechar() { ip.try_eval({"destroy", caminho}); }
};

// A dialog's own window at `caminho`: withdrawn until it is placed, above `pai`, of a fixed size,
// and the window manager's close button running `ao_fechar`.
Widget janela_de_dialogo(Interp& ip, const std::string& caminho, const std::string& titulo,
                         const std::string& pai, const TclObj& ao_fechar) {
  ip.eval({"toplevel", caminho});
  Widget janela(ip, caminho);
  ip.eval({"wm", "withdraw", janela});
  ip.eval({"wm", "title", janela, titulo});
  ip.eval({"wm", "transient", janela, pai});
  ip.eval({"wm", "resizable", janela, 0, 0});
  ip.eval({"wm", "protocol", janela, "WM_DELETE_WINDOW", ao_fechar});
  return janela;
}

const char* nome_icone(Icon icone) {
  switch (icone) {
    case Icon::info:
      return "info";
    case Icon::warning:
      return "warning";
    case Icon::error:
      return "error";
    case Icon::question:
      return "question";
  }
  return "info";
}

const char* nome_botoes(Buttons botoes) {
  switch (botoes) {
    case Buttons::ok:
      return "ok";
    case Buttons::okcancel:
      return "okcancel";
    case Buttons::yesno:
      return "yesno";
    case Buttons::yesnocancel:
      return "yesnocancel";
  }
  return "ok";
}

TclObj lista_tipos(const std::vector<FileType>& tipos) {
  std::vector<TclObj> itens;
  for (const auto& t : tipos) {
    std::vector<TclObj> padroes(t.patterns.begin(), t.patterns.end());
    itens.push_back(TclObj::list({TclObj(t.label), TclObj::list(padroes)}));
  }
  return TclObj::list(itens);
}

// Tk's own file dialog (X11) reads the name typed while several files may be chosen as a Tcl list,
// so "foto da loja.jpg" became three names, each refused. Its Return handler again, except that a
// typed text naming an existing file or folder as a whole, or that is no list, is one name. Static
// text: the typed name reaches it only as the entry's value.
constexpr const char* ENTRADA_DO_DIALOGO = R"tcl(
    upvar ::tk::dialog::file::[winfo name $w] data
    set text [$data(ent) get]
    set nomes [list $text]
    if {$data(-multiple) && ![file exists [JoinFile $data(selectPath) $text]]
        && ![catch {llength $text}]} {
        set nomes $text
    }
    foreach t $nomes {
        VerifyFileName $w $t
    }
)tcl";

// Installs ENTRADA_DO_DIALOGO over Tk's handler, once Tk has loaded its dialog (loaded on first
// use, which would otherwise put the original back).
void nomes_digitados_inteiros(Interp& ip) {
  if (ip.eval({"tk", "windowingsystem"}).text() != "x11") return;
  ip.eval({"auto_load", "::tk::dialog::file::"});
  ip.eval({"proc", "::tk::dialog::file::ActivateEnt", "w", ENTRADA_DO_DIALOGO});
}

}  // namespace

void idioma_dos_dialogos(Interp& interp, const std::string& locale) {
  interp.eval({"package", "require", "msgcat"});
  interp.eval({"::msgcat::mclocale", locale});
  const TclObj pasta = interp.eval({"file", "join", interp.eval({"set", "::tk_library"}), "msgs"});
  // Loaded into Tk's namespace, where its dialogs look their texts up.
  interp.eval({"namespace", "eval", "::tk", TclObj::list({"::msgcat::mcload", pasta})});
  // Tk's file dialog asks for this text with two blanks, which no catalogue has: the one-blank
  // text's translation serves for both, so no English reaches the user.
  const TclObj traduzido =
      interp.eval({"namespace", "eval", "::tk",
                   TclObj::list({"::msgcat::mc", "File \"%1$s\" does not exist."})});
  interp.eval(
      {"namespace", "eval", "::tk",
       TclObj::list({"::msgcat::mcset", locale, "File \"%1$s\"  does not exist.", traduzido})});
}

std::string TkDialogs::message(Icon icone, Buttons botoes, const std::string& titulo,
                               const std::string& texto, const std::string& pai) {
  return interp_
      .eval({"tk_messageBox", "-icon", nome_icone(icone), "-type", nome_botoes(botoes), "-title",
             titulo, "-message", texto, "-parent", pai})
      .text();
}

std::vector<std::string> TkDialogs::open_files(const std::string& titulo,
                                               const std::vector<FileType>& tipos,
                                               const std::string& pai) {
  nomes_digitados_inteiros(interp_);
  // The answer is a Tcl list: names with blanks or braces stay whole only when split as a list.
  std::vector<std::string> nomes;
  for (const auto& item : interp_
                              .eval({"tk_getOpenFile", "-multiple", "1", "-title", titulo,
                                     "-filetypes", lista_tipos(tipos), "-parent", pai})
                              .elements()) {
    nomes.push_back(item.text());
  }
  return nomes;
}

std::string TkDialogs::open_file(const std::string& titulo, const std::vector<FileType>& tipos,
                                 const std::string& pai) {
  return interp_
      .eval({"tk_getOpenFile", "-title", titulo, "-filetypes", lista_tipos(tipos), "-parent", pai})
      .text();
}

std::string TkDialogs::choose_directory(const std::string& titulo, const std::string& inicial,
                                        const std::string& pai) {
  std::vector<TclObj> palavras{"tk_chooseDirectory", "-title", titulo, "-parent", pai};
  if (!inicial.empty()) {
    palavras.emplace_back("-initialdir");
    palavras.emplace_back(inicial);
  }
  return interp_.eval(palavras).text();
}

std::optional<std::string> TkDialogs::ask_string(const std::string& titulo,
                                                 const std::string& texto,
                                                 const std::string& inicial,
                                                 const std::string& pai) {
  const std::string caminho = (pai == "." ? std::string() : pai) + ".mv_pergunta";
  // A key bound application-wide can ask again from inside the open prompt: one at a time.
  if (interp_.eval({"winfo", "exists", caminho}).to_bool()) return std::nullopt;
  // The buttons and keys only set `resposta`; the nested event loop below waits for it. Every
  // script is a list of words, and the variable's name holds no "%" for bind to substitute.
  Var resposta(interp_, "");
  Var valor(interp_, inicial);
  const TclObj ok = TclObj::list({"set", resposta.name(), "ok"});
  const TclObj cancelar = TclObj::list({"set", resposta.name(), "cancelar"});

  // Gone on every way out, before the variables its widgets and bindings name.
  const Fechar fechar{interp_, caminho};
  const Widget janela = janela_de_dialogo(interp_, caminho, titulo, pai, cancelar);
  auto corpo = janela.child("ttk::frame", {"-padding", 12});
  corpo.pack({"-fill", "both", "-expand", 1});
  corpo.child("ttk::label", {"-text", texto, "-justify", "left"}).pack({"-anchor", "w"});
  auto entrada = corpo.child("ttk::entry", {"-textvariable", valor, "-width", 40});
  entrada.pack({"-fill", "x", "-pady", TclObj::list({6, 10})});
  auto botoes = corpo.child("ttk::frame");
  botoes.pack({"-fill", "x"});
  botoes.child("ttk::button", {"-text", "Cancelar", "-command", cancelar}).pack({"-side", "right"});
  botoes.child("ttk::button", {"-text", "OK", "-command", ok, "-default", "active"})
      .pack({"-side", "right", "-padx", TclObj::list({0, 6})});
  interp_.eval({"bind", janela, "<Return>", ok});
  interp_.eval({"bind", janela, "<KP_Enter>", ok});
  interp_.eval({"bind", janela, "<Escape>", cancelar});
  // Destroyed by someone else (the main window closing): the wait must end too.
  interp_.eval({"bind", janela, "<Destroy>", cancelar});
  entrada.call({"selection", "range", 0, "end"});
  entrada.call({"icursor", "end"});

  // Tk's own dialogs centre, grab and restore focus with these procedures of its library.
  interp_.eval({"::tk::PlaceWindow", janela, "widget", pai});
  interp_.eval({"::tk::SetFocusGrab", janela, entrada});
  interp_.eval({"tkwait", "variable", resposta.name()});
  const bool confirmado = resposta.text() == "ok";
  const std::string lido = valor.text();
  if (janela.exists()) interp_.try_eval({"::tk::RestoreFocusGrab", janela, entrada, "destroy"});
  if (!confirmado) return std::nullopt;
  return lido;
}

int TkDialogs::choose(Icon icone, const std::string& titulo, const std::string& texto,
                      const std::vector<std::string>& botoes, int padrao, const std::string& pai) {
  const int fuga = static_cast<int>(botoes.size()) - 1;
  const std::string caminho = (pai == "." ? std::string() : pai) + ".mv_escolha";
  if (botoes.empty() || interp_.eval({"winfo", "exists", caminho}).to_bool()) return fuga;
  // As in ask_string: the buttons only set `resposta` (a list of words each), the loop waits.
  Var resposta(interp_, "");
  const TclObj sair = TclObj::list({"set", resposta.name(), fuga});
  const Fechar fechar{interp_, caminho};
  const Widget janela = janela_de_dialogo(interp_, caminho, titulo, pai, sair);
  auto corpo = janela.child("ttk::frame", {"-padding", 14});
  corpo.pack({"-fill", "both", "-expand", 1});
  auto linha = corpo.child("ttk::frame");
  linha.pack({"-fill", "x"});
  // Tk's own message-box icons, which its library makes when the first message box is shown.
  const std::string imagem =
      std::string("::tk::icons::") + (icone == Icon::info ? "information" : nome_icone(icone));
  if (!interp_.try_eval({"image", "type", imagem})) {
    interp_.try_eval({"source", interp_.eval({"file", "join", interp_.eval({"set", "::tk_library"}),
                                              "icons.tcl"})});
  }
  if (interp_.try_eval({"image", "type", imagem})) {
    linha.child("ttk::label", {"-image", imagem})
        .pack({"-side", "left", "-anchor", "n", "-padx", TclObj::list({0, 12})});
  }
  linha.child("ttk::label", {"-text", texto, "-justify", "left", "-wraplength", 420})
      .pack({"-side", "left", "-anchor", "w"});
  auto fila = corpo.child("ttk::frame");
  fila.pack({"-fill", "x", "-pady", TclObj::list({14, 0})});
  Widget foco;
  for (int i = fuga; i >= 0; --i) {
    std::vector<TclObj> opcoes{"-text", botoes[static_cast<std::size_t>(i)], "-command",
                               TclObj::list({"set", resposta.name(), i})};
    if (i == padrao) {
      opcoes.emplace_back("-default");
      opcoes.emplace_back("active");
    }
    auto b = fila.child("ttk::button", opcoes);
    b.pack({"-side", "right", "-padx", TclObj::list({6, 0})});
    if (i == padrao) foco = b;
  }
  if (padrao >= 0 && padrao <= fuga) {
    interp_.eval({"bind", janela, "<Return>", TclObj::list({"set", resposta.name(), padrao})});
  }
  interp_.eval({"bind", janela, "<Escape>", sair});
  interp_.eval({"bind", janela, "<Destroy>", sair});
  interp_.eval({"::tk::PlaceWindow", janela, "widget", pai});
  interp_.eval({"::tk::SetFocusGrab", janela, foco ? foco : corpo});
  interp_.eval({"tkwait", "variable", resposta.name()});
  int escolha = fuga;
  try {
    escolha = static_cast<int>(resposta.to_int());
  } catch (const TclError&) {
  }
  if (janela.exists()) {
    interp_.try_eval({"::tk::RestoreFocusGrab", janela, foco ? foco : corpo, "destroy"});
  }
  return escolha;
}

}  // namespace tk
