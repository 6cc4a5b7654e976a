// The window's frame: two columns, the tabs, the scrolling settings column, and which panel goes
// where. The panels lay out their own widgets; App wires them together here.
#include <string>

#include "app/app.h"
#include "app/painel_areas.h"
#include "app/painel_canvas.h"
#include "app/painel_geracao.h"
#include "app/painel_loja.h"
#include "app/painel_mockups.h"
#include "app/painel_modelos.h"
#include "app/painel_resultados.h"
#include "app/painel_tema.h"

namespace app {

using tk::TclObj;

// Builds every widget of the window first and wires the panels together afterwards, so each
// listener below can rely on all panels already existing; the theme is applied at the very end,
// when every panel that recolours itself is already built.
void App::_build() {
  // ---- two frames side by side ----
  esquerda = root.child("ttk::frame");
  // The left column fills only its height; the canvas column on the right takes the remaining
  // space, and grows with the window.
  esquerda.pack({"-side", "left", "-fill", "y"});
  auto coluna_canvas = root.child("ttk::frame", {"-padding", ctx_.px(10)});
  coluna_canvas.pack({"-side", "right", "-fill", "both", "-expand", 1});

  loja_ = std::make_unique<PainelLoja>(ctx_, esquerda);

  nb = esquerda.child("ttk::notebook");
  nb.pack({"-fill", "both", "-expand", 1});

  // Tab 1: a scrollable settings column (a frame inside a canvas window item).
  auto aba1 = nb.child("ttk::frame");
  nb.call({"add", aba1, "-text", "  1. Configurar  "});
  auto barra = aba1.child("ttk::scrollbar", {"-orient", "vertical"});
  barra.pack({"-side", "right", "-fill", "y"});
  // The settings column's width holds its widest row, whose text grows with the display's scale.
  lcanvas =
      aba1.child("canvas", {"-width", ctx_.px(545), "-highlightthickness", 0, "-borderwidth", 0});
  lcanvas.pack({"-side", "left", "-fill", "both", "-expand", 1});
  // The canvas and the scrollbar are linked both ways: the canvas reports its visible range to the
  // bar's `set`, and dragging the bar calls the canvas' `yview`.
  lcanvas.configure({"-yscrollcommand", TclObj::list({barra.path(), "set"})});
  barra.configure({"-command", TclObj::list({lcanvas.path(), "yview"})});
  col = lcanvas.child("ttk::frame", {"-padding", ui::par(ctx_, 10, 8)});
  // The id of the window item that holds `col` is kept as text, so the resize handler below can
  // change that item's width.
  const std::string item_col =
      lcanvas.call({"create", "window", 0, 0, "-window", col, "-anchor", "nw"}).text();
  // Each time the settings column changes size, the scroll region is reset to the bounding box of
  // all items, so the scrollbar's range follows the column's real height.
  col.bind("<Configure>", cmd_([this] {
             lcanvas.configure({"-scrollregion", lcanvas.call({"bbox", "all"})});
           }));
  // When the canvas is resized, the window item takes the canvas' new width, so the column
  // stretches sideways while its height stays free to scroll.
  lcanvas.bind("<Configure>", cmd_.evento([this, item_col](tk::Call& c) {
    lcanvas.call({"itemconfigure", item_col, "-width", c.arg(0)});
  }),
               {tk::ev::width});

  // Tab 2: the generation column.
  col2 = nb.child("ttk::frame", {"-padding", ui::par(ctx_, 10, 8)});
  nb.call({"add", col2, "-text", "  2. Gerar  "});

  // ---- the panels, in the order they stand ----
  modelos_ =
      std::make_unique<PainelModelos>(ctx_, col, lista_mockups, lista_areas, config_saida, preview);
  ui::separador(ctx_, col);
  mockups_ = std::make_unique<PainelMockups>(ctx_, col, lista_mockups, preview);
  ui::separador(ctx_, col);
  areas_ = std::make_unique<PainelAreas>(ctx_, col, lista_areas, lista_mockups, preview);
  geracao_ = std::make_unique<PainelGeracao>(ctx_, col2, lista_mockups, lista_areas, config_saida);
  // Set only after `geracao_` exists, because the lambda dereferences it each time it is called.
  ctx_.info = [this](const std::string& texto) { geracao_->_info(texto); };
  resultados_ =
      std::make_unique<PainelResultados>(ctx_, col2, [this] { return config_saida.pasta; });
  // The template path is read through a lambda at call time, so the canvas always sees the mockup
  // panel's current choice.
  canvas_ = std::make_unique<PainelCanvas>(ctx_, coluna_canvas, lista_areas, preview,
                                           [this] { return mockups_->_template_path(); });
  // Must follow `canvas_`, because the theme control is placed in the canvas panel's zoom bar.
  tema_ = std::make_unique<PainelTema>(ctx_, canvas_->barra_zoom, tema_salvo_);

  // ---- wiring ----
  mockups_->template_mudou.ouvir([this] { canvas_->_render(); });
  lista_mockups.mudou.ouvir([this] { canvas_->_render(); });
  lista_areas.mudou.ouvir([this] { canvas_->_render(); });
  // A reload of the area list, as opposed to a plain change, also rebuilds the list box and
  // refills the editor from the records.
  lista_areas.recarregar.ouvir([this] {
    areas_->_refresh_lista();
    areas_->_carregar_editor();
  });
  areas_->ao_novo_modo = [this] { canvas_->_entrar_desenho(); };
  areas_->tamanho_foto = [this] {
    return std::pair<double, double>(canvas_->vista.dw, canvas_->vista.dh);
  };
  // Every panel that reads the spreadsheet gets the same object, before the first model is
  // applied.
  preview.planilha = &planilha;
  areas_->planilha = &planilha;
  modelos_->planilha = &planilha;
  geracao_->planilha = &planilha;
  planilha.mudou.ouvir([this] {
    areas_->_mostrar_planilha();
    canvas_->_render();
  });
  // A first fill, so the spreadsheet row shows its state before the spreadsheet's first change.
  areas_->_mostrar_planilha();
  modelos_->campos = {
      .template_atual = [this] { return mockups_->template_atual.text(); },
      .escolher_template = [this](const std::string& nome) { mockups_->template_atual.set(nome); },
      .atualiza_mockups = [this] { mockups_->_atualiza_mockups(); },
  };
  // The Delete key on the drawing canvas removes the selected area, the same as the "Remover"
  // button.
  canvas_->canvas.bind("<Delete>", cmd_([this] { areas_->_remover(); }));
  tema_->ao_aplicar([this](const Paleta& p) {
    root.configure({"-background", TclObj(p.bg)});
    lcanvas.configure({"-background", TclObj(p.bg)});
    areas_->aplicar_paleta(p);
    geracao_->aplicar_paleta(p);
    canvas_->aplicar_paleta(p);  // last: it redraws
  });
  // Applies the current theme once now, so the window starts with its colours rather than waiting
  // for the first theme change.
  tema_->_aplicar_tema(tema_->tema_atual);
}

}  // namespace app
