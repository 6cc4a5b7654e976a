// The standard Tk dialogs, called word by word.
#include "tk/dialogs.h"

namespace tk {

namespace {

const char* nome_icone(Icon icone) {
  switch (icone) {
    case Icon::info: return "info";
    case Icon::warning: return "warning";
    case Icon::error: return "error";
    case Icon::question: return "question";
  }
  return "info";
}

const char* nome_botoes(Buttons botoes) {
  switch (botoes) {
    case Buttons::ok: return "ok";
    case Buttons::okcancel: return "okcancel";
    case Buttons::yesno: return "yesno";
    case Buttons::yesnocancel: return "yesnocancel";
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

std::string TkDialogs::message(Icon icone, Buttons botoes, const std::string& titulo, const std::string& texto,
                               const std::string& pai) {
  return interp_
      .eval({"tk_messageBox", "-icon", nome_icone(icone), "-type", nome_botoes(botoes), "-title", titulo,
             "-message", texto, "-parent", pai})
      .text();
}

std::vector<std::string> TkDialogs::open_files(const std::string& titulo, const std::vector<FileType>& tipos,
                                               const std::string& pai) {
  // The answer is a Tcl list: names with blanks or braces stay whole only when split as a list.
  std::vector<std::string> nomes;
  for (const auto& item : interp_
                              .eval({"tk_getOpenFile", "-multiple", "1", "-title", titulo, "-filetypes",
                                     lista_tipos(tipos), "-parent", pai})
                              .elements()) {
    nomes.push_back(item.text());
  }
  return nomes;
}

std::string TkDialogs::open_file(const std::string& titulo, const std::vector<FileType>& tipos,
                                 const std::string& pai) {
  return interp_.eval({"tk_getOpenFile", "-title", titulo, "-filetypes", lista_tipos(tipos), "-parent", pai})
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

}  // namespace tk
