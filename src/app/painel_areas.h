// The area section: the list of areas with its buttons, and the editor of the selected area.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/contexto.h"
#include "app/temas.h"
#include "logica/lista_areas.h"
#include "tk/var.h"
#include "tk/widget.h"

namespace app {

// One slider row of the area editor (built by _slider): scale, number entry, "–" and "+".
struct Slider {
  std::string campo;
  tk::Var* var = nullptr;
  double mn = 0, mx = 1, passo = 0.01;
  bool is_pct = true;
  tk::Widget escala, entrada;
};

// Edits the shared area list: adds, duplicates, removes, undoes, and edits the selected area's fields.
class PainelAreas {
 public:
  // Builds the "2. Areas" section and the "Area selecionada" editor at the end of `pai`.
  PainelAreas(Contexto& ctx, const tk::Widget& pai, logica::ListaAreas& areas);

  void _undo();
  void _remover();
  void _duplicar();
  void _novo_modo();
  void _sel_lista();
  void _editar(const std::string& campo, const nlohmann::ordered_json& valor);
  void _troca_tipo();
  void _escolher_fonte();
  void _logo_por_mockup_dialog();
  void _toggle_fino();
  // Enables every widget of the editor, at any depth, when an area is selected; disables them otherwise.
  void _atualiza_editor_estado();

  // Recolours the list box, a plain Tk widget that takes no ttk style.
  void aplicar_paleta(const Paleta& p);

  tk::Var e_nome, e_tipo, e_larg, e_ancora, e_angulo, e_x0, e_y0, e_x1, e_y1;
  tk::Widget lista, box, btn_fonte, lbl_fonte, btn_logo_mk, btn_fino, box_fino;
  std::vector<std::unique_ptr<Slider>> _sliders;
  bool _loading = false;

 private:
  void _slider(const tk::Widget& pai, const std::string& rotulo, tk::Var& var, double mn, double mx,
               const std::string& campo, bool is_pct = true, std::optional<double> passo = std::nullopt);
  void _slider_mover(Slider& s);
  void _slider_passo(Slider& s, int sinal);
  void _slider_confirmar(Slider& s);

  Contexto& ctx_;
  logica::ListaAreas& areas_;
  Comandos cmd_;
};

}  // namespace app
