// The area section: the list of areas with its buttons, and the editor of the selected area.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/contexto.h"
#include "app/temas.h"
#include "logica/edicao_area.h"
#include "logica/lista_areas.h"
#include "logica/lista_mockups.h"
#include "logica/planilha_janela.h"
#include "logica/preview.h"
#include "tk/var.h"
#include "tk/widget.h"

namespace app {

// One slider row of the area editor (built by _slider): scale, number entry, "–" and "+".
struct Slider {
  logica::CampoArea campo = logica::CampoArea::larg;
  std::string rotulo;  // the label beside it, which names it in the log
  tk::Var* var = nullptr;
  logica::RegraSlider regra;
  tk::Var
      texto;  // what the entry shows: a variable, so it follows even while the editor is disabled
  tk::Widget escala, entrada;
  tk::Widget linha;  // the row that holds the label, the scale, the entry and the buttons
};

// Shows the shared area list and asks it for the edits: adds, duplicates, removes, undoes, and
// edits the selected area's fields. The list leaves the undo steps and tells what changed.
class PainelAreas {
 public:
  // Builds the "2. Areas" section and the "Area selecionada" editor at the end of `pai`.
  PainelAreas(Contexto& ctx, const tk::Widget& pai, logica::ListaAreas& areas,
              logica::ListaMockups& mockups, logica::Preview& preview);

  // Rebuilds the list box from the records, selecting the selected area's line.
  void _refresh_lista();
  // Selects the area of the list box's first selected line.
  void _sel_lista();
  // "+ Nova area": the canvas' draw mode (through `ao_novo_modo`).
  void _novo_modo();
  void _remover();
  void _duplicar();
  // Fills the editor from the selected record; edits are ignored while it does.
  void _carregar_editor();
  // Enables every widget of the editor, at any depth, when an area is selected; disables them
  // otherwise. "Angulo" stays disabled while the selected area has corners, which hold its turn.
  void _atualiza_editor_estado();
  void _toggle_fino();
  // Writes one field of the selected area through the list (which merges quick edits into one undo
  // step and redraws); nothing while the editor is being filled.
  void _editar(logica::CampoArea campo, const std::string& valor);
  void _editar(logica::CampoArea campo, engine::Ancora valor);
  void _editar(logica::CampoArea campo, double valor);
  void _undo();
  // Ctrl+Y or Ctrl+Shift+Z: the step the last undo took back.
  void _redo();
  void _troca_tipo();
  void _escolher_fonte();
  // Shows "Logo por mockup..." beside the source for a selected fixed logo only.
  void _mostra_logo_mk();
  void _logo_por_mockup_dialog();
  // "Perspectiva" ticked or unticked: one undo step; the check follows the record when nothing
  // changed.
  void _perspectiva();

  // ---- the spreadsheet and the text areas (editor_texto.cpp) ----
  // The model's spreadsheet; set by App before the first model is applied.
  logica::PlanilhaJanela* planilha = nullptr;
  // The "Planilha..." row: chooser, file name and row count, the row shown and the name column.
  void _construir_planilha(const tk::Widget& pai);
  // The text area's fields, shown in the editor for a text area only.
  void _construir_editor_texto();
  void _escolher_planilha();
  // Says at once, in a box, a column the areas or the name column ask for that the spreadsheet
  // lacks (or a font file that cannot be read), rather than at GERAR.
  void _conferir_colunas();
  // Refreshes the row's label, the row spin box and the column lists from the spreadsheet.
  void _mostrar_planilha();
  void _carregar_editor_texto();
  // The text fields as they stand into the selected area (one undo step).
  void _editar_texto();
  void _escolher_cor(tk::Var& var);
  void _escolher_arquivo_fonte();
  tk::Var e_linha, e_coluna_nome, e_coluna, e_fonte_texto, e_cor, e_contorno, e_cor_contorno,
      e_alinhamento, e_maiusculas;
  tk::Widget lbl_planilha, spin_linha, lbl_linhas, cb_coluna_nome, box_texto, cb_coluna,
      linha_fonte;

  // Recolours the list box, a plain Tk widget that takes no ttk style.
  void aplicar_paleta(const Paleta& p);

  // Enters the canvas' draw mode; set by App.
  std::function<void()> ao_novo_modo = [] {};

  tk::Var e_nome, e_tipo, e_larg, e_ancora, e_angulo, e_realismo, e_x0, e_y0, e_x1, e_y1;
  // "Perspectiva" (the area's corners) and "Curvatura".
  tk::Var e_perspectiva, e_curvatura;
  tk::Widget chk_perspectiva;
  // The drawn photo's size, which ticking "Perspectiva" turns the box's corners on; set by App.
  std::function<std::pair<double, double>()> tamanho_foto = [] { return std::pair{1.0, 1.0}; };
  tk::Widget lista, box, btn_fonte, lbl_fonte, btn_logo_mk, btn_fino, box_fino;
  tk::Widget lbl_fino_cantos;  // under "Ajuste fino": why its fields are off with Perspectiva
  tk::Widget janela_logos;     // the per-mockup logo dialog while it is open
  std::vector<std::unique_ptr<Slider>> _sliders;
  bool _loading = false;

 private:
  void _slider(const tk::Widget& pai, const std::string& rotulo, tk::Var& var, double mn, double mx,
               logica::CampoArea campo, bool is_pct = true,
               std::optional<double> passo = std::nullopt);
  void _slider_mover(Slider& s);
  void _slider_passo(Slider& s, int sinal);
  void _slider_confirmar(Slider& s);
  // The common last step of every slider input: the variable's value into the record.
  void _slider_aplicar(Slider& s);

  Contexto& ctx_;
  logica::ListaAreas& areas_;
  logica::ListaMockups& mockups_;
  logica::Preview& preview_;
  Comandos cmd_;
  Comandos cmd_janela_;  // the open dialog's commands, replaced with the dialog
};

}  // namespace app
