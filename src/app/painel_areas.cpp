// The area section: its layout, the list box, and the commands that add, remove, duplicate, undo
// and switch an area's kind or source.
#include "app/painel_areas.h"

#include <algorithm>

#include "app/constantes.h"
#include "engine/area.h"
#include "logica/edicao_area.h"

namespace app {

using tk::TclObj;

// Builds the title row, the spreadsheet row, the list box and the editor, in that order. It
// finishes with `_atualiza_editor_estado`, so the editor starts disabled while no area is
// selected.
PainelAreas::PainelAreas(Contexto& ctx, const tk::Widget& pai, logica::ListaAreas& areas,
                         logica::ListaMockups& mockups, logica::Preview& preview)
    : e_nome(ctx.interp, ""),
      e_tipo(ctx.interp, "arte"),
      e_larg(ctx.interp, 0.95),
      e_ancora(ctx.interp, "topo"),
      e_angulo(ctx.interp, 0.0),
      e_realismo(ctx.interp, 0.0),
      e_x0(ctx.interp, 0.0),
      e_y0(ctx.interp, 0.0),
      e_x1(ctx.interp, 0.0),
      e_y1(ctx.interp, 0.0),
      e_perspectiva(ctx.interp, 0),
      e_curvatura(ctx.interp, 0.0),
      ctx_(ctx),
      areas_(areas),
      mockups_(mockups),
      preview_(preview),
      cmd_(ctx.interp),
      cmd_janela_(ctx.interp) {
  {
    auto linha = pai.child("ttk::frame");
    linha.pack({"-fill", "x"});
    ui::titulo(ctx, linha, "2. Areas").pack({"-side", "left"});
    // Packed from the right edge inwards, so they read left to right as listed in the window.
    ui::botao(linha, "+ Nova area", cmd_([this] { _novo_modo(); })).pack({"-side", "right"});
    ui::botao(linha, "Duplicar", cmd_([this] { _duplicar(); }))
        .pack({"-side", "right", "-padx", ctx_.px(4)});
    ui::botao(linha, "Remover", cmd_([this] { _remover(); })).pack({"-side", "right"});
    ui::botao(linha, "\u21B6 Desfazer", cmd_([this] { _undo(); }))
        .pack({"-side", "right", "-padx", ctx_.px(4)});
  }
  // Packed between the title row and the list box, so the spreadsheet row stands in that place.
  _construir_planilha(pai);
  // `-exportselection 0` keeps the list's selection when text is selected in another widget, such
  // as the name entry.
  lista = pai.child("listbox", {"-height", 4, "-exportselection", 0});
  lista.pack({"-fill", "x", "-pady", ctx_.px(4)});
  lista.bind("<<ListboxSelect>>", cmd_([this] { _sel_lista(); }));
  ui::separador(ctx, pai);

  box =
      pai.child("ttk::labelframe", {"-text", "Area selecionada", "-padding", ui::par(ctx_, 8, 4)});
  box.pack({"-fill", "x"});
  auto linha_editor = [this]() {
    auto l = box.child("ttk::frame");
    l.pack({"-fill", "x", "-pady", ctx_.px(2)});
    return l;
  };
  auto rotulo8 = [](const tk::Widget& dono, const std::string& texto) {
    dono.child("ttk::label", {"-text", texto, "-width", 8}).pack({"-side", "left"});
  };
  {
    auto l = linha_editor();
    rotulo8(l, "Nome:");
    l.child("ttk::entry", {"-textvariable", e_nome})
        .pack({"-side", "left", "-fill", "x", "-expand", 1});
    // The watch fires on every write to the variable, programmatic ones included. `_loading` keeps
    // the editor's own fill from being recorded as an edit.
    e_nome.watch([this] {
      if (!_loading) _editar(logica::CampoArea::nome, e_nome.text());
    });
  }
  {
    auto l = linha_editor();
    rotulo8(l, "Tipo:");
    // One command is shared by the three radio buttons. It runs after `e_tipo` already holds the
    // clicked value, which `_troca_tipo` then reads.
    const auto& troca = cmd_([this] { _troca_tipo(); });
    l.child("ttk::radiobutton",
            {"-text", "Logo fixo", "-value", "fixo", "-variable", e_tipo, "-command", troca})
        .pack({"-side", "left"});
    l.child("ttk::radiobutton",
            {"-text", "Arte (pasta)", "-value", "arte", "-variable", e_tipo, "-command", troca})
        .pack({"-side", "left"});
    l.child("ttk::radiobutton", {"-text", "Texto (planilha)", "-value", "texto", "-variable",
                                 e_tipo, "-command", troca})
        .pack({"-side", "left"});
  }
  {
    auto l = linha_editor();
    linha_fonte = l;
    btn_fonte = ui::botao(l, "Escolher...", cmd_([this] { _escolher_fonte(); }));
    btn_fonte.pack({"-side", "left"});
    lbl_fonte = l.child("ttk::label", {"-text", "(nada)", "-foreground", "#777"});
    lbl_fonte.pack({"-side", "left", "-padx", ctx_.px(6)});
    // Shown by the editor only for a fixed logo.
    btn_logo_mk = ui::botao(l, "Logo por mockup...", cmd_([this] { _logo_por_mockup_dialog(); }));
  }
  _construir_editor_texto();
  _slider(box, "Tamanho", e_larg, 0.3, 1.0, logica::CampoArea::larg, true);
  {
    auto l = linha_editor();
    rotulo8(l, "Ancora:");
    l.child("ttk::radiobutton",
            {"-text", "Topo", "-value", "topo", "-variable", e_ancora, "-command",
             cmd_([this] { _editar(logica::CampoArea::ancora, engine::Ancora::topo); })})
        .pack({"-side", "left"});
    l.child("ttk::radiobutton",
            {"-text", "Centro", "-value", "centro", "-variable", e_ancora, "-command",
             cmd_([this] { _editar(logica::CampoArea::ancora, engine::Ancora::centro); })})
        .pack({"-side", "left"});
  }
  // Turn in degrees, shown as a plain number rather than a percentage.
  _slider(box, "Angulo", e_angulo, -180, 180, logica::CampoArea::angulo, false);
  _slider(box, "Realismo", e_realismo, 0.0, 1.0, logica::CampoArea::realismo, true);
  {
    auto l = linha_editor();
    chk_perspectiva =
        l.child("ttk::checkbutton", {"-text", "Perspectiva", "-variable", e_perspectiva, "-command",
                                     cmd_([this] { _perspectiva(); })});
    chk_perspectiva.pack({"-side", "left"});
  }
  _slider(box, "Curvatura", e_curvatura, -1.0, 1.0, logica::CampoArea::curvatura, true);
  btn_fino = ui::botao(box, "\u25B8 Ajuste fino do quadro", cmd_([this] { _toggle_fino(); }));
  // Padding above the button only, to set it apart from the sliders.
  btn_fino.pack({"-anchor", "w", "-pady", ui::par(ctx_, 6, 0)});
  // Shown and hidden by the fine-adjust toggle.
  box_fino = box.child("ttk::frame");
  _slider(box_fino, "Esquerda", e_x0, 0.0, 1.0, logica::CampoArea::x0);
  _slider(box_fino, "Direita", e_x1, 0.0, 1.0, logica::CampoArea::x1);
  _slider(box_fino, "Topo", e_y0, 0.0, 1.0, logica::CampoArea::y0);
  _slider(box_fino, "Base", e_y1, 0.0, 1.0, logica::CampoArea::y1);
  lbl_fino_cantos = box_fino.child("ttk::label", {"-text", "", "-style", "Muted.TLabel"});
  lbl_fino_cantos.pack({"-anchor", "w", "-pady", ui::par(ctx_, 2, 0)});

  _atualiza_editor_estado();
}

void PainelAreas::aplicar_paleta(const Paleta& p) {
  lista.configure({"-background", TclObj(p.card), "-foreground", TclObj(p.txt), "-selectbackground",
                   TclObj(p.sel_bg), "-selectforeground", TclObj(p.sel_fg), "-highlightbackground",
                   TclObj(p.line), "-highlightcolor", TclObj(p.line)});
}

void PainelAreas::_refresh_lista() {
  std::vector<TclObj> linhas;
  for (const auto& a : areas_.slots) linhas.emplace_back(logica::linha_da_lista(a));
  // Lines already as they should be are kept, so a click in the list box does not scroll it back.
  const auto atuais = lista.call({"get", 0, "end"}).elements();
  // The four-iterator `std::equal` also compares the lengths, so a change in the number of areas
  // rebuilds the list too.
  const bool iguais =
      std::equal(atuais.begin(), atuais.end(), linhas.begin(), linhas.end(),
                 [](const TclObj& a, const TclObj& b) { return a.text() == b.text(); });
  if (!iguais) {
    lista.call({"delete", 0, "end"});
    for (const auto& l : linhas) lista.call({"insert", "end", l});
  }
  // The selection is always cleared and then set again from the list's `sel`, so the list box
  // never shows a line the records did not select.
  lista.call({"selection", "clear", 0, "end"});
  if (areas_.selecionada()) lista.call({"selection", "set", *areas_.sel});
}

void PainelAreas::_sel_lista() {
  const auto linhas = lista.call({"curselection"}).elements();
  // An empty `curselection`, for example after a click on empty space, leaves the selection as it
  // was.
  if (linhas.empty()) return;
  areas_.selecionar(static_cast<int>(linhas.front().to_int()));
}

void PainelAreas::_novo_modo() {
  ao_novo_modo();
}

void PainelAreas::_remover() {
  areas_.remover();
}

void PainelAreas::_duplicar() {
  areas_.duplicar();
}

void PainelAreas::_undo() {
  // With nothing to undo, it returns before emptying the arts, so the preview's cached arts are
  // kept.
  if (areas_.tamanho_undo() == 0) return;
  // The arts are read again for the list put back.
  preview_.esvaziar_artes();
  areas_.desfazer();
}

void PainelAreas::_redo() {
  if (areas_.tamanho_refazer() == 0) return;
  preview_.esvaziar_artes();
  areas_.refazer();
}

void PainelAreas::_troca_tipo() {
  if (!areas_.selecionada()) return;
  // The arts are emptied before the change, so the preview loads them again for the area's new
  // source.
  preview_.esvaziar_artes();
  const std::string t = e_tipo.text();
  // Any value other than "fixo" or "texto" is taken as an art folder.
  areas_.trocar_tipo(t == "fixo"    ? engine::TipoArea::fixo
                     : t == "texto" ? engine::TipoArea::texto
                                    : engine::TipoArea::arte);
}

void PainelAreas::_escolher_fonte() {
  if (!areas_.selecionada()) return;
  // A fixed logo picks one image file; any other kind picks a folder.
  const std::string escolha = e_tipo.text() == "fixo"
                                  ? ctx_.dialogos().open_file("Imagem do logo", TIPOS_ARQ, ".")
                                  : ctx_.dialogos().choose_directory("Pasta de artes", "", ".");
  // A cancelled dialog returns an empty string, which leaves the area unchanged.
  if (escolha.empty()) return;
  preview_.esvaziar_artes();
  areas_.definir_fonte(escolha);
}

void PainelAreas::_mostra_logo_mk() {
  const bool cabe = areas_.selecionada() && e_tipo.text() == "fixo";
  // `winfo manager` returns an empty string when no geometry manager holds the widget, so this
  // tells whether the button is packed right now.
  const bool posto = !ctx_.interp.eval({"winfo", "manager", btn_logo_mk}).text().empty();
  if (cabe && !posto) {
    // Packed right after the source label. Both checks keep it from being packed again or
    // forgotten twice.
    btn_logo_mk.pack({"-side", "left", "-after", lbl_fonte, "-padx", ui::par(ctx_, 6, 0)});
  } else if (!cabe && posto) {
    ctx_.interp.eval({"pack", "forget", btn_logo_mk});
  }
}

}  // namespace app
