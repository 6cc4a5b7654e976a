// Applying a theme: the ttk styles every themed widget uses, then the panels' plain Tk widgets, and
// the theme button.
#include "app/painel_tema.h"

#include "store/models.h"

namespace app {

namespace {

using tk::TclObj;

TclObj txt(std::string_view cor) {
  return TclObj(cor);
}

// A state map value: state, colour, state, colour...
TclObj mapa(std::initializer_list<std::string_view> itens) {
  std::vector<TclObj> v(itens.begin(), itens.end());
  return TclObj::list(v);
}

}  // namespace

PainelTema::PainelTema(Contexto& ctx, const tk::Widget& barra, std::string tema)
    : tema_atual(std::move(tema)), ctx_(ctx), cmd_(ctx.interp) {
  btn_tema = ui::botao(barra, "", cmd_([this] { _toggle_tema(); }), {"-width", 14});
  btn_tema.pack({"-side", "right"});
}

void PainelTema::_aplicar_tema(const std::string& nome) {
  const Paleta& p = paleta_de(nome);
  tema_atual = nome;
  auto& interp = ctx_.interp;
  interp.try_eval({"ttk::style", "theme", "use", "clam"});

  auto configurar = [&interp](std::string_view estilo, std::vector<TclObj> opcoes) {
    opcoes.insert(opcoes.begin(), {"ttk::style", "configure", TclObj(estilo)});
    interp.eval(opcoes);
  };
  auto mapear = [&interp](std::string_view estilo, std::vector<TclObj> opcoes) {
    opcoes.insert(opcoes.begin(), {"ttk::style", "map", TclObj(estilo)});
    interp.eval(opcoes);
  };

  // The focus ring in the accent colour: in the line colour it was lost against the dark theme.
  configurar(".", {"-background", txt(p.bg), "-foreground", txt(p.txt), "-fieldbackground",
                   txt(p.entry), "-bordercolor", txt(p.line), "-lightcolor", txt(p.card),
                   "-darkcolor", txt(p.card), "-focuscolor", txt(p.accent)});
  // clam's own map paints disabled and hovered parts (the editor while no area is selected, a
  // scroll bar with nothing to scroll) in its light grey; in our colours they blend in instead.
  mapear(".", {"-background", mapa({"disabled", p.bg, "active", p.line}), "-foreground",
               mapa({"disabled", p.mut})});
  configurar("TFrame", {"-background", txt(p.bg)});
  configurar("TLabel", {"-background", txt(p.bg), "-foreground", txt(p.txt)});
  configurar("Muted.TLabel", {"-background", txt(p.bg), "-foreground", txt(p.mut)});
  configurar("TNotebook",
             {"-background", txt(p.bg), "-bordercolor", txt(p.line), "-tabmargins", 0});
  configurar("TNotebook.Tab", {"-background", txt(p.card), "-foreground", txt(p.mut), "-padding",
                               TclObj::list({14, 7}), "-font", ctx_.fonte(10, true)});
  // clam maps the tabs' inner top edge to its own light greys, a bright line over the dark theme.
  mapear("TNotebook.Tab",
         {"-background", mapa({"selected", p.bg}), "-foreground", mapa({"selected", p.accent}),
          "-lightcolor", mapa({"selected", p.card, "!selected", p.card})});
  configurar("TLabelframe", {"-background", txt(p.bg), "-bordercolor", txt(p.line)});
  configurar("TLabelframe.Label", {"-background", txt(p.bg), "-foreground", txt(p.mut)});
  configurar("TButton", {"-background", txt(p.card), "-foreground", txt(p.txt), "-bordercolor",
                         txt(p.line), "-padding", ctx_.px(5)});
  mapear("TButton", {"-background", mapa({"active", p.line, "pressed", p.line, "disabled", p.bg}),
                     "-foreground", mapa({"disabled", p.mut})});
  configurar("Primary.TButton", {"-background", txt(p.accent), "-foreground", txt(p.accent_fg),
                                 "-font", ctx_.fonte(11, true), "-padding", ctx_.px(6)});
  mapear("Primary.TButton",
         {"-background",
          mapa({"active", p.accent_ativo, "pressed", p.accent_ativo, "disabled", p.line}),
          "-foreground", mapa({"disabled", p.mut})});
  for (std::string_view estilo : {"TCheckbutton", "TRadiobutton"}) {
    // clam draws the indicators as light circles and white squares; ours take the field colours,
    // ringed in the muted text colour (the line colour left a white circle on the light theme's
    // pale ground nearly invisible), and a disabled one is muted like a disabled label.
    configurar(estilo, {"-background", txt(p.bg), "-foreground", txt(p.txt), "-indicatorbackground",
                        txt(p.entry), "-indicatorforeground", txt(p.accent), "-upperbordercolor",
                        txt(p.mut), "-lowerbordercolor", txt(p.mut)});
    mapear(estilo, {"-background", mapa({"active", p.bg}), "-foreground",
                    mapa({"disabled", p.mut, "active", p.txt}), "-indicatorbackground",
                    mapa({"disabled", p.bg, "pressed", p.line}), "-indicatorforeground",
                    mapa({"disabled", p.mut})});
  }
  const std::vector<TclObj> selecao{"-selectbackground", txt(p.sel_bg), "-selectforeground",
                                    txt(p.sel_fg)};
  auto com_selecao = [&selecao](std::vector<TclObj> opcoes) {
    opcoes.insert(opcoes.end(), selecao.begin(), selecao.end());
    return opcoes;
  };
  configurar("TEntry", com_selecao({"-fieldbackground", txt(p.entry), "-foreground", txt(p.txt),
                                    "-bordercolor", txt(p.line), "-insertcolor", txt(p.txt)}));
  configurar("TSpinbox", com_selecao({"-fieldbackground", txt(p.entry), "-foreground", txt(p.txt),
                                      "-bordercolor", txt(p.line), "-arrowcolor", txt(p.txt),
                                      "-insertcolor", txt(p.txt)}));
  configurar("TCombobox", com_selecao({"-fieldbackground", txt(p.entry), "-foreground", txt(p.txt),
                                       "-bordercolor", txt(p.line), "-arrowcolor", txt(p.txt)}));
  _cores_das_listas(p);
  // Without the hover colours clam turns the arrow box near-white under the pointer, hiding the
  // arrow.
  mapear("TCombobox",
         {"-fieldbackground", mapa({"readonly", p.entry}), "-foreground", mapa({"readonly", p.txt}),
          "-background", mapa({"active", p.line, "pressed", p.line})});
  configurar("Horizontal.TScale", {"-background", txt(p.bg), "-troughcolor", txt(p.card)});
  configurar("TProgressbar", {"-background", txt(p.accent), "-troughcolor", txt(p.card),
                              "-bordercolor", txt(p.line)});
  configurar("TSeparator", {"-background", txt(p.line)});
  for (std::string_view estilo : {"Vertical.TScrollbar", "Horizontal.TScrollbar"}) {
    configurar(estilo, {"-background", txt(p.card), "-troughcolor", txt(p.bg), "-bordercolor",
                        txt(p.line), "-arrowcolor", txt(p.txt)});
  }

  // Plain Tk widgets take no styles: their owners recolour them.
  for (const auto& fn : ao_aplicar_) fn(p);

  btn_tema.configure({"-text", txt(p.icone)});
  models::salvar_tema(ctx_.servicos.arq_prefs, nome);
}

void PainelTema::_cores_das_listas(const Paleta& p) {
  auto& interp = ctx_.interp;
  // A combo box's drop-down list is a plain listbox made the first time it opens: the option
  // database colours the ones still to come, and the ones already made are recoloured here.
  const std::pair<const char*, std::string_view> cores[] = {{"background", p.entry},
                                                            {"foreground", p.txt},
                                                            {"selectBackground", p.sel_bg},
                                                            {"selectForeground", p.sel_fg}};
  for (const auto& [opcao, cor] : cores) {
    interp.eval({"option", "add", std::string("*TCombobox*Listbox.") + opcao, TclObj(cor)});
  }
  for (const auto& w : ui::descendentes(interp, ctx_.root)) {
    if (interp.eval({"winfo", "class", w}).text() != "TCombobox") continue;
    const TclObj lista = TclObj(interp.eval({"ttk::combobox::PopdownWindow", w}).text() + ".f.l");
    interp.try_eval({lista, "configure", "-background", txt(p.entry), "-foreground", txt(p.txt),
                     "-selectbackground", txt(p.sel_bg), "-selectforeground", txt(p.sel_fg)});
  }
}

void PainelTema::_toggle_tema() {
  _aplicar_tema(tema_atual == "escuro" ? "claro" : "escuro");
}

}  // namespace app
