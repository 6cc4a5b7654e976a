// Tk variables through Tcl's C variable API, watched with write traces.
#include "tk/var.h"

#include <utility>

namespace tk {

// One trace serves every watcher. traced records that the trace is installed, so it is added only
// once.
struct Var::Slot {
  Interp* interp = nullptr;
  std::string nome;
  std::vector<std::function<void()>> watchers;
  bool traced = false;
};

namespace {

constexpr int FLAGS_TRACE = TCL_TRACE_WRITES | TCL_GLOBAL_ONLY;

// Returning null tells Tcl the write stands. Nothing runs while the interpreter is being
// destroyed.
char* escrito(ClientData dados, Tcl_Interp*, const char*, const char*, int flags) {
  if (flags & TCL_INTERP_DESTROYED) return nullptr;
  auto* s = static_cast<Var::Slot*>(dados);
  // A watcher may drop its Var. The slot then stays allocated until Tcl_Release.
  Tcl_Preserve(s);
  // By index: a watcher may add another one.
  for (std::size_t i = 0; i < s->watchers.size(); ++i) {
    // A failing watcher is reported, and the ones after it still run.
    try {
      s->watchers[i]();
    } catch (const std::exception& e) {
      s->interp->report_background(e.what());
    } catch (...) {
      s->interp->report_background("erro desconhecido num observador de variavel");
    }
  }
  Tcl_Release(s);
  return nullptr;
}

void liberar(char* bloco) {
  delete reinterpret_cast<Var::Slot*>(bloco);
}

}  // namespace

// The initial set happens before any watch can exist, so no watcher sees the initial value. The
// name is something like "::mv::v3".
Var::Var(Interp& interp, const TclObj& inicial) : slot_(new Slot) {
  slot_->interp = &interp;
  slot_->nome = interp.unique_name("v");
  set(inicial);
}

Var::~Var() {
  release();
}

Var::Var(Var&& outro) noexcept : slot_(std::exchange(outro.slot_, nullptr)) {}

Var& Var::operator=(Var&& outro) noexcept {
  if (this != &outro) {
    release();
    slot_ = std::exchange(outro.slot_, nullptr);
  }
  return *this;
}

// A default or moved-from handle reports "". The static keeps the returned reference valid.
const std::string& Var::name() const {
  static const std::string vazio;
  return slot_ ? slot_->nome : vazio;
}

// TCL_LEAVE_ERR_MSG puts Tcl's reason in the interpreter result, which becomes the exception text.
TclObj Var::get() const {
  if (!slot_) throw TclError("variavel inexistente");
  Tcl_Obj* v = Tcl_GetVar2Ex(slot_->interp->raw(), slot_->nome.c_str(), nullptr,
                             TCL_GLOBAL_ONLY | TCL_LEAVE_ERR_MSG);
  if (!v) throw TclError(TclObj(Tcl_GetObjResult(slot_->interp->raw())).text());
  return TclObj(v);
}

void Var::set(const TclObj& valor) const {
  if (!slot_) throw TclError("variavel inexistente");
  // A null return means the write failed, and the message is taken from the interpreter result.
  if (!Tcl_SetVar2Ex(slot_->interp->raw(), slot_->nome.c_str(), nullptr, valor.get(),
                     TCL_GLOBAL_ONLY | TCL_LEAVE_ERR_MSG)) {
    throw TclError(TclObj(Tcl_GetObjResult(slot_->interp->raw())).text());
  }
}

// Only the first watch installs the trace; later ones just append, so the watchers run in the
// order they were added.
void Var::watch(std::function<void()> fn) {
  if (!slot_) throw TclError("variavel inexistente");
  slot_->watchers.push_back(std::move(fn));
  if (!slot_->traced) {
    Tcl_TraceVar2(slot_->interp->raw(), slot_->nome.c_str(), nullptr, FLAGS_TRACE, escrito, slot_);
    slot_->traced = true;
  }
}

// Tcl calls are skipped once the interpreter is deleted. Tcl_EventuallyFree defers the delete
// while escrito holds the slot under Tcl_Preserve, as when a watcher drops its own Var.
void Var::release() noexcept {
  Slot* s = std::exchange(slot_, nullptr);
  if (!s) return;
  Tcl_Interp* ip = s->interp->raw();
  if (!Tcl_InterpDeleted(ip)) {
    if (s->traced) Tcl_UntraceVar2(ip, s->nome.c_str(), nullptr, FLAGS_TRACE, escrito, s);
    Tcl_UnsetVar2(ip, s->nome.c_str(), nullptr, TCL_GLOBAL_ONLY);
  }
  Tcl_EventuallyFree(s, liberar);
}

}  // namespace tk
