// The area list's edits, its undo history and its rule for merging quick edits of one field.
#include "logica/lista_areas.h"

#include "logica/cantos_area.h"
#include "logica/edicao_area.h"

namespace logica {

namespace {

// The run of keyboard nudges, beside the editor's fields (which count from 0).
constexpr int SERIE_TECLADO = -1;

// The area of `lista` that a step between it and `outra` changed: the first that differs from
// `outra` (an area `outra` lacks included); none when `lista` lost an area (a removal leaves
// nothing to show), `dica` when nothing differs.
std::optional<int> area_mudada(const std::vector<engine::Area>& lista,
                               const std::vector<engine::Area>& outra, std::optional<int> dica) {
  // Comparing [A, B'] with [A, B] gives 1; comparing [A, B, C] with [A, B] gives 2, the index of
  // the extra area.
  if (lista.size() < outra.size()) return std::nullopt;
  for (std::size_t i = 0; i < lista.size(); ++i) {
    if (i >= outra.size() || lista[i] != outra[i]) return static_cast<int>(i);
  }
  return dica;
}

}  // namespace

const engine::Area* ListaAreas::selecionada() const {
  // A negative or off-list index, which selecionar can store, reads as no selection.
  if (!sel_ || *sel_ < 0 || static_cast<std::size_t>(*sel_) >= slots_.size()) return nullptr;
  return &slots_[static_cast<std::size_t>(*sel_)];
}

engine::Area* ListaAreas::selecionada_() {
  // The const_cast is sound here because this call is made on a non-const object.
  return const_cast<engine::Area*>(std::as_const(*this).selecionada());
}

void ListaAreas::carregar(std::vector<engine::Area> novas) {
  slots_ = std::move(novas);
  sel_.reset();
  // A gesture open over the old list is dropped, so fechar_gesto cannot compare the new list with
  // it.
  gesto_.reset();
}

void ListaAreas::selecionar(std::optional<int> i) {
  sel_ = i;
  avisar_tudo();
}

void ListaAreas::avisar_tudo() {
  recarregar.avisar();
  mudou.avisar();
}

void ListaAreas::adicionar(engine::Area a) {
  // The copy is taken before the change, so undo returns to the list without the new area.
  _push_undo();
  slots_.push_back(std::move(a));
  sel_ = static_cast<int>(slots_.size()) - 1;
  avisar_tudo();
}

bool ListaAreas::remover() {
  if (!selecionada()) return false;
  _push_undo();
  // *sel_ is a valid index here because selecionada returned a record.
  slots_.erase(slots_.begin() + *sel_);
  sel_.reset();
  avisar_tudo();
  return true;
}

bool ListaAreas::duplicar() {
  const auto* s = selecionada();
  if (!s) return false;
  engine::Area copia = duplicada(*s);
  adicionar(std::move(copia));
  return true;
}

bool ListaAreas::empurrar(double dx, double dy) {
  const auto* s = selecionada();
  if (!s) return false;
  auto nova = empurrada(*s, dx, dy);
  // When empurrada gives nothing, no undo step is taken and no notice is sent.
  if (!nova) return false;
  // The run -1 never equals a field's number, since those count from 0. Quick nudges therefore
  // merge only with each other.
  _snap_editar(SERIE_TECLADO);
  *selecionada_() = std::move(*nova);
  avisar_tudo();
  return true;
}

bool ListaAreas::editar(CampoArea campo, double valor) {
  auto* s = selecionada_();
  if (!s) return false;
  double* alvo = nullptr;
  switch (campo) {
    case CampoArea::larg:
      alvo = &s->larg;
      break;
    case CampoArea::angulo:
      alvo = &s->angulo;
      break;
    case CampoArea::realismo:
      alvo = &s->realismo;
      break;
    case CampoArea::curvatura:
      alvo = &s->curvatura;
      break;
    case CampoArea::x0:
      alvo = &s->x0;
      break;
    case CampoArea::y0:
      alvo = &s->y0;
      break;
    case CampoArea::x1:
      alvo = &s->x1;
      break;
    case CampoArea::y1:
      alvo = &s->y1;
      break;
    case CampoArea::nome:
    case CampoArea::ancora:
      // A value of the wrong kind returns before _snap_editar, so it leaves no step.
      return false;
  }
  // The step is taken before the write, so it holds the old value.
  _snap_editar(static_cast<int>(campo));
  *alvo = valor;
  mudou.avisar();
  return true;
}

bool ListaAreas::editar(CampoArea campo, const std::string& valor) {
  if (campo != CampoArea::nome || !selecionada()) return false;
  _snap_editar(static_cast<int>(campo));
  selecionada_()->nome = valor;
  mudou.avisar();
  return true;
}

bool ListaAreas::editar(CampoArea campo, engine::Ancora valor) {
  if (campo != CampoArea::ancora || !selecionada()) return false;
  _snap_editar(static_cast<int>(campo));
  selecionada_()->ancora = valor;
  mudou.avisar();
  return true;
}

bool ListaAreas::trocar_tipo(engine::TipoArea tipo) {
  if (!selecionada()) return false;
  _push_undo();
  auto& s = *selecionada_();
  s.tipo = tipo;
  // The source is emptied; the area's per-mockup logos are not touched.
  s.caminho = "";
  // A text area starts with the looks of a name on a jersey; its words wait for a column.
  if (tipo == engine::TipoArea::texto && !s.texto) s.texto = engine::TextoArea{};
  avisar_tudo();
  return true;
}

bool ListaAreas::editar_texto(const engine::TextoArea& texto) {
  const engine::Area* a = selecionada();
  // A text equal to the current one leaves no step.
  if (!a || a->tipo != engine::TipoArea::texto || a->texto == texto) return false;
  _push_undo();
  selecionada_()->texto = texto;
  mudou.avisar();
  return true;
}

bool ListaAreas::definir_coluna_arte(const std::string& coluna) {
  const engine::Area* a = selecionada();
  if (!a) return false;
  // An empty column becomes nullopt, so clearing a column that is already unset counts as no
  // change.
  const std::optional<std::string> nova =
      coluna.empty() ? std::nullopt : std::optional<std::string>(coluna);
  if (a->coluna_arte == nova) return false;
  _push_undo();
  selecionada_()->coluna_arte = nova;
  mudou.avisar();
  return true;
}

bool ListaAreas::definir_fonte(const std::string& caminho) {
  if (!selecionada()) return false;
  _push_undo();
  selecionada_()->caminho = caminho;
  avisar_tudo();
  return true;
}

bool ListaAreas::definir_logos(const engine::LogosPorMockup& logos) {
  if (!selecionada()) return false;
  _push_undo();
  engine::LogosPorMockup limpo;
  for (const auto& par : logos) {
    // Pairs whose logo is empty are dropped before they are stored.
    if (!par.second.empty()) limpo.push_back(par);
  }
  selecionada_()->por_mockup = std::move(limpo);
  avisar_tudo();
  return true;
}

void ListaAreas::abrir_gesto() {
  // The copy holds the whole list and the selection, which fechar_gesto pushes as a single step.
  gesto_ = Passo{slots_, sel_};
}

bool ListaAreas::trocar_selecionada(engine::Area nova) {
  auto* s = selecionada_();
  // Callers have already checked that an area is selected, so s is never null here.
  if (*s == nova) return false;
  *s = std::move(nova);
  return true;
}

bool ListaAreas::mover(double dx, double dy) {
  const auto* s = selecionada();
  if (!s) return false;
  const auto i = static_cast<std::size_t>(*sel_);
  // Inside a gesture the move starts from the area as it was at the press, so dx and dy are the
  // total offset since the press.
  const engine::Area& inicio = gesto_ && i < gesto_->slots.size() ? gesto_->slots[i] : *s;
  engine::Area nova = deslocada(inicio, dx, dy);
  // Inside a gesture the method returns true and tells mudou even when nothing changed. Outside a
  // gesture an unchanged area returns false.
  if (gesto_) {
    trocar_selecionada(std::move(nova));
    mudou.avisar();
    return true;
  }
  if (nova == *s) return false;
  _push_undo();
  trocar_selecionada(std::move(nova));
  avisar_tudo();
  return true;
}

bool ListaAreas::redimensionar(double px, double py, double mx, double my, double largura,
                               double altura) {
  const auto* s = selecionada();
  if (!s) return false;
  // Resizing starts from the current area, because the pinned corner and the pointer together fix
  // the new box.
  engine::Area nova = redimensionada(*s, px, py, mx, my, largura, altura);
  if (gesto_) {
    trocar_selecionada(std::move(nova));
    mudou.avisar();
    return true;
  }
  if (nova == *s) return false;
  _push_undo();
  trocar_selecionada(std::move(nova));
  avisar_tudo();
  return true;
}

bool ListaAreas::definir_perspectiva(bool ligar, double largura, double altura) {
  const auto* s = selecionada();
  if (!s || ligar == s->cantos.has_value()) return false;
  // sem_perspectiva is computed first and replaced when ligar is true. A null result from either,
  // or an unchanged area, returns false.
  std::optional<engine::Area> nova = sem_perspectiva(*s);
  if (ligar) nova = com_perspectiva(*s, largura, altura);
  if (!nova || *nova == *s) return false;
  _push_undo();
  trocar_selecionada(std::move(*nova));
  avisar_tudo();
  return true;
}

bool ListaAreas::mover_canto(int k, double fx, double fy) {
  const auto* s = selecionada();
  // Corner moves only happen inside an open gesture and only for k from 0 to 3.
  if (!s || !s->cantos || !gesto_ || k < 0 || k > 3) return false;
  engine::Area nova = *s;
  nova.cantos = canto_movido(*s->cantos, k, fx, fy);
  if (!trocar_selecionada(std::move(nova))) return false;
  mudou.avisar();
  return true;
}

bool ListaAreas::fechar_gesto() {
  if (!gesto_) return false;
  // Only the records are compared. The pushed copy also holds the selection at the press, so undo
  // restores that selection too.
  if (gesto_->slots != slots_) empilhar(std::move(*gesto_));
  gesto_.reset();
  avisar_tudo();
  return true;
}

void ListaAreas::_push_undo() {
  empilhar(Passo{slots_, sel_});
}

void ListaAreas::empilhar(Passo copia) {
  pilha_.push_back(std::move(copia));
  // The 61st push drops the oldest step.
  if (pilha_.size() > MAX_UNDO) pilha_.pop_front();
  // Any new step clears redo, so an edit made after an undo cannot be followed by a redo.
  refazer_.clear();
}

void ListaAreas::_snap_editar(int serie) {
  const double agora = relogio_();
  // No selection gives index -1, so edits with nothing selected still share a key.
  const std::pair<int, int> chave{sel_.value_or(-1), serie};
  // The time is refreshed by each merged edit, so a long unbroken drag stays one step.
  if (_ed_key == chave && agora - _ed_time < JANELA_EDICAO) {
    _ed_time = agora;
    return;
  }
  // A different field, a different area, or a pause of 0.7 s or more starts a new step. With edits
  // of larg at 0.0, 0.5 and 1.3 s, the first and third push a step and the second merges.
  _push_undo();
  _ed_key = chave;
  _ed_time = agora;
}

void ListaAreas::trocar_por(Passo p, std::deque<Passo>& outra) {
  // The list replaced goes over with the area the step changed in it, for the way back.
  const std::optional<int> mudada = area_mudada(slots_, p.slots, sel_);
  // The index that differs is stored, so the way back selects the area this step changed.
  outra.push_back(Passo{std::move(slots_), mudada});
  if (outra.size() > MAX_UNDO) outra.pop_front();
  slots_ = std::move(p.slots);
  sel_ = p.sel;
  // An area the step removed (an undone "+ Nova area") leaves nothing selected.
  if (!selecionada()) sel_.reset();
  // An open gesture is dropped, so its press-time copy is never pushed over the list just
  // restored.
  gesto_.reset();
  // The next edit starts a step of its own, even of the same field.
  _ed_key.reset();
  avisar_tudo();
}

bool ListaAreas::desfazer() {
  if (pilha_.empty()) return false;
  Passo p = std::move(pilha_.back());
  pilha_.pop_back();
  trocar_por(std::move(p), refazer_);
  return true;
}

bool ListaAreas::refazer() {
  if (refazer_.empty()) return false;
  Passo p = std::move(refazer_.back());
  refazer_.pop_back();
  // Redo pushes directly onto pilha_ without going through empilhar, so the remaining redo steps
  // are kept.
  trocar_por(std::move(p), pilha_);
  return true;
}

}  // namespace logica
