// The main window's layout and wiring: every widget, where it sits, and which handler it calls.
#include <string>

#include "app/app.h"
#include "app/constantes.h"

namespace app {

namespace {

using tk::TclObj;

// A pair of pads: (before, after).
TclObj par(int a, int b) { return TclObj::list({a, b}); }

// Label left-aligned in the muted hint style.
tk::Widget dica(const tk::Widget& pai, const std::string& texto) {
  return pai.child("ttk::label", {"-text", texto, "-style", "Muted.TLabel"});
}

}  // namespace

void App::_build() {
  auto botao = [this](const tk::Widget& pai, const std::string& texto, std::function<void()> fn,
                      std::vector<TclObj> extra = {}) {
    std::vector<TclObj> opcoes{"-text", texto, "-command", _cmd(std::move(fn))};
    opcoes.insert(opcoes.end(), extra.begin(), extra.end());
    return pai.child("ttk::button", opcoes);
  };
  auto titulo = [this](const tk::Widget& pai, const std::string& texto) {
    return pai.child("ttk::label", {"-text", texto, "-font", _fonte(11, true)});
  };
  auto separador = [](const tk::Widget& pai) {
    pai.child("ttk::separator", {"-orient", "horizontal"}).pack({"-fill", "x", "-pady", 4});
  };

  // ---- two frames side by side ----
  esquerda = root.child("ttk::frame");
  esquerda.pack({"-side", "left", "-fill", "y"});
  auto coluna_canvas = root.child("ttk::frame", {"-padding", 10});
  coluna_canvas.pack({"-side", "right", "-fill", "both", "-expand", 1});

  _montar_botao_comprar(esquerda);

  nb = esquerda.child("ttk::notebook");
  nb.pack({"-fill", "both", "-expand", 1});

  // Tab 1: a scrollable settings column (a frame inside a canvas window item).
  auto aba1 = nb.child("ttk::frame");
  nb.call({"add", aba1, "-text", "  1. Configurar  "});
  auto barra = aba1.child("ttk::scrollbar", {"-orient", "vertical"});
  barra.pack({"-side", "right", "-fill", "y"});
  lcanvas = aba1.child("canvas", {"-width", 545, "-highlightthickness", 0, "-borderwidth", 0});
  lcanvas.pack({"-side", "left", "-fill", "both", "-expand", 1});
  lcanvas.configure({"-yscrollcommand", TclObj::list({barra.path(), "set"})});
  barra.configure({"-command", TclObj::list({lcanvas.path(), "yview"})});
  col = lcanvas.child("ttk::frame", {"-padding", par(10, 8)});
  const std::string item_col =
      lcanvas.call({"create", "window", 0, 0, "-window", col, "-anchor", "nw"}).text();
  col.bind("<Configure>", _cmd([this] {
             lcanvas.configure({"-scrollregion", lcanvas.call({"bbox", "all"})});
           }));
  lcanvas.bind("<Configure>", _cmd_evento([this, item_col](tk::Call& c) {
                 lcanvas.call({"itemconfigure", item_col, "-width", c.arg(0)});
               }),
               {tk::ev::width});

  // Tab 2: the generation column.
  col2 = nb.child("ttk::frame", {"-padding", par(10, 8)});
  nb.call({"add", col2, "-text", "  2. Gerar  "});

  // ---- settings column ----
  {
    auto lf = col.child("ttk::labelframe", {"-text", "Meus modelos (configuracoes salvas)", "-padding", par(8, 5)});
    lf.pack({"-fill", "x"});
    cb_modelo = lf.child("ttk::combobox", {"-textvariable", modelo_atual, "-state", "readonly"});
    cb_modelo.pack({"-fill", "x"});
    cb_modelo.bind("<<ComboboxSelected>>", _cmd([this] { _carregar_modelo(); }));
    dica(lf, "Escolha um modelo na lista pra carregar. Ou:").pack({"-anchor", "w", "-pady", par(5, 3)});
    auto linha = lf.child("ttk::frame");
    linha.pack({"-fill", "x"});
    botao(linha, "+ Novo", [this] { _novo_modelo(); }).pack({"-side", "left", "-fill", "x", "-expand", 1});
    botao(linha, "Salvar modelo", [this] { _salvar_modelo(); })
        .pack({"-side", "left", "-fill", "x", "-expand", 1, "-padx", 4});
    botao(linha, "Excluir", [this] { _excluir_modelo(); }).pack({"-side", "left", "-fill", "x", "-expand", 1});
  }
  separador(col);

  titulo(col, "1. Mockups").pack({"-anchor", "w"});
  dica(col, "As imagens-base (ex: fotos das camisetas). A arte sera aplicada nelas.").pack({"-anchor", "w"});
  {
    auto linha = col.child("ttk::frame");
    linha.pack({"-fill", "x", "-pady", par(4, 2)});
    botao(linha, "Adicionar pasta", [this] { _add_pasta(); }).pack({"-side", "left", "-fill", "x", "-expand", 1});
    botao(linha, "Adicionar arquivos", [this] { _add_arquivos(); })
        .pack({"-side", "left", "-fill", "x", "-expand", 1, "-padx", 4});
    botao(linha, "Limpar tudo", [this] { _limpar_mockups(); })
        .pack({"-side", "left", "-fill", "x", "-expand", 1});
  }
  col.child("ttk::label", {"-textvariable", resumo_mockups, "-style", "Muted.TLabel"}).pack({"-anchor", "w"});
  {
    auto linha = col.child("ttk::frame");
    linha.pack({"-fill", "x", "-pady", par(4, 0)});
    linha.child("ttk::label", {"-text", "Ver no quadro:"}).pack({"-side", "left"});
    cb_template = linha.child("ttk::combobox", {"-textvariable", template_atual, "-state", "readonly", "-width", 20});
    cb_template.pack({"-side", "left", "-padx", 4});
    cb_template.bind("<<ComboboxSelected>>", _cmd([this] { _render(); }));
    botao(linha, "Remover este", [this] { _remover_mockup(); }).pack({"-side", "left"});
  }
  separador(col);

  {
    auto linha = col.child("ttk::frame");
    linha.pack({"-fill", "x"});
    titulo(linha, "2. Areas").pack({"-side", "left"});
    // Packed from the right edge inwards, so they read left to right as listed in the window.
    botao(linha, "+ Nova area", [this] { _novo_modo(); }).pack({"-side", "right"});
    botao(linha, "Duplicar", [this] { _duplicar(); }).pack({"-side", "right", "-padx", 4});
    botao(linha, "Remover", [this] { _remover(); }).pack({"-side", "right"});
    botao(linha, "\u21B6 Desfazer", [this] { _undo(); }).pack({"-side", "right", "-padx", 4});
  }
  lista = col.child("listbox", {"-height", 4, "-exportselection", 0});
  lista.pack({"-fill", "x", "-pady", 4});
  lista.bind("<<ListboxSelect>>", _cmd([this] { _sel_lista(); }));
  separador(col);

  // ---- area editor ----
  box = col.child("ttk::labelframe", {"-text", "Area selecionada", "-padding", par(8, 4)});
  box.pack({"-fill", "x"});
  auto linha_editor = [this]() {
    auto l = box.child("ttk::frame");
    l.pack({"-fill", "x", "-pady", 2});
    return l;
  };
  auto rotulo8 = [](const tk::Widget& pai, const std::string& texto) {
    pai.child("ttk::label", {"-text", texto, "-width", 8}).pack({"-side", "left"});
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
    const auto& troca = _cmd([this] { _troca_tipo(); });
    l.child("ttk::radiobutton", {"-text", "Logo fixo", "-value", "fixo", "-variable", e_tipo, "-command", troca})
        .pack({"-side", "left"});
    l.child("ttk::radiobutton", {"-text", "Arte (pasta)", "-value", "arte", "-variable", e_tipo, "-command", troca})
        .pack({"-side", "left"});
  }
  {
    auto l = linha_editor();
    btn_fonte = botao(l, "Escolher...", [this] { _escolher_fonte(); });
    btn_fonte.pack({"-side", "left"});
    lbl_fonte = l.child("ttk::label", {"-text", "(nada)", "-foreground", "#777"});
    lbl_fonte.pack({"-side", "left", "-padx", 6});
    // Shown by the editor only for a fixed logo.
    btn_logo_mk = botao(l, "Logo por mockup...", [this] { _logo_por_mockup_dialog(); });
  }
  _slider(box, "Tamanho", e_larg, 0.3, 1.0, "larg", true);
  {
    auto l = linha_editor();
    rotulo8(l, "Ancora:");
    l.child("ttk::radiobutton", {"-text", "Topo", "-value", "topo", "-variable", e_ancora, "-command",
                                 _cmd([this] { _editar("ancora", "topo"); })})
        .pack({"-side", "left"});
    l.child("ttk::radiobutton", {"-text", "Centro", "-value", "centro", "-variable", e_ancora, "-command",
                                 _cmd([this] { _editar("ancora", "centro"); })})
        .pack({"-side", "left"});
  }
  _slider(box, "Angulo", e_angulo, -180, 180, "angulo", false);
  btn_fino = botao(box, "\u25B8 Ajuste fino do quadro", [this] { _toggle_fino(); });
  btn_fino.pack({"-anchor", "w", "-pady", par(6, 0)});
  // Shown and hidden by the fine-adjust toggle.
  box_fino = box.child("ttk::frame");
  _slider(box_fino, "Esquerda", e_x0, 0.0, 1.0, "x0");
  _slider(box_fino, "Direita", e_x1, 0.0, 1.0, "x1");
  _slider(box_fino, "Topo", e_y0, 0.0, 1.0, "y0");
  _slider(box_fino, "Base", e_y1, 0.0, 1.0, "y1");

  // ---- generation column ----
  titulo(col2, "3. Gerar").pack({"-anchor", "w"});
  dica(col2, "Salvar os mockups prontos na pasta:").pack({"-anchor", "w", "-pady", par(6, 0)});
  {
    auto l = col2.child("ttk::frame");
    l.pack({"-fill", "x", "-pady", par(2, 0)});
    l.child("ttk::entry", {"-textvariable", pasta_saida}).pack({"-side", "left", "-fill", "x", "-expand", 1});
    botao(l, "...", [this] { _pick_into(pasta_saida); }, {"-width", 3}).pack({"-side", "left", "-padx", par(4, 0)});
  }
  {
    auto l = col2.child("ttk::frame");
    l.pack({"-fill", "x", "-pady", par(8, 0)});
    l.child("ttk::label", {"-text", "Formato:"}).pack({"-side", "left"});
    l.child("ttk::combobox", {"-textvariable", formato, "-values", TclObj::list({"jpg", "png"}), "-state",
                              "readonly", "-width", 5})
        .pack({"-side", "left", "-padx", 4});
    l.child("ttk::label", {"-text", "Qual:"}).pack({"-side", "left"});
    l.child("ttk::spinbox", {"-textvariable", qualidade, "-from", 60, "-to", 100, "-width", 5})
        .pack({"-side", "left"});
  }
  {
    auto l = col2.child("ttk::frame");
    l.pack({"-fill", "x", "-pady", par(6, 0)});
    l.child("ttk::label", {"-text", "Nome do arquivo:"}).pack({"-side", "left"});
    std::vector<TclObj> rotulos;
    for (const auto& [rotulo, chave] : LABELS_NOME) rotulos.emplace_back(rotulo);
    l.child("ttk::combobox", {"-textvariable", nomeacao, "-values", TclObj::list(rotulos), "-state", "readonly",
                              "-width", 24})
        .pack({"-side", "left", "-padx", 4});
  }
  {
    auto l = col2.child("ttk::frame");
    l.pack({"-fill", "x", "-pady", par(6, 0)});
    l.child("ttk::checkbutton",
            {"-text", "Pular arquivos que ja existem (continuar lote)", "-variable", pular_existentes})
        .pack({"-side", "left"});
  }
  {
    auto l = col2.child("ttk::frame");
    l.pack({"-fill", "x"});
    l.child("ttk::checkbutton", {"-text", "Agrupar por arte (uma subpasta por arte)", "-variable", agrupar_arte})
        .pack({"-side", "left"});
  }
  {
    auto l = col2.child("ttk::frame");
    l.pack({"-fill", "x", "-pady", par(10, 4)});
    btn_gerar = botao(l, "GERAR MOCKUPS", [this] { _gerar(); }, {"-style", "Primary.TButton"});
    btn_gerar.pack({"-side", "left", "-fill", "x", "-expand", 1, "-ipady", 6});
    btn_teste = botao(l, "Testar 1", [this] { _gerar_teste(); }, {"-width", 8});
    btn_teste.pack({"-side", "left", "-padx", par(4, 0)});
    btn_pausar = botao(l, "Pausar", [this] { _toggle_pausa(); }, {"-width", 10, "-state", "disabled"});
    btn_pausar.pack({"-side", "left", "-padx", par(4, 0)});
  }
  {
    auto l = col2.child("ttk::frame");
    l.pack({"-fill", "x"});
    prog = l.child("ttk::progressbar", {"-mode", "determinate", "-orient", "horizontal"});
    prog.pack({"-side", "left", "-fill", "x", "-expand", 1});
    lbl_prog = l.child("ttk::label", {"-text", "", "-width", 20});
    lbl_prog.pack({"-side", "left", "-padx", par(6, 0)});
  }
  // No focus ring: X11's default one is a light frame around the dark pane, and the pane is read-only.
  log = col2.child("text", {"-height", 8, "-state", "disabled", "-background", "#111", "-foreground", "#ddd",
                            "-font", _fonte_mono(8), "-highlightthickness", 0});
  log.pack({"-fill", "both", "-expand", 1, "-pady", par(6, 0)});
  {
    auto l = col2.child("ttk::frame");
    l.pack({"-fill", "x", "-pady", par(4, 0)});
    botao(l, "Abrir pasta", [this] { _abrir_saida(); }).pack({"-side", "left"});
    botao(l, "Ver resultados", [this] { _galeria(); }).pack({"-side", "left", "-padx", 4});
    botao(l, "Exportar CSV", [this] { _exportar_csv(); }).pack({"-side", "left"});
  }

  // ---- canvas column ----
  dica(coluna_canvas, "Arraste pra desenhar uma area. Clique numa area pra selecionar.").pack({"-anchor", "w"});
  {
    auto barra_zoom = coluna_canvas.child("ttk::frame");
    barra_zoom.pack({"-fill", "x", "-pady", 4});
    botao(barra_zoom, "\u2013", [this] { _zoom_out(); }, {"-width", 3}).pack({"-side", "left"});
    botao(barra_zoom, "+", [this] { _zoom_in(); }, {"-width", 3}).pack({"-side", "left", "-padx", 4});
    botao(barra_zoom, "Ajustar", [this] { _zoom_fit(); }).pack({"-side", "left"});
    lbl_zoom = barra_zoom.child("ttk::label", {"-text", "100%"});
    lbl_zoom.pack({"-side", "left", "-padx", 8});
    btn_tema = botao(barra_zoom, "", [this] { _toggle_tema(); }, {"-width", 14});
    btn_tema.pack({"-side", "right"});
  }
  {
    auto quadro = coluna_canvas.child("ttk::frame");
    quadro.pack({"-fill", "both", "-expand", 1});
    canvas = quadro.child("canvas", {"-width", CANVAS_W, "-height", CANVAS_H, "-background", "#2b2b2b",
                                     "-highlightthickness", 1, "-highlightbackground", "#555", "-takefocus", 1});
    auto vsb = quadro.child("ttk::scrollbar", {"-orient", "vertical", "-command", TclObj::list({canvas.path(), "yview"})});
    auto hsb =
        quadro.child("ttk::scrollbar", {"-orient", "horizontal", "-command", TclObj::list({canvas.path(), "xview"})});
    canvas.configure({"-yscrollcommand", TclObj::list({vsb.path(), "set"}), "-xscrollcommand",
                      TclObj::list({hsb.path(), "set"})});
    canvas.grid({"-row", 0, "-column", 0, "-sticky", "nsew"});
    vsb.grid({"-row", 0, "-column", 1, "-sticky", "ns"});
    hsb.grid({"-row", 1, "-column", 0, "-sticky", "ew"});
    interp.eval({"grid", "rowconfigure", quadro, 0, "-weight", 1});
    interp.eval({"grid", "columnconfigure", quadro, 0, "-weight", 1});
  }

  // ---- canvas bindings ----
  // Each of these events hands its handler two whole numbers (a point, or a size).
  auto ligar_par = [this](const char* sequencia, void (App::*tratar)(int, int),
                          std::vector<tk::EventField> campos) {
    canvas.bind(sequencia, _cmd_evento([this, tratar](tk::Call& c) {
                  (this->*tratar)(static_cast<int>(c.arg(0).to_int()),
                                  static_cast<int>(c.arg(1).to_int()));
                }),
                std::move(campos));
  };
  ligar_par("<ButtonPress-1>", &App::_press, {tk::ev::x, tk::ev::y});
  ligar_par("<B1-Motion>", &App::_motion, {tk::ev::x, tk::ev::y});
  ligar_par("<ButtonRelease-1>", &App::_release, {tk::ev::x, tk::ev::y});
  ligar_par("<Configure>", &App::_on_canvas_resize, {tk::ev::width, tk::ev::height});
  // The canvas zooms with the wheel and keeps the event from scrolling the settings column.
  const auto& zoom_roda = _cmd_evento([this](tk::Call& c) {
    _wheel_zoom(static_cast<int>(c.arg(0).to_int()));
    c.stop_event();
  });
  canvas.bind("<MouseWheel>", zoom_roda, {tk::ev::delta});
  canvas.bind("<Button-4>", zoom_roda, {}, {120});
  canvas.bind("<Button-5>", zoom_roda, {}, {-120});
  struct Seta {
    const char* tecla;
    double dx, dy;
  };
  const Seta setas[] = {{"<Left>", -0.01, 0},        {"<Right>", 0.01, 0},        {"<Up>", 0, -0.01},
                        {"<Down>", 0, 0.01},         {"<Shift-Left>", -0.05, 0},  {"<Shift-Right>", 0.05, 0},
                        {"<Shift-Up>", 0, -0.05},    {"<Shift-Down>", 0, 0.05}};
  for (const auto& s : setas) {
    canvas.bind(s.tecla, _cmd_evento([this, dx = s.dx, dy = s.dy](tk::Call& c) {
                  _nudge_area(dx, dy);
                  c.stop_event();
                }));
  }
  canvas.bind("<Delete>", _cmd([this] { _remover(); }));

  _atualiza_editor_estado();
  _aplicar_tema(tema_atual);
}

}  // namespace app
