// The "Area selecionada" editor: filling it from the record, its enabled state, the fine-adjust
// toggle, the composite sliders and the edits they make.
#include <cmath>

#include "app/painel_areas.h"
#include "engine/area.h"
#include "engine/caracteres.h"

namespace app {

namespace {

const char* texto_ancora(engine::Ancora a) {
  return a == engine::Ancora::topo ? "topo" : "centro";
}

}  // namespace

void PainelAreas::_slider(const tk::Widget& pai, const std::string& rotulo, tk::Var& var, double mn,
                          double mx, logica::CampoArea campo, bool is_pct,
                          std::optional<double> passo) {
  auto s = std::make_unique<Slider>();
  Slider& r = *s;
  r.campo = campo;
  r.rotulo = rotulo;
  r.var = &var;
  r.regra = logica::RegraSlider{mn, mx, passo.value_or(is_pct ? 0.01 : 1.0), is_pct};

  auto linha = pai.child("ttk::frame");
  linha.pack({"-fill", "x", "-pady", ctx_.px(2)});
  r.linha = linha;
  linha.child("ttk::label", {"-text", rotulo, "-width", 9}).pack({"-side", "left"});
  r.escala =
      linha.child("ttk::scale", {"-from", mn, "-to", mx, "-orient", "horizontal", "-variable", var,
                                 "-command", cmd_([this, &r] { _slider_mover(r); })});
  r.escala.pack({"-side", "left", "-fill", "x", "-expand", 1, "-padx", ctx_.px(4)});
  r.texto = tk::Var(ctx_.interp, "");
  r.entrada =
      linha.child("ttk::entry", {"-width", 5, "-justify", "right", "-textvariable", r.texto});
  r.entrada.pack({"-side", "left", "-padx", ui::par(ctx_, 2, 0)});
  const auto& confirmar = cmd_([this, &r] { _slider_confirmar(r); });
  r.entrada.bind("<Return>", confirmar);
  r.entrada.bind("<FocusOut>", confirmar);
  ui::botao(linha, "\u2013", cmd_([this, &r] { _slider_passo(r, -1); }), {"-width", 2})
      .pack({"-side", "left", "-padx", ctx_.px(2)});
  ui::botao(linha, "+", cmd_([this, &r] { _slider_passo(r, 1); }), {"-width", 2})
      .pack({"-side", "left"});

  // The entry follows the variable, whoever writes it (also while the editor is being filled).
  auto mostrar = [&r] {
    double v = 0;
    try {
      v = r.var->to_double();
    } catch (const tk::TclError&) {
      return;
    }
    const std::string texto = std::to_string(r.regra.mostrado(v));
    if (r.texto.text() != texto) r.texto.set(texto);
  };
  mostrar();
  var.watch(mostrar);
  _sliders.push_back(std::move(s));
}

void PainelAreas::_atualiza_editor_estado() {
  const auto* selecionada = areas_.selecionada();
  const bool ativo = selecionada != nullptr;
  auto ligar = [this](const tk::TclObj& raiz, bool ligado) {
    for (const auto& w : ui::descendentes(ctx_.interp, raiz)) {
      const std::string classe = ctx_.interp.eval({"winfo", "class", w}).text();
      // Themed widgets all share the state command; classic ones take -state where they have it.
      if (!classe.empty() && classe.front() == 'T') {
        ctx_.interp.try_eval({w, "state", ligado ? "!disabled" : "disabled"});
      } else {
        ctx_.interp.try_eval({w, "configure", "-state", ligado ? "normal" : "disabled"});
      }
    }
  };
  ligar(box, ativo);
  // With corners the turn and the place are theirs: a new angle would change nothing on the photo,
  // and the box's edges would only change the design's proportions inside the same corners.
  const bool com_cantos = ativo && selecionada->cantos;
  if (com_cantos) {
    for (const auto& s : _sliders) {
      using logica::CampoArea;
      const CampoArea c = s->campo;
      if (c == CampoArea::angulo || c == CampoArea::x0 || c == CampoArea::x1 ||
          c == CampoArea::y0 || c == CampoArea::y1) {
        ligar(s->linha, false);
      }
    }
  }
  if (lbl_fino_cantos) {
    lbl_fino_cantos.configure(
        {"-text",
         com_cantos ? "Com Perspectiva, o lugar e dos cantos: arraste-os no quadro." : ""});
  }
  if (ativo) {
    btn_fonte.configure(
        {"-text", e_tipo.text() == "fixo" ? "Escolher imagem..." : "Escolher pasta..."});
  }
}

void PainelAreas::_carregar_editor() {
  _loading = true;
  if (const auto* s = areas_.selecionada()) {
    e_nome.set(s->nome);
    e_tipo.set(s->tipo == engine::TipoArea::fixo    ? "fixo"
               : s->tipo == engine::TipoArea::texto ? "texto"
                                                    : "arte");
    e_larg.set(s->larg);
    e_ancora.set(texto_ancora(s->ancora));
    e_x0.set(s->x0);
    e_y0.set(s->y0);
    e_x1.set(s->x1);
    e_y1.set(s->y1);
    e_angulo.set(s->angulo);
    e_realismo.set(s->realismo);
    e_perspectiva.set(s->cantos ? 1 : 0);
    e_curvatura.set(s->curvatura);
    lbl_fonte.configure(
        {"-text", s->fonte().empty() ? std::string("(nada)") : engine::nome_arquivo(s->fonte())});
  } else {
    e_nome.set("");
    lbl_fonte.configure({"-text", "(nada)"});
  }
  _carregar_editor_texto();
  _loading = false;
  _atualiza_editor_estado();
  _mostra_logo_mk();
}

void PainelAreas::_toggle_fino() {
  if (!ctx_.interp.eval({"winfo", "manager", box_fino}).text().empty()) {
    ctx_.interp.eval({"pack", "forget", box_fino});
    btn_fino.configure({"-text", "\u25B8 Ajuste fino do quadro"});
    return;
  }
  box_fino.pack({"-fill", "x"});
  btn_fino.configure({"-text", "\u25BE Ajuste fino do quadro"});
  _atualiza_editor_estado();
}

void PainelAreas::_editar(logica::CampoArea campo, const std::string& valor) {
  if (_loading) return;
  // The list box shows the name.
  if (areas_.editar(campo, valor)) _refresh_lista();
}

void PainelAreas::_editar(logica::CampoArea campo, engine::Ancora valor) {
  if (!_loading) areas_.editar(campo, valor);
}

void PainelAreas::_editar(logica::CampoArea campo, double valor) {
  if (!_loading) areas_.editar(campo, valor);
}

void PainelAreas::_perspectiva() {
  if (_loading) return;
  const auto [largura, altura] = tamanho_foto();
  bool ligar = false;
  try {
    ligar = e_perspectiva.to_bool();
  } catch (const tk::TclError&) {
  }
  if (!areas_.definir_perspectiva(ligar, largura, altura)) {
    const auto* s = areas_.selecionada();
    e_perspectiva.set(s && s->cantos ? 1 : 0);
  }
}

void PainelAreas::_slider_aplicar(Slider& s) {
  if (_loading) return;
  try {
    _editar(s.campo, s.regra.aplicado(s.var->to_double()));
  } catch (const tk::TclError&) {
    // The variable holds no number (a script wrote text into it): nothing to store.
  }
}

void PainelAreas::_slider_mover(Slider& s) {
  _slider_aplicar(s);
}

void PainelAreas::_slider_passo(Slider& s, int sinal) {
  double v = 0;
  try {
    v = s.var->to_double();
  } catch (const tk::TclError&) {
    return;
  }
  s.var->set(s.regra.passo_de(v, sinal));
  _slider_aplicar(s);
}

void PainelAreas::_slider_confirmar(Slider& s) {
  const std::string texto = s.texto.text();
  const auto lido = s.regra.lido(texto);
  if (!lido) {
    // Not a number: the entry shows the slider's number again and nothing changes, which the log
    // says, so a typed value is not silently lost.
    if (!engine::aparar(texto).empty()) {
      ctx_.info("'" + texto + "' nao e um numero: " + s.rotulo + " ficou como estava.\n");
    }
    try {
      s.texto.set(std::to_string(s.regra.mostrado(s.var->to_double())));
    } catch (const tk::TclError&) {
    }
    return;
  }
  s.var->set(*lido);
  _slider_aplicar(s);
}

}  // namespace app
