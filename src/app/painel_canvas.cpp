// The preview canvas: its layout and bindings, the render and the zoom.
#include "app/painel_canvas.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/area.h"
#include "logica/cantos_area.h"

namespace app {

using tk::TclObj;

// vista is declared before gestos in the class, so it is already built when the initializer list
// hands it to gestos.
PainelCanvas::PainelCanvas(Contexto& ctx, const tk::Widget& pai, logica::ListaAreas& areas,
                           logica::Preview& preview,
                           std::function<std::optional<std::string>()> template_path)
    : gestos(areas, vista),
      _tkimg(ctx.interp),
      ctx_(ctx),
      areas_(areas),
      preview_(preview),
      paleta_(&paleta_de("escuro")),
      template_path_(std::move(template_path)),
      cmd_(ctx.interp) {
  // The interface scale from the context is copied into the view before any render reads it.
  vista.escala = ctx.escala;
  dica_ = ui::dica(pai, std::string(DICA_NORMAL));
  dica_.pack({"-anchor", "w"});
  barra_zoom = pai.child("ttk::frame");
  barra_zoom.pack({"-fill", "x", "-pady", ctx_.px(4)});
  // The en dash labels zoom out; each button command is registered through cmd_ and stays valid as
  // long as cmd_ does.
  ui::botao(barra_zoom, "\u2013", cmd_([this] { _zoom_out(); }), {"-width", 3})
      .pack({"-side", "left"});
  ui::botao(barra_zoom, "+", cmd_([this] { _zoom_in(); }), {"-width", 3})
      .pack({"-side", "left", "-padx", ctx_.px(4)});
  ui::botao(barra_zoom, "Ajustar", cmd_([this] { _zoom_fit(); })).pack({"-side", "left"});
  lbl_zoom = barra_zoom.child("ttk::label", {"-text", "100%"});
  lbl_zoom.pack({"-side", "left", "-padx", ctx_.px(8)});

  auto quadro = pai.child("ttk::frame");
  quadro.pack({"-fill", "both", "-expand", 1});
  canvas = quadro.child(
      "canvas", {"-width", logica::CANVAS_W, "-height", logica::CANVAS_H, "-background", "#2b2b2b",
                 "-highlightthickness", 1, "-highlightbackground", "#555", "-takefocus", 1});
  // The scrollbars and the canvas are wired both ways: a scrollbar drag calls the canvas's
  // xview/yview, and a canvas scroll calls the scrollbar's set.
  auto vsb = quadro.child("ttk::scrollbar", {"-orient", "vertical", "-command",
                                             TclObj::list({canvas.path(), "yview"})});
  auto hsb = quadro.child("ttk::scrollbar", {"-orient", "horizontal", "-command",
                                             TclObj::list({canvas.path(), "xview"})});
  canvas.configure({"-yscrollcommand", TclObj::list({vsb.path(), "set"}), "-xscrollcommand",
                    TclObj::list({hsb.path(), "set"})});
  canvas.grid({"-row", 0, "-column", 0, "-sticky", "nsew"});
  vsb.grid({"-row", 0, "-column", 1, "-sticky", "ns"});
  hsb.grid({"-row", 1, "-column", 0, "-sticky", "ew"});
  // Weight 1 on row 0 and column 0 only gives all spare room to the canvas, while the scrollbars
  // keep their natural thickness.
  ctx.interp.eval({"grid", "rowconfigure", quadro, 0, "-weight", 1});
  ctx.interp.eval({"grid", "columnconfigure", quadro, 0, "-weight", 1});

  // Each of these events hands its handler two whole numbers (a point, or a size).
  auto ligar_par = [this](const char* sequencia, void (PainelCanvas::*tratar)(int, int),
                          std::vector<tk::EventField> campos) {
    // Tk substitutes the two requested event fields as the call's first two arguments, which are
    // narrowed to int before the member pointer is invoked.
    canvas.bind(sequencia, cmd_.evento([this, tratar](tk::Call& c) {
      (this->*tratar)(static_cast<int>(c.arg(0).to_int()), static_cast<int>(c.arg(1).to_int()));
    }),
                std::move(campos));
  };
  ligar_par("<ButtonPress-1>", &PainelCanvas::_press, {tk::ev::x, tk::ev::y});
  ligar_par("<B1-Motion>", &PainelCanvas::_motion, {tk::ev::x, tk::ev::y});
  ligar_par("<ButtonRelease-1>", &PainelCanvas::_release, {tk::ev::x, tk::ev::y});
  // A resize reports the new width and height rather than a point, through the same two-number
  // path.
  ligar_par("<Configure>", &PainelCanvas::_on_canvas_resize, {tk::ev::width, tk::ev::height});
  // The canvas zooms with the wheel and keeps the event from scrolling the settings column.
  const auto& zoom_roda = cmd_.evento([this](tk::Call& c) {
    _wheel_zoom(static_cast<int>(c.arg(0).to_int()));
    c.stop_event();
  });
  canvas.bind("<MouseWheel>", zoom_roda, {tk::ev::delta});
  // X11 reports the wheel as buttons 4 and 5 with no delta, so a fixed 120 or -120 is passed
  // instead, giving _wheel_zoom the same sign as a MouseWheel event.
  canvas.bind("<Button-4>", zoom_roda, {}, {120});
  canvas.bind("<Button-5>", zoom_roda, {}, {-120});
  struct Seta {
    const char* tecla;
    double dx, dy;
  };
  // Shift moves an area five times as far as the plain arrow.
  const Seta setas[] = {{"<Left>", -0.01, 0},       {"<Right>", 0.01, 0},
                        {"<Up>", 0, -0.01},         {"<Down>", 0, 0.01},
                        {"<Shift-Left>", -0.05, 0}, {"<Shift-Right>", 0.05, 0},
                        {"<Shift-Up>", 0, -0.05},   {"<Shift-Down>", 0, 0.05}};
  canvas.bind("<Escape>", cmd_([this] { _sair_desenho(); }));
  for (const auto& s : setas) {
    canvas.bind(s.tecla, cmd_.evento([this, dx = s.dx, dy = s.dy](tk::Call& c) {
      _nudge_area(dx, dy);
      c.stop_event();
    }));
  }
}

// Only the address is kept, so the palette passed in must outlive this panel or be replaced first.
void PainelCanvas::aplicar_paleta(const Paleta& p) {
  paleta_ = &p;
  canvas.configure({"-background", TclObj(p.canvas), "-highlightbackground", TclObj(p.line),
                    "-highlightcolor", TclObj(p.line)});
  // The redraw is needed because the empty-state text takes its colour from paleta_.
  _render();
}

namespace {

// Overlay colours: the selected area stands out in yellow with a thicker line.
constexpr const char* COR_SELECIONADA = "#ffcc00";
constexpr const char* COR_AREA = "#39c2d7";

}  // namespace

void PainelCanvas::_render() {
  // Every render starts from an empty canvas, so all items are rebuilt from the current areas and
  // view each time.
  canvas.call({"delete", "all"});
  const auto [cw, ch] = logica::tamanho_util(static_cast<int>(canvas.winfo("width").to_int()),
                                             static_cast<int>(canvas.winfo("height").to_int()));
  // The template path is asked for on every render, so a new choice appears on the next redraw
  // without any notice to this panel.
  const auto caminho = template_path_();
  const logica::Quadro q = preview_.compor(caminho, areas_.slots, cw, ch, vista.zoom);
  // With no image the scroll region shrinks to the visible size, so nothing scrolls over the
  // message.
  if (q.estado != logica::Quadro::Estado::ok) {
    canvas.configure({"-scrollregion", TclObj::list({0, 0, cw, ch})});
    // Any state other than ok and sem_mockup is shown as a missing file named from caminho.
    if (q.estado == logica::Quadro::Estado::sem_mockup) {
      // The text wraps at 80 pixels less than the canvas width but never below 240: cw = 600 gives
      // 520, cw = 300 gives 240.
      canvas.call({"create", "text", cw / 2, ch / 2, "-anchor", "center", "-justify", "center",
                   "-width", std::max(240, cw - 80), "-fill", TclObj(paleta_->mut), "-font",
                   ctx_.fonte(12), "-text",
                   "Comece escolhendo os mockups em \u201c1. Mockups\u201d.\n\nDepois clique em "
                   "\u201c+ Nova area\u201d, arraste aqui no quadro pra criar uma area\ne aponte "
                   "a arte (pasta) ou o logo dela."});
    } else {
      canvas.call({"create", "text", cw / 2, ch / 2, "-anchor", "center", "-justify", "center",
                   "-width", std::max(200, cw - 40), "-fill", "#bbb", "-text",
                   "Mockup nao encontrado:\n" + engine::nome_arquivo(*caminho) +
                       "\n\nO arquivo foi movido ou apagado.\nUse 'Adicionar pasta' ou 'Adicionar "
                       "arquivos' pra apontar de novo,\nou 'Remover este' pra tirar da lista."});
    }
    return;
  }

  // posicionar sets ox, oy, dw and dh, which place the image and size the scroll region below.
  vista.posicionar(q.imagem.largura(), q.imagem.altura(), cw, ch);
  _tkimg.put_rgba(q.imagem.linha(0), q.imagem.largura(), q.imagem.altura());
  canvas.call({"create", "image", vista.ox, vista.oy, "-anchor", "nw", "-image", _tkimg});
  // The region covers both the visible area and the whole image: cw = 800, ox = 0 and dw = 1200
  // give a width of 1200.
  canvas.configure({"-scrollregion", TclObj::list({0, 0, std::max(cw, vista.ox + vista.dw),
                                                   std::max(ch, vista.oy + vista.dh)})});

  // The label font is built once for every area's label.
  const TclObj fonte_rotulo = ctx_.fonte(8, true);
  for (std::size_t i = 0; i < areas_.slots.size(); ++i) {
    const auto& area = areas_.slots[i];
    const auto c = logica::alcas_na_tela(vista, area);
    // sel holds an index into slots; no selection leaves every area in the plain colour.
    const bool selecionada = areas_.sel && static_cast<std::size_t>(*areas_.sel) == i;
    const char* cor = selecionada ? COR_SELECIONADA : COR_AREA;
    const int largura = selecionada ? 3 : 1;
    // An area in perspective shows its quadrilateral, with the bent edges of a curvature; the
    // line lies just outside it, so it never hides what the area holds.
    const std::vector<logica::Ponto> contorno = logica::contorno_na_tela(vista, area);
    // More than four points means the edges are bent, since a plain quadrilateral has four
    // corners.
    const bool curvo = contorno.size() > 4;
    // The line is pushed out by half its width plus one, 2.5 for the selected width of 3 and 1.5
    // otherwise; an empty contour falls back to the four handle corners.
    const std::vector<logica::Ponto> linha = logica::contorno_por_fora(
        contorno.empty() ? std::vector<logica::Ponto>(c.begin(), c.end()) : contorno,
        largura / 2.0 + 1);
    // A bent outline is drawn as a line item and closed below by repeating its first point, while
    // a plain one is a hollow polygon.
    std::vector<TclObj> poligono{"create", curvo ? "line" : "polygon"};
    for (const auto& p : linha) {
      poligono.emplace_back(p.x);
      poligono.emplace_back(p.y);
    }
    if (curvo) {
      poligono.emplace_back(linha.front().x);
      poligono.emplace_back(linha.front().y);
      poligono.insert(poligono.end(), {"-fill", cor, "-width", largura});
      // The quadrilateral the corners hold, thin and dashed behind the bent edges.
      std::vector<TclObj> quadro{"create", "polygon"};
      for (const auto& p : c) {
        quadro.emplace_back(p.x);
        quadro.emplace_back(p.y);
      }
      quadro.insert(quadro.end(),
                    {"-outline", cor, "-width", 1, "-fill", "", "-dash", TclObj::list({3, 3})});
      canvas.call(quadro);
    } else {
      poligono.insert(poligono.end(), {"-outline", cor, "-width", largura, "-fill", ""});
    }
    canvas.call(poligono);
    // Above the box, outside it like the outline; a dark backing keeps the name readable on light
    // and dark photos alike.
    const TclObj rotulo =
        canvas.call({"create", "text", c[0].x + ctx_.px(3), c[0].y - ctx_.px(9), "-anchor", "w",
                     "-fill", cor, "-font", fonte_rotulo, "-text", area.nome});
    // Only a four-number bounding box is used to size the backing; any other result leaves the
    // label without one.
    const auto caixa = canvas.call({"bbox", rotulo}).elements();
    if (caixa.size() == 4) {
      const TclObj fundo = canvas.call(
          {"create", "rectangle", caixa[0].to_double() - 2, caixa[1].to_double() - 1,
           caixa[2].to_double() + 2, caixa[3].to_double() + 1, "-fill", "#161616", "-outline", ""});
      // The backing is created after the text, so it is lowered beneath it to keep the name on
      // top.
      canvas.call({"lower", fundo, rotulo});
    }
    // Only the selected area gets square handles, one centred on each corner.
    if (selecionada) {
      for (const auto& p : c) {
        const int meia = ctx_.px(5);  // half the handle's side
        canvas.call({"create", "rectangle", p.x - meia, p.y - meia, p.x + meia, p.y + meia, "-fill",
                     COR_SELECIONADA, "-outline", "#222"});
      }
    }
  }
}

std::pair<double, double> PainelCanvas::_cxy(int x, int y) const {
  // Each coordinate costs one Tk call, canvasx or canvasy, which add the current scroll offset.
  return {canvas.call({"canvasx", x}).to_double(), canvas.call({"canvasy", y}).to_double()};
}

void PainelCanvas::_upd_zoom() {
  lbl_zoom.configure({"-text", vista.texto_zoom()});
}

// Each zoom step updates the label before redrawing, so the text and the image always show the
// same zoom.
void PainelCanvas::_zoom_in() {
  vista._zoom_in();
  _upd_zoom();
  _render();
}

void PainelCanvas::_zoom_out() {
  vista._zoom_out();
  _upd_zoom();
  _render();
}

void PainelCanvas::_zoom_fit() {
  vista._zoom_fit();
  _upd_zoom();
  _render();
}

void PainelCanvas::_on_canvas_resize(int largura, int altura) {
  // vista decides whether the size really changed, so repeated Configure events with the same size
  // cause no redraw.
  if (vista.tamanho_mudou(largura, altura)) _render();
}

void PainelCanvas::_wheel_zoom(int delta) {
  // Only a positive delta zooms in; zero and negative deltas zoom out.
  if (delta > 0) {
    _zoom_in();
  } else {
    _zoom_out();
  }
}

}  // namespace app
