// The standard Tk dialogs, called word by word, and the one-line text prompt built from Tk widgets.
#include "tk/dialogs.h"

#include "tk/var.h"
#include "tk/widget.h"

namespace tk {

namespace {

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

}  // namespace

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

  interp_.eval({"toplevel", caminho});
  Widget janela(interp_, caminho);
  // Gone on every way out, before the variables its widgets and bindings name.
  struct Fechar {
    Interp& ip;
    std::string caminho;
    ~Fechar() { ip.try_eval({"destroy", caminho}); }
  } fechar{interp_, caminho};
  interp_.eval({"wm", "withdraw", janela});
  interp_.eval({"wm", "title", janela, titulo});
  interp_.eval({"wm", "transient", janela, pai});
  interp_.eval({"wm", "resizable", janela, 0, 0});
  interp_.eval({"wm", "protocol", janela, "WM_DELETE_WINDOW", cancelar});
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

}  // namespace tk
