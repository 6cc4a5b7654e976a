// The preview's layout and bindings. Rendering and zoom come with the canvas preview and do nothing
// yet.
#include "app/painel_canvas.h"

#include <utility>
#include <vector>

#include "app/constantes.h"

namespace app {

using tk::TclObj;

PainelCanvas::PainelCanvas(Contexto& ctx, const tk::Widget& pai, logica::ListaAreas& areas,
                           logica::ListaMockups& mockups, std::function<std::optional<std::string>()> template_path)
    : ctx_(ctx), areas_(areas), mockups_(mockups), template_path_(std::move(template_path)), cmd_(ctx.interp) {
  ui::dica(pai, "Arraste pra desenhar uma area. Clique numa area pra selecionar.").pack({"-anchor", "w"});
  barra_zoom = pai.child("ttk::frame");
  barra_zoom.pack({"-fill", "x", "-pady", 4});
  ui::botao(barra_zoom, "\u2013", cmd_([this] { _zoom_out(); }), {"-width", 3}).pack({"-side", "left"});
  ui::botao(barra_zoom, "+", cmd_([this] { _zoom_in(); }), {"-width", 3}).pack({"-side", "left", "-padx", 4});
  ui::botao(barra_zoom, "Ajustar", cmd_([this] { _zoom_fit(); })).pack({"-side", "left"});
  lbl_zoom = barra_zoom.child("ttk::label", {"-text", "100%"});
  lbl_zoom.pack({"-side", "left", "-padx", 8});

  auto quadro = pai.child("ttk::frame");
  quadro.pack({"-fill", "both", "-expand", 1});
  canvas = quadro.child("canvas", {"-width", CANVAS_W, "-height", CANVAS_H, "-background", "#2b2b2b",
                                   "-highlightthickness", 1, "-highlightbackground", "#555", "-takefocus", 1});
  auto vsb = quadro.child("ttk::scrollbar", {"-orient", "vertical", "-command", TclObj::list({canvas.path(), "yview"})});
  auto hsb =
      quadro.child("ttk::scrollbar", {"-orient", "horizontal", "-command", TclObj::list({canvas.path(), "xview"})});
  canvas.configure(
      {"-yscrollcommand", TclObj::list({vsb.path(), "set"}), "-xscrollcommand", TclObj::list({hsb.path(), "set"})});
  canvas.grid({"-row", 0, "-column", 0, "-sticky", "nsew"});
  vsb.grid({"-row", 0, "-column", 1, "-sticky", "ns"});
  hsb.grid({"-row", 1, "-column", 0, "-sticky", "ew"});
  ctx.interp.eval({"grid", "rowconfigure", quadro, 0, "-weight", 1});
  ctx.interp.eval({"grid", "columnconfigure", quadro, 0, "-weight", 1});

  // Each of these events hands its handler two whole numbers (a point, or a size).
  auto ligar_par = [this](const char* sequencia, void (PainelCanvas::*tratar)(int, int),
                          std::vector<tk::EventField> campos) {
    canvas.bind(sequencia, cmd_.evento([this, tratar](tk::Call& c) {
                  (this->*tratar)(static_cast<int>(c.arg(0).to_int()), static_cast<int>(c.arg(1).to_int()));
                }),
                std::move(campos));
  };
  ligar_par("<ButtonPress-1>", &PainelCanvas::_press, {tk::ev::x, tk::ev::y});
  ligar_par("<B1-Motion>", &PainelCanvas::_motion, {tk::ev::x, tk::ev::y});
  ligar_par("<ButtonRelease-1>", &PainelCanvas::_release, {tk::ev::x, tk::ev::y});
  ligar_par("<Configure>", &PainelCanvas::_on_canvas_resize, {tk::ev::width, tk::ev::height});
  // The canvas zooms with the wheel and keeps the event from scrolling the settings column.
  const auto& zoom_roda = cmd_.evento([this](tk::Call& c) {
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
  const Seta setas[] = {{"<Left>", -0.01, 0},       {"<Right>", 0.01, 0},       {"<Up>", 0, -0.01},
                        {"<Down>", 0, 0.01},        {"<Shift-Left>", -0.05, 0}, {"<Shift-Right>", 0.05, 0},
                        {"<Shift-Up>", 0, -0.05},   {"<Shift-Down>", 0, 0.05}};
  for (const auto& s : setas) {
    canvas.bind(s.tecla, cmd_.evento([this, dx = s.dx, dy = s.dy](tk::Call& c) {
                  _nudge_area(dx, dy);
                  c.stop_event();
                }));
  }
}

void PainelCanvas::aplicar_paleta(const Paleta& p) {
  canvas.configure({"-background", TclObj(p.canvas), "-highlightbackground", TclObj(p.line), "-highlightcolor",
                    TclObj(p.line)});
  _render();
}

void PainelCanvas::_render() {}
void PainelCanvas::_zoom_in() {}
void PainelCanvas::_zoom_out() {}
void PainelCanvas::_zoom_fit() {}
void PainelCanvas::_on_canvas_resize(int, int) {}
void PainelCanvas::_wheel_zoom(int) {}

}  // namespace app
