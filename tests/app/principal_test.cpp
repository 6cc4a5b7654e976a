// The start-up guard: the full error text, and the fallback on standard output without a display.
#include "app/principal.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <sstream>
#include <stdexcept>

#include "app_teste.h"
#include "tk/obj.h"

namespace {

// The chain is built with std::throw_with_nested, so texto_do_erro has to walk every nested level.
// It must show the outer runtime_error, then "Causado por" and the inner tk::TclError, including
// the Tcl trace passed as its second argument.
TEST(Principal, TextoDoErroTrazCadaNivelETraceDoTcl) {
  std::exception_ptr erro;
  try {
    try {
      throw tk::TclError("comando invalido", "comando invalido\n    while executing \"x\"");
    } catch (...) {
      std::throw_with_nested(std::runtime_error("ao montar a janela"));
    }
  } catch (...) {
    erro = std::current_exception();
  }
  const std::string texto = app::texto_do_erro(erro);
  for (const char* trecho : {"runtime_error", "ao montar a janela", "Causado por", "tk::TclError",
                             "comando invalido", "while executing"}) {
    EXPECT_NE(texto.find(trecho), std::string::npos) << trecho << " em:\n" << texto;
  }
  // A thrown int is not a std::exception, so the text falls back to "erro desconhecido".
  EXPECT_NE(app::texto_do_erro(std::make_exception_ptr(42)).find("erro desconhecido"),
            std::string::npos);
}

class PrincipalSemTela : public app_teste::Janela {};

TEST_F(PrincipalSemTela, SemTelaEscreveOTraceEPedeEnter) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows always has its desktop.";
#endif
  // No display: neither the window nor the error box can open.
  const char* tela = std::getenv("DISPLAY");
  // An unset DISPLAY is saved as empty, so restoring it afterwards always gets a string.
  const std::string display = tela ? tela : "";
  app_teste::definir_env("DISPLAY", "");
  std::istringstream enter("\n");
  // The single newline in the stream answers the ENTER prompt, so executar returns instead of
  // blocking on standard input.
  auto* antigo = std::cin.rdbuf(enter.rdbuf());
  testing::internal::CaptureStdout();
  const int rc = app::executar("marvessa_app_testes");
  const std::string saida = testing::internal::GetCapturedStdout();
  std::cin.rdbuf(antigo);
  // Later tests of this process still need the display.
  app_teste::definir_env("DISPLAY", display);
  EXPECT_EQ(rc, 1);
  EXPECT_NE(saida.find("TclError"), std::string::npos) << saida;
  const std::string prompt = "\nDeu erro. Aperte ENTER pra fechar...";
  ASSERT_GE(saida.size(), prompt.size());
  // The prompt must be the very last thing written, after the TclError trace.
  EXPECT_EQ(saida.substr(saida.size() - prompt.size()), prompt);
}

}  // namespace
