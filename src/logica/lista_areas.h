// The area list with its selection and undo history, shared by the area panel and the canvas. Every
// change of the records goes through its methods, which leave the undo step and tell the listeners.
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

// The fields of one area that the "Area selecionada" editor writes one value at a time.
enum class CampoArea { nome, ancora, larg, angulo, realismo, x0, y0, x1, y1, curvatura };

// The area list, the selected area and the undo and redo stacks. Each edit method leaves at most
// one undo step (and forgets what could be redone) and then tells `recarregar` (unless the editor
// made the edit and already shows it) and `mudou`, each once; an edit that cannot apply (nothing
// selected, nothing would change) leaves neither a step nor a notice.
class ListaAreas {
 public:
  // Deepest undo history kept; the oldest copy goes first.
  static constexpr std::size_t MAX_UNDO = 60;
  // Edits of one field of one area closer together than this make one undo step.
  static constexpr double JANELA_EDICAO = 0.7;

  explicit ListaAreas(Relogio relogio = relogio_real()) : relogio_(std::move(relogio)) {}
  // The read-only views below refer to this object's own members.
  ListaAreas(const ListaAreas&) = delete;
  ListaAreas& operator=(const ListaAreas&) = delete;

 private:
  std::vector<engine::Area> slots_;
  std::optional<int> sel_;

 public:
  // The records and the selected index, read-only: they change only through the methods below.
  const std::vector<engine::Area>& slots{slots_};
  const std::optional<int>& sel{sel_};
  // Told after any change of `slots` or `sel` that the canvas must show.
  Avisos mudou;
  // Told when the list box and the editor must be filled again from the records: the selection or a
  // record changed outside the editor (a click or a drag on the canvas, a nudge, a button).
  Avisos recarregar;

  // The selected record, or null when nothing is selected (or the index is stale).
  const engine::Area* selecionada() const;

  // Puts a whole list in place (a model loaded, a new model) with nothing selected. No undo step
  // and no notice: the loader tells both once everything else the model brings is in place.
  void carregar(std::vector<engine::Area> novas);
  // Selects area `i` (nothing for none); tells `recarregar` and `mudou`. An index off the list is
  // kept but selects no record (`selecionada` is null), as an index gone stale does.
  void selecionar(std::optional<int> i);

  // Appends `a` and selects it.
  void adicionar(engine::Area a);
  // Removes the selected area; nothing is selected afterwards.
  bool remover();
  // Appends a shifted copy of the selected area (see `duplicada`) and selects it.
  bool duplicar();
  // Moves the selected area by an arrow-key step (see `empurrada`); quick nudges of one area make
  // one undo step, as quick edits of one field do.
  bool empurrar(double dx, double dy);
  // The editor's edits of one field of the selected area: quick edits of the same field of the same
  // area (each less than JANELA_EDICAO seconds after the previous one) make one undo step. Only
  // `mudou` is told, since the editor already shows the value. A value of the wrong kind for the
  // field (a number for the name, ...) changes nothing.
  bool editar(CampoArea campo, double valor);
  bool editar(CampoArea campo, const std::string& valor);
  bool editar(CampoArea campo, engine::Ancora valor);
  // Switches the selected area's kind and empties its source (its per-mockup logos stay, for a
  // switch back).
  bool trocar_tipo(engine::TipoArea tipo);
  // Replaces the selected text area's words and looks (column, font, colours, outline, alignment,
  // upper case) in one undo step; tells `mudou` only, as the editor's edits do.
  bool editar_texto(const engine::TextoArea& texto);
  // Sets the selected art area's spreadsheet column for its files ("" for none), one undo step.
  bool definir_coluna_arte(const std::string& coluna);
  // Sets the selected area's source: the logo's file or the art folder.
  bool definir_fonte(const std::string& caminho);
  // Sets the selected area's per-mockup logos; pairs with an empty logo are dropped.
  bool definir_logos(const engine::LogosPorMockup& logos);

  // A canvas drag is one undo step from the press to the release. `abrir_gesto` remembers the list;
  // `mover` and `redimensionar` then tell `mudou` only, and `fechar_gesto` leaves the step when the
  // list changed and tells `recarregar` and `mudou`. Outside a gesture each of the two is a step of
  // its own.
  void abrir_gesto();
  // The selected area's box as it was when the step began, moved by (dx, dy) (see `deslocada`).
  bool mover(double dx, double dy);
  // The selected area's box rebuilt from the fixed corner (px, py) to the pointer (mx, my), turned
  // on a photo drawn largura x altura (see `redimensionada`).
  bool redimensionar(double px, double py, double mx, double my, double largura, double altura);
  // Ends the gesture opened by `abrir_gesto`; false when none was open.
  bool fechar_gesto();

  // "Perspectiva" ticked (see com_perspectiva, on a photo of largura x altura) or unticked (see
  // sem_perspectiva) on the selected area: one undo step; false when nothing changes.
  bool definir_perspectiva(bool ligar, double largura, double altura);
  // Inside a gesture opened by `abrir_gesto`: corner k of the selected area in perspective towards
  // fraction point (fx, fy), from where it was at the press (see canto_movido).
  bool mover_canto(int k, double fx, double fy);

  // Puts back the newest copy and selects the area that step changed (the one selected when it was
  // taken, when it is still on the list); the list it replaced can be redone. False when there is
  // nothing to undo.
  bool desfazer();
  // Puts back the list the newest undo replaced, selecting the area that step changed (none for a
  // removal), and leaves the undo step again; false when there is nothing to redo. Any new edit
  // forgets what could be redone.
  bool refazer();
  std::size_t tamanho_undo() const { return pilha_.size(); }
  std::size_t tamanho_refazer() const { return refazer_.size(); }

 private:
  engine::Area* selecionada_();
  // One step of the history: the list and the area selected in it.
  struct Passo {
    std::vector<engine::Area> slots;
    std::optional<int> sel;
  };

  // Pushes a copy of the whole list (for every change that is not a merged run).
  void _push_undo();
  // Pushes a copy of the list unless this edit continues the run `serie` on the selected area (less
  // than JANELA_EDICAO seconds after the previous one).
  void _snap_editar(int serie);
  // Pushes a copy taken earlier, under the same depth limit, and forgets what could be redone.
  void empilhar(Passo copia);
  // Puts step `p` in place, the current list going onto `outra` (undo onto redo and back).
  void trocar_por(Passo p, std::deque<Passo>& outra);
  // Tells the listeners of an edit made outside the editor.
  void avisar_tudo();
  // Replaces the selected record by `nova` inside a step already taken: true when it changed.
  bool trocar_selecionada(engine::Area nova);

  Relogio relogio_;
  std::deque<Passo> pilha_;                    // newest last
  std::deque<Passo> refazer_;                  // what undo replaced, newest last
  std::optional<std::pair<int, int>> _ed_key;  // selected index and run
  double _ed_time = 0.0;
  std::optional<Passo> gesto_;  // the list when the open gesture began
};

}  // namespace logica
