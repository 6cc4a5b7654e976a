// The undo history of the area list and its rule for merging quick edits of one field.
#include "logica/lista_areas.h"

namespace logica {

engine::Area* ListaAreas::selecionada() {
  if (!sel || *sel < 0 || static_cast<std::size_t>(*sel) >= slots.size()) return nullptr;
  return &slots[static_cast<std::size_t>(*sel)];
}

void ListaAreas::_push_undo() {
  empilhar(slots);
}

void ListaAreas::empilhar(std::vector<engine::Area> copia) {
  pilha_.push_back(std::move(copia));
  if (pilha_.size() > MAX_UNDO) pilha_.pop_front();
}

void ListaAreas::_snap_editar(const std::string& campo) {
  const double agora = relogio_();
  std::pair<int, std::string> chave{sel.value_or(-1), campo};
  // The time is refreshed by each merged edit, so a long unbroken drag stays one step.
  if (_ed_key == chave && agora - _ed_time < JANELA_EDICAO) {
    _ed_time = agora;
    return;
  }
  _push_undo();
  _ed_key = std::move(chave);
  _ed_time = agora;
}

bool ListaAreas::desfazer() {
  if (pilha_.empty()) return false;
  slots = std::move(pilha_.back());
  pilha_.pop_back();
  sel.reset();
  // The next edit starts a step of its own, even of the same field.
  _ed_key.reset();
  return true;
}

}  // namespace logica
