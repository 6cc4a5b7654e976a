// The area editor's slider rows and its enabled state.
#include <cmath>

#include "app/painel_areas.h"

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

void PainelAreas::_slider(const tk::Widget& pai, const std::string& rotulo, tk::Var& var, double mn, double mx,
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
                                        "-command", cmd_([this, &r] { _slider_mover(r); })});
  r.escala.pack({"-side", "left", "-fill", "x", "-expand", 1, "-padx", 4});
  r.entrada = linha.child("ttk::entry", {"-width", 5, "-justify", "right"});
  r.entrada.pack({"-side", "left", "-padx", ui::par(2, 0)});
  const auto& confirmar = cmd_([this, &r] { _slider_confirmar(r); });
  r.entrada.bind("<Return>", confirmar);
  r.entrada.bind("<FocusOut>", confirmar);
  ui::botao(linha, "\u2013", cmd_([this, &r] { _slider_passo(r, -1); }), {"-width", 2}).pack({"-side", "left", "-padx", 2});
  ui::botao(linha, "+", cmd_([this, &r] { _slider_passo(r, 1); }), {"-width", 2}).pack({"-side", "left"});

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

void PainelAreas::_atualiza_editor_estado() {
  const bool ativo = areas_.sel.has_value();
  std::vector<tk::TclObj> widgets;
  descendentes(ctx_.interp, box, widgets);
  for (const auto& w : widgets) {
    const std::string classe = ctx_.interp.eval({"winfo", "class", w}).text();
    // Themed widgets all share the state command; classic ones take -state where they have it.
    if (!classe.empty() && classe.front() == 'T') {
      ctx_.interp.try_eval({w, "state", ativo ? "!disabled" : "disabled"});
    } else {
      ctx_.interp.try_eval({w, "configure", "-state", ativo ? "normal" : "disabled"});
    }
  }
  if (ativo) {
    btn_fonte.configure({"-text", e_tipo.text() == "fixo" ? "Escolher imagem..." : "Escolher pasta..."});
  }
}

void PainelAreas::_slider_mover(Slider&) {}
void PainelAreas::_slider_passo(Slider&, int) {}
void PainelAreas::_slider_confirmar(Slider&) {}

}  // namespace app
