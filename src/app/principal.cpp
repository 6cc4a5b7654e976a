// Entry point of the window program and the guard around its start-up.
#include "app/principal.h"

#include <cstdio>
#include <iostream>
#include <memory>
#include <typeinfo>

#if defined(__GNUG__)
#include <cxxabi.h>
#endif

#include "app/app.h"
#include "engine/entrada/imagem.h"
#include "logica/falhas_texto.h"
#include "store/models.h"
#include "tk/dialogs.h"
#include "tk/interp.h"

namespace app {

namespace {

std::string nome_do_tipo(const std::type_info& tipo) {
#if defined(__GNUG__)
  int estado = 0;
  std::unique_ptr<char, void (*)(void*)> nome(
      abi::__cxa_demangle(tipo.name(), nullptr, nullptr, &estado), std::free);
  if (estado == 0 && nome) {
    // libstdc++'s inline ABI namespace says nothing to a reader of the trace.
    std::string texto = nome.get();
    for (auto pos = texto.find("__cxx11::"); pos != std::string::npos;
         pos = texto.find("__cxx11::")) {
      texto.erase(pos, 9);
    }
    return texto;
  }
#endif
  return tipo.name();
}

void descrever(const std::exception& e, std::string& saida, int nivel) {
  if (nivel > 0) saida += "\nCausado por:\n";
  saida += nome_do_tipo(typeid(e)) + ": " + logica::texto_erro(e) + "\n";
  if (const auto* tcl = dynamic_cast<const tk::TclError*>(&e); tcl && !tcl->trace().empty()) {
    saida += tcl->trace() + "\n";
  }
  try {
    std::rethrow_if_nested(e);
  } catch (const std::exception& interno) {
    descrever(interno, saida, nivel + 1);
  } catch (...) {
    saida += "\nCausado por: erro desconhecido\n";
  }
}

// Shows the start-up error box on a fresh, hidden root window; false when even that fails.
bool mostrar_caixa_de_erro(const char* argv0, const std::string& trace) {
  try {
    auto interp = tk::Interp::start(argv0);
    interp->eval({"wm", "withdraw", "."});
    tk::TkDialogs(*interp).message(tk::Icon::error, tk::Buttons::ok, "Erro ao abrir o programa",
                                   trace, ".");
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace

std::string texto_do_erro(const std::exception_ptr& erro) {
  std::string saida;
  try {
    std::rethrow_exception(erro);
  } catch (const std::exception& e) {
    descrever(e, saida, 0);
  } catch (...) {
    saida = "erro desconhecido\n";
  }
  return saida;
}

void principal(const char* argv0) {
  engine::iniciar();
  // The data folder and the files in it are fixed before any window exists; this also creates the
  // folder and clears what a killed run of ours left in it.
  Servicos servicos;
  servicos.usar_pasta_dados(models::abrir_pasta_dados());
  auto interp = tk::Interp::start(argv0);
  {
    App app(*interp, std::move(servicos));
    interp->main_loop();
  }
}

int executar(const char* argv0) {
  std::string trace;
  try {
    principal(argv0);
    return 0;
  } catch (...) {
    trace = texto_do_erro(std::current_exception());
  }
  // The failed interpreter is gone by now (it lived inside principal); the box gets a new one.
  if (mostrar_caixa_de_erro(argv0, trace)) return 1;
  try {
    std::cout << trace << "\nDeu erro. Aperte ENTER pra fechar..." << std::flush;
    std::string linha;
    std::getline(std::cin, linha);
  } catch (...) {
  }
  return 1;
}

}  // namespace app
