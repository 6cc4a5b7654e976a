// Registration of C++ callbacks as Tcl commands, and the one place where their exceptions stop.
#include "tk/command.h"

#include <utility>

namespace tk {

// Freed through Tcl_EventuallyFree, so a callback that drops its own handle keeps running safely.
struct Command::Slot {
  // Kept so that release can delete the command through the interpreter's raw handle.
  Interp* interp = nullptr;
  Callback fn;
  // Owns the name's storage; name() returns a reference into it.
  std::string nome;
  Tcl_Command token = nullptr;  // null once Tcl has deleted the command
};

namespace {

// Tcl's entry point for every call of the command. Tcl_Preserve holds the slot until Tcl_Release,
// so a callback that destroys its own Command still finds the slot valid here. stop_event turns
// into TCL_BREAK.
int chamar(ClientData dados, Tcl_Interp* ip, int objc, Tcl_Obj* const objv[]) {
  auto* slot = static_cast<Command::Slot*>(dados);
  Tcl_Preserve(slot);
  int rc = TCL_OK;
  try {
    Call call(*slot->interp, objc, objv);
    slot->fn(call);
    Tcl_SetObjResult(ip, call.result().get());
    rc = call.stopped() ? TCL_BREAK : TCL_OK;
  } catch (const TclError& e) {
    Tcl_ResetResult(ip);
    Tcl_SetObjResult(ip, TclObj(e.what()).get());
    // The trace goes into errorInfo only when it is present and says more than the message.
    if (!e.trace().empty() && e.trace() != e.what()) {
      Tcl_AppendObjToErrorInfo(ip, TclObj("\n    dentro de:\n" + e.trace()).get());
    }
    rc = TCL_ERROR;
  } catch (const std::exception& e) {
    Tcl_ResetResult(ip);
    Tcl_SetObjResult(ip, TclObj(e.what()).get());
    rc = TCL_ERROR;
  } catch (...) {
    Tcl_ResetResult(ip);
    Tcl_SetObjResult(ip, TclObj("erro desconhecido").get());
    rc = TCL_ERROR;
  }
  Tcl_Release(slot);
  return rc;
}

// Tcl calls this whenever the command goes away, including deletion by Tcl itself. Clearing the
// token keeps release from deleting it a second time.
void apagado(ClientData dados) {
  static_cast<Command::Slot*>(dados)->token = nullptr;
}

void liberar(char* bloco) {
  delete reinterpret_cast<Command::Slot*>(bloco);
}

}  // namespace

TclObj Call::arg(int i) const {
  // i counts from the word after the command name: arg(0) reads objv[1], and with objc 2 arg(1)
  // throws "faltou o argumento 2".
  if (i < 0 || i + 1 >= objc_) {
    throw TclError("faltou o argumento " + std::to_string(i + 1) + " do comando");
  }
  return TclObj(objv_[i + 1]);
}

Command::Command(Interp& interp, Callback fn)
    : Command(interp, interp.unique_name("c"), std::move(fn)) {}

Command::Command(Interp& interp, std::string nome, Callback fn) : slot_(new Slot) {
  slot_->interp = &interp;
  slot_->fn = std::move(fn);
  slot_->nome = std::move(nome);
  slot_->token = Tcl_CreateObjCommand(interp.raw(), slot_->nome.c_str(), chamar, slot_, apagado);
}

Command::~Command() {
  release();
}

// The moved-from handle is left with a null slot, so its destructor does nothing.
Command::Command(Command&& outro) noexcept : slot_(std::exchange(outro.slot_, nullptr)) {}

Command& Command::operator=(Command&& outro) noexcept {
  if (this != &outro) {
    release();
    slot_ = std::exchange(outro.slot_, nullptr);
  }
  return *this;
}

const std::string& Command::name() const {
  static const std::string vazio;
  return slot_ ? slot_->nome : vazio;
}

// Deletes the command if Tcl still holds it, then hands the freeing to Tcl, which defers it while
// a running chamar keeps the slot preserved.
void Command::release() noexcept {
  Slot* s = std::exchange(slot_, nullptr);
  if (!s) return;
  if (s->token) Tcl_DeleteCommandFromToken(s->interp->raw(), s->token);
  Tcl_EventuallyFree(s, liberar);
}

}  // namespace tk
