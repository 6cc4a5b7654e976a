// Widget calls built as object vectors: no widget text is ever parsed as a script.
#include "tk/widget.h"

namespace tk {

namespace {

// The head is taken by value and the rest appended: {"pack", ".w3"} plus {"-side", "left"} gives
// pack .w3 -side left.
std::vector<TclObj> com_prefixo(std::vector<TclObj> inicio, const std::vector<TclObj>& resto) {
  inicio.insert(inicio.end(), resto.begin(), resto.end());
  return inicio;
}

}  // namespace

// The child path is the parent path plus a serial: under "." it gives ".w5", and under ".w5" it
// gives ".w5.w6". The root is special-cased to avoid "..w5". If Tk fails to create the widget, the
// call throws and no handle is returned.
Widget Widget::child(std::string_view tipo, const std::vector<TclObj>& opcoes) const {
  std::string nome = (path_ == "." ? "" : path_) + ".w" + std::to_string(interp_->next_serial());
  interp_->eval(com_prefixo({TclObj(tipo), TclObj(nome)}, opcoes));
  return Widget(*interp_, std::move(nome));
}

TclObj Widget::call(const std::vector<TclObj>& palavras) const {
  return interp_->eval(com_prefixo({TclObj(path_)}, palavras));
}

void Widget::configure(const std::vector<TclObj>& opcoes) const {
  interp_->eval(com_prefixo({TclObj(path_), "configure"}, opcoes));
}

TclObj Widget::cget(std::string_view opcao) const {
  return interp_->eval({TclObj(path_), "cget", TclObj(opcao)});
}

void Widget::pack(const std::vector<TclObj>& opcoes) const {
  interp_->eval(com_prefixo({"pack", TclObj(path_)}, opcoes));
}

void Widget::grid(const std::vector<TclObj>& opcoes) const {
  interp_->eval(com_prefixo({"grid", TclObj(path_)}, opcoes));
}

TclObj Widget::winfo(std::string_view que) const {
  return interp_->eval({"winfo", TclObj(que), TclObj(path_)});
}

void Widget::bind(std::string_view sequencia, const Command& cmd,
                  const std::vector<EventField>& campos, const std::vector<TclObj>& extras) const {
  tk::bind(*interp_, path_, sequencia, cmd, campos, extras);
}

void Widget::destroy() const {
  interp_->eval({"destroy", TclObj(path_)});
}

// A default handle with no interpreter reports false without calling Tcl.
bool Widget::exists() const {
  return interp_ && interp_->eval({"winfo", "exists", TclObj(path_)}).to_bool();
}

// The script is one list: the command name, a %-code for each field for bind to substitute, then
// the extras. The name and extras have their % doubled, so only the field codes are substituted,
// and list quoting keeps each extra one word. Command ::mv::cmd3 with field x and extra "a b"
// gives "::mv::cmd3 %x {a b}".
void bind(Interp& interp, std::string_view tag, std::string_view sequencia, const Command& cmd,
          const std::vector<EventField>& campos, const std::vector<TclObj>& extras) {
  std::vector<TclObj> script{TclObj(escape_percent(cmd.name()))};
  for (const auto& campo : campos) script.emplace_back(std::string{'%', campo.code});
  for (const auto& extra : extras) script.emplace_back(escape_percent(extra.text()));
  interp.eval({"bind", TclObj(tag), TclObj(sequencia), TclObj::list(script)});
}

// An empty script removes the binding for this tag and sequence.
void unbind(Interp& interp, std::string_view tag, std::string_view sequencia) {
  interp.eval({"bind", TclObj(tag), TclObj(sequencia), ""});
}

// Each family in Tk's list comes back as standard UTF-8 text.
std::vector<std::string> font_families(Interp& interp) {
  std::vector<std::string> nomes;
  for (const auto& f : interp.eval({"font", "families"}).elements()) nomes.push_back(f.text());
  return nomes;
}

}  // namespace tk
