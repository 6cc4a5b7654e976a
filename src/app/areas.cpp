// The area list and editor: the slider rows and the editor's enabled state. The editing handlers
// come with the area editor and do nothing yet.
#include <cmath>

#include "app/app.h"

namespace app {

namespace {

// The number a slider's entry shows: a whole percent, or whole degrees (half to even).
std::string numero_mostrado(double valor, bool is_pct) {
  return std::to_string(std::lrint(is_pct ? valor * 100.0 : valor));
}

// Every widget below `w`, at any depth.
void descendentes(tk::Interp& interp, const tk::TclObj& w, std::vector<tk::TclObj>& saida) {
  for (const auto& filho : interp.eval({"winfo", "children", w}).elements()) {
    saida.push_back(filho);
    descendentes(interp, filho, saida);
  }
}

}  // namespace

void App::_slider(const tk::Widget& pai, const std::string& rotulo, tk::Var& var, double mn, double mx,
                  const std::string& campo, bool is_pct, std::optional<double> passo) {
  auto s = std::make_unique<Slider>();
  Slider& r = *s;
  r.campo = campo;
  r.var = &var;
  r.mn = mn;
  r.mx = mx;
  r.is_pct = is_pct;
  r.passo = passo.value_or(is_pct ? 0.01 : 1.0);

  auto linha = pai.child("ttk::frame");
  linha.pack({"-fill", "x", "-pady", 2});
  linha.child("ttk::label", {"-text", rotulo, "-width", 9}).pack({"-side", "left"});
  r.escala = linha.child("ttk::scale", {"-from", mn, "-to", mx, "-orient", "horizontal", "-variable", var,
                                        "-command", _cmd([this, &r] { _slider_mover(r); })});
  r.escala.pack({"-side", "left", "-fill", "x", "-expand", 1, "-padx", 4});
  r.entrada = linha.child("ttk::entry", {"-width", 5, "-justify", "right"});
  r.entrada.pack({"-side", "left", "-padx", tk::TclObj::list({2, 0})});
  const auto& confirmar = _cmd([this, &r] { _slider_confirmar(r); });
  r.entrada.bind("<Return>", confirmar);
  r.entrada.bind("<FocusOut>", confirmar);
  linha.child("ttk::button", {"-text", "\u2013", "-width", 2, "-command", _cmd([this, &r] { _slider_passo(r, -1); })})
      .pack({"-side", "left", "-padx", 2});
  linha.child("ttk::button", {"-text", "+", "-width", 2, "-command", _cmd([this, &r] { _slider_passo(r, 1); })})
      .pack({"-side", "left"});

  // The entry follows the variable, whoever writes it.
  auto mostrar = [&r] {
    double v = 0;
    try {
      v = r.var->to_double();
    } catch (const tk::TclError&) {
      return;
    }
    const std::string texto = numero_mostrado(v, r.is_pct);
    if (r.entrada.call({"get"}).text() != texto) {
      r.entrada.call({"delete", 0, "end"});
      r.entrada.call({"insert", 0, texto});
    }
  };
  mostrar();
  var.watch(mostrar);
  _sliders.push_back(std::move(s));
}

void App::_atualiza_editor_estado() {
  const bool ativo = sel.has_value();
  std::vector<tk::TclObj> widgets;
  descendentes(interp, box, widgets);
  for (const auto& w : widgets) {
    const std::string classe = interp.eval({"winfo", "class", w}).text();
    // Themed widgets all share the state command; classic ones take -state where they have it.
    if (!classe.empty() && classe.front() == 'T') {
      interp.try_eval({w, "state", ativo ? "!disabled" : "disabled"});
    } else {
      interp.try_eval({w, "configure", "-state", ativo ? "normal" : "disabled"});
    }
  }
  if (ativo) {
    btn_fonte.configure({"-text", e_tipo.text() == "fixo" ? "Escolher imagem..." : "Escolher pasta..."});
  }
}

// Handlers of the area list and editor; they come with the area editor.
void App::_undo() {}
void App::_remover() {}
void App::_duplicar() {}
void App::_novo_modo() {}
void App::_sel_lista() {}
void App::_editar(const std::string&, const nlohmann::ordered_json&) {}
void App::_troca_tipo() {}
void App::_escolher_fonte() {}
void App::_logo_por_mockup_dialog() {}
void App::_toggle_fino() {}
void App::_slider_mover(Slider&) {}
void App::_slider_passo(Slider&, int) {}
void App::_slider_confirmar(Slider&) {}

}  // namespace app
