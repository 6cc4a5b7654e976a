// Tcl/Tk start-up, calls by object vector, the event loop and the background-error handler.
#include "tk/interp.h"

#include <tk.h>

#include <cstdio>
#include <filesystem>
#include <mutex>

#include "tk/command.h"

namespace tk {

namespace {

// Tcl's -errorinfo of the last failure, or "" when it has none.
std::string trace_de(Tcl_Interp* ip, int rc) {
  Tcl_Obj* opcoes = Tcl_GetReturnOptions(ip, rc);
  Tcl_IncrRefCount(opcoes);
  TclObj chave("-errorinfo");
  Tcl_Obj* valor = nullptr;
  std::string trace;
  if (Tcl_DictObjGet(nullptr, opcoes, chave.get(), &valor) == TCL_OK && valor) {
    trace = TclObj(valor).text();
  }
  Tcl_DecrRefCount(opcoes);
  return trace;
}

}  // namespace

std::unique_ptr<Interp> Interp::start(const char* argv0) {
  // Once per process: the executable's place lets Tcl find its library; the system encoding decides
  // how file names cross into the OS, and it must be UTF-8 whatever the locale says.
  static std::once_flag uma_vez;
  std::call_once(uma_vez, [argv0] {
    Tcl_FindExecutable(argv0);
    Tcl_SetSystemEncoding(nullptr, "utf-8");
  });

  Tcl_Interp* ip = Tcl_CreateInterp();
#ifdef _WIN32
  // The portable Windows folder keeps Tcl's script library in lib/tcl8.6 beside the program, where
  // Tcl itself does not look (it tries the folder above); Tk's is found next to Tcl's. Without that
  // folder (tests, a developer's build) Tcl's own search and TCL_LIBRARY apply.
  if (const char* exe = Tcl_GetNameOfExecutable()) {
    const std::string s(exe);
    const auto biblioteca =
        std::filesystem::path(std::u8string(s.begin(), s.end())).parent_path() / "lib" / "tcl8.6";
    std::error_code erro;
    if (std::filesystem::is_regular_file(biblioteca / "init.tcl", erro)) {
      const auto u = biblioteca.generic_u8string();
      TclObj caminho(std::string(u.begin(), u.end()));
      Tcl_SetVar2Ex(ip, "tcl_library", nullptr, caminho.get(), TCL_GLOBAL_ONLY);
    }
  }
#endif
  if (Tcl_Init(ip) != TCL_OK || Tk_Init(ip) != TCL_OK) {
    std::string mensagem = TclObj(Tcl_GetObjResult(ip)).text();
    Tcl_DeleteInterp(ip);
    throw TclError(mensagem);
  }
  std::unique_ptr<Interp> self(new Interp(ip));
  self->eval({"namespace", "eval", "::mv", ""});
  self->bgerror_ =
      std::make_unique<Command>(*self, "::mv::bgerror", [ptr = self.get()](Call& call) {
        std::string texto = call.text(0);
        if (call.size() > 1) {
          TclObj chave("-errorinfo");
          Tcl_Obj* valor = nullptr;
          if (Tcl_DictObjGet(nullptr, call.arg(1).get(), chave.get(), &valor) == TCL_OK && valor) {
            texto = TclObj(valor).text();
          }
        }
        ptr->on_background_error(texto);
      });
  self->eval({"interp", "bgerror", "", self->bgerror_->name()});
  return self;
}

Interp::Interp(Tcl_Interp* interp) : interp_(interp) {}

Interp::~Interp() {
  bgerror_.reset();
  Tcl_DeleteInterp(interp_);
}

TclObj Interp::eval(const std::vector<TclObj>& palavras) {
  std::vector<Tcl_Obj*> objv;
  objv.reserve(palavras.size());
  for (const auto& p : palavras) objv.push_back(p.get());
  int rc = Tcl_EvalObjv(interp_, static_cast<int>(objv.size()), objv.data(), TCL_EVAL_GLOBAL);
  if (rc == TCL_ERROR) {
    std::string mensagem = TclObj(Tcl_GetObjResult(interp_)).text();
    throw TclError(mensagem, trace_de(interp_, rc));
  }
  return TclObj(Tcl_GetObjResult(interp_));
}

bool Interp::try_eval(const std::vector<TclObj>& palavras) noexcept {
  try {
    eval(palavras);
    return true;
  } catch (...) {
    return false;
  }
}

std::string Interp::unique_name(std::string_view prefixo) {
  return "::mv::" + std::string(prefixo) + std::to_string(next_serial());
}

void Interp::main_loop() {
  Tk_MainLoop();
}

void Interp::update() {
  eval({"update"});
}

void Interp::update_idletasks() {
  eval({"update", "idletasks"});
}

void Interp::report_background(const std::string& mensagem) noexcept {
  try {
    // The interpreter may be in the middle of another command: keep its result and error state.
    Tcl_InterpState estado = Tcl_SaveInterpState(interp_, TCL_OK);
    Tcl_ResetResult(interp_);
    Tcl_SetObjResult(interp_, TclObj(mensagem).get());
    Tcl_BackgroundException(interp_, TCL_ERROR);
    Tcl_RestoreInterpState(interp_, estado);
  } catch (...) {
    on_background_error(mensagem);
  }
}

void Interp::set_error_sink(ErrorSink sink) {
  sink_ = std::move(sink);
}

void Interp::on_background_error(const std::string& texto) noexcept {
  try {
    if (sink_) {
      sink_(texto);
      return;
    }
  } catch (...) {
  }
  std::fprintf(stderr, "Erro (o programa continua):\n%s\n", texto.c_str());
  std::fflush(stderr);
}

}  // namespace tk
