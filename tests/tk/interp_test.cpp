// The interpreter: calls by object vector, errors with Tcl's trace, background errors.
#include "tk/interp.h"

#include <gtest/gtest.h>

#include "tk/command.h"
#include "tk_teste.h"

namespace {

// A failing eval throws TclError with the message and Tcl's trace. try_eval reports the same
// failure as false.
TEST(Interp, ErroDeComandoViraTclErrorComTrace) {
  auto& ip = tk_teste::interp();
  try {
    ip.eval({"comando_que_nao_existe", "x"});
    FAIL() << "deveria ter falhado";
  } catch (const tk::TclError& e) {
    EXPECT_NE(std::string(e.what()).find("comando_que_nao_existe"), std::string::npos);
    EXPECT_FALSE(e.trace().empty());
  }
  EXPECT_FALSE(ip.try_eval({"error", "falhou"}));
  EXPECT_TRUE(ip.try_eval({"set", "::ok", "1"}));
}

TEST(Interp, NomesUnicos) {
  auto& ip = tk_teste::interp();
  // Each unique_name call gives a new name in ::mv:: that begins with the given stem.
  auto a = ip.unique_name("v");
  auto b = ip.unique_name("v");
  EXPECT_NE(a, b);
  EXPECT_EQ(a.rfind("::mv::v", 0), 0u);
}

TEST(Interp, ErroDeFundoVaiParaOSumidouroEOProgramaContinua) {
  auto& ip = tk_teste::interp();
  tk_teste::erros_de_fundo();
  ip.eval({"set", "::guardado", "antes"});
  // report_background sends the message to the background-error sink. It changes neither the
  // interpreter's variables nor later evaluation.
  ip.report_background("algo deu errado");
  // The interpreter's own result is left alone.
  EXPECT_EQ(ip.eval({"set", "::guardado"}).text(), "antes");
  auto erros = tk_teste::erros_de_fundo();
  ASSERT_EQ(erros.size(), 1u);
  EXPECT_NE(erros[0].find("algo deu errado"), std::string::npos);
  EXPECT_TRUE(ip.try_eval({"set", "::depois", "1"}));
}

}  // namespace
