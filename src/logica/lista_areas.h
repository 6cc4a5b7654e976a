// The area list with its selection and undo history, shared by the area panel and the canvas.
#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/area.h"
#include "logica/avisos.h"
#include "logica/relogio.h"

namespace logica {

// The area list, the selected area and the undo stack. The list is edited in place by its owner
// panels; each edit that the user may undo first pushes a copy with `_push_undo` or `_snap_editar`.
class ListaAreas {
 public:
  // Deepest undo history kept; the oldest copy goes first.
  static constexpr std::size_t MAX_UNDO = 60;
  // Edits of one field of one area closer together than this make one undo step.
  static constexpr double JANELA_EDICAO = 0.7;

  explicit ListaAreas(Relogio relogio = relogio_real()) : relogio_(std::move(relogio)) {}

  std::vector<engine::Area> slots;
  std::optional<int> sel;
  // Told after any change of `slots` or `sel` that the canvas must show.
  Avisos mudou;
  // Told when the list box and the editor must be filled again from the records: the selection or a
  // record changed outside the editor (a click or a drag on the canvas, a nudge).
  Avisos recarregar;

  // The selected record, or null when nothing is selected (or the index is stale).
  engine::Area* selecionada();

  // Pushes a copy of the whole list (for every change that is not an editor edit).
  void _push_undo();
  // Pushes a copy of the list unless this edit of `campo` on the selected area continues the run of
  // edits of the same field less than JANELA_EDICAO seconds after the previous one.
  void _snap_editar(const std::string& campo);
  // Pushes a copy taken earlier (the state when a canvas gesture began), under the same limit.
  void empilhar(std::vector<engine::Area> copia);
  // Puts back the newest copy and selects nothing; false when there is nothing to undo.
  bool desfazer();
  std::size_t tamanho_undo() const { return pilha_.size(); }

 private:
  Relogio relogio_;
  std::deque<std::vector<engine::Area>> pilha_;  // newest last
  std::optional<std::pair<int, std::string>> _ed_key;
  double _ed_time = 0.0;
};

}  // namespace logica
