// The area section's layout and wiring. The list and editing handlers come with the area editor and
// do nothing yet.
#include "app/painel_areas.h"


namespace app {

using tk::TclObj;

PainelAreas::PainelAreas(Contexto& ctx, const tk::Widget& pai, logica::ListaAreas& areas)
    : e_nome(ctx.interp, ""),
      e_tipo(ctx.interp, "arte"),
      e_larg(ctx.interp, 0.95),
      e_ancora(ctx.interp, "topo"),
      e_angulo(ctx.interp, 0.0),
      e_x0(ctx.interp, 0.0),
      e_y0(ctx.interp, 0.0),
      e_x1(ctx.interp, 0.0),
      e_y1(ctx.interp, 0.0),
      ctx_(ctx),
      areas_(areas),
      cmd_(ctx.interp) {
  {
    auto linha = pai.child("ttk::frame");
    linha.pack({"-fill", "x"});
    ui::titulo(ctx, linha, "2. Areas").pack({"-side", "left"});
    // Packed from the right edge inwards, so they read left to right as listed in the window.
    ui::botao(linha, "+ Nova area", cmd_([this] { _novo_modo(); })).pack({"-side", "right"});
    ui::botao(linha, "Duplicar", cmd_([this] { _duplicar(); })).pack({"-side", "right", "-padx", 4});
    ui::botao(linha, "Remover", cmd_([this] { _remover(); })).pack({"-side", "right"});
    ui::botao(linha, "\u21B6 Desfazer", cmd_([this] { _undo(); })).pack({"-side", "right", "-padx", 4});
  }
  lista = pai.child("listbox", {"-height", 4, "-exportselection", 0});
  lista.pack({"-fill", "x", "-pady", 4});
  lista.bind("<<ListboxSelect>>", cmd_([this] { _sel_lista(); }));
  ui::separador(pai);

  box = pai.child("ttk::labelframe", {"-text", "Area selecionada", "-padding", ui::par(8, 4)});
  box.pack({"-fill", "x"});
  auto linha_editor = [this]() {
    auto l = box.child("ttk::frame");
    l.pack({"-fill", "x", "-pady", 2});
    return l;
  };
  auto rotulo8 = [](const tk::Widget& dono, const std::string& texto) {
    dono.child("ttk::label", {"-text", texto, "-width", 8}).pack({"-side", "left"});
  };
  {
    auto l = linha_editor();
    rotulo8(l, "Nome:");
    l.child("ttk::entry", {"-textvariable", e_nome}).pack({"-side", "left", "-fill", "x", "-expand", 1});
    e_nome.watch([this] { _editar("nome", e_nome.text()); });
  }
  {
    auto l = linha_editor();
    rotulo8(l, "Tipo:");
    const auto& troca = cmd_([this] { _troca_tipo(); });
    l.child("ttk::radiobutton", {"-text", "Logo fixo", "-value", "fixo", "-variable", e_tipo, "-command", troca})
        .pack({"-side", "left"});
    l.child("ttk::radiobutton", {"-text", "Arte (pasta)", "-value", "arte", "-variable", e_tipo, "-command", troca})
        .pack({"-side", "left"});
  }
  {
    auto l = linha_editor();
    btn_fonte = ui::botao(l, "Escolher...", cmd_([this] { _escolher_fonte(); }));
    btn_fonte.pack({"-side", "left"});
    lbl_fonte = l.child("ttk::label", {"-text", "(nada)", "-foreground", "#777"});
    lbl_fonte.pack({"-side", "left", "-padx", 6});
    // Shown by the editor only for a fixed logo.
    btn_logo_mk = ui::botao(l, "Logo por mockup...", cmd_([this] { _logo_por_mockup_dialog(); }));
  }
  _slider(box, "Tamanho", e_larg, 0.3, 1.0, "larg", true);
  {
    auto l = linha_editor();
    rotulo8(l, "Ancora:");
    l.child("ttk::radiobutton", {"-text", "Topo", "-value", "topo", "-variable", e_ancora, "-command",
                                 cmd_([this] { _editar("ancora", "topo"); })})
        .pack({"-side", "left"});
    l.child("ttk::radiobutton", {"-text", "Centro", "-value", "centro", "-variable", e_ancora, "-command",
                                 cmd_([this] { _editar("ancora", "centro"); })})
        .pack({"-side", "left"});
  }
  _slider(box, "Angulo", e_angulo, -180, 180, "angulo", false);
  btn_fino = ui::botao(box, "\u25B8 Ajuste fino do quadro", cmd_([this] { _toggle_fino(); }));
  btn_fino.pack({"-anchor", "w", "-pady", ui::par(6, 0)});
  // Shown and hidden by the fine-adjust toggle.
  box_fino = box.child("ttk::frame");
  _slider(box_fino, "Esquerda", e_x0, 0.0, 1.0, "x0");
  _slider(box_fino, "Direita", e_x1, 0.0, 1.0, "x1");
  _slider(box_fino, "Topo", e_y0, 0.0, 1.0, "y0");
  _slider(box_fino, "Base", e_y1, 0.0, 1.0, "y1");

  _atualiza_editor_estado();
}

void PainelAreas::aplicar_paleta(const Paleta& p) {
  lista.configure({"-background", TclObj(p.card), "-foreground", TclObj(p.txt), "-selectbackground",
                   TclObj(p.sel_bg), "-selectforeground", TclObj(p.sel_fg), "-highlightbackground",
                   TclObj(p.line), "-highlightcolor", TclObj(p.line)});
}

// Handlers of the area list and editor; they come with the area editor.
void PainelAreas::_undo() {}
void PainelAreas::_remover() {}
void PainelAreas::_duplicar() {}
void PainelAreas::_novo_modo() {}
void PainelAreas::_sel_lista() {}
void PainelAreas::_editar(const std::string&, const nlohmann::ordered_json&) {}
void PainelAreas::_troca_tipo() {}
void PainelAreas::_escolher_fonte() {}
void PainelAreas::_logo_por_mockup_dialog() {}
void PainelAreas::_toggle_fino() {}

}  // namespace app
