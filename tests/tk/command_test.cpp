// C++ callbacks as Tcl commands: arguments, results, exceptions, break, ownership.
#include "tk/command.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "tk/widget.h"
#include "tk_teste.h"

namespace {

// tk::Command registers a C++ callback as a Tcl command. eval passes each vector element as one
// word, and the callback reads them by index.
TEST(Command, RecebeArgumentosEDevolveResultado) {
  auto& ip = tk_teste::interp();
  tk::Command soma(
      ip, [](tk::Call& c) { c.set_result(tk::TclObj(c.arg(0).to_int() + c.arg(1).to_int())); });
  // "2" and "40" convert through to_int, and their sum, 42, becomes the command's result.
  EXPECT_EQ(ip.eval({soma, "2", "40"}).to_int(), 42);
  std::string visto;
  tk::Command eco(ip, [&](tk::Call& c) { visto = c.text(0); });
  // Braces, $, quotes and brackets would be substituted in a Tcl script. Passed as one word of the
  // vector, they must reach the callback untouched.
  ip.eval({eco, "{a} $b \"c\" [exec touch pwned].png"});
  EXPECT_EQ(visto, "{a} $b \"c\" [exec touch pwned].png");
}

// Both a thrown exception and asking for argument 3 when none was given must surface as a TclError
// whose text holds the cause.
TEST(Command, ExcecaoViraTclErrorComAMensagem) {
  auto& ip = tk_teste::interp();
  tk::Command falha(ip, [](tk::Call&) { throw std::runtime_error("quebrou aqui"); });
  tk::Command falta(ip, [](tk::Call& c) { c.arg(3); });
  const std::pair<tk::Command*, const char*> casos[] = {{&falha, "quebrou aqui"},
                                                        {&falta, "argumento"}};
  for (auto [cmd, trecho] : casos) {
    try {
      ip.eval({*cmd});
      ADD_FAILURE() << "deveria ter falhado";
    } catch (const tk::TclError& e) {
      EXPECT_NE(std::string(e.what()).find(trecho), std::string::npos) << e.what();
    }
  }
}

TEST(Command, StopEventDevolveBreak) {
  auto& ip = tk_teste::interp();
  tk::Command para(ip, [](tk::Call& c) { c.stop_event(); });
  // stop_event makes the command return TCL_BREAK, which catch reports as its code.
  EXPECT_EQ(ip.eval({"catch", tk::TclObj::list({para.name()})}).to_int(), TCL_BREAK);
}

// Destroying a Command deletes its Tcl command, so its name no longer evaluates.
TEST(Command, HandleApagaOComandoMesmoDeDentroDoCallback) {
  auto& ip = tk_teste::interp();
  std::string nome;
  {
    tk::Command temporario(ip, [](tk::Call&) {});
    nome = temporario.name();
    EXPECT_TRUE(ip.try_eval({nome}));
  }
  EXPECT_FALSE(ip.try_eval({nome}));

  // A callback that drops its own handle keeps running to its end.
  auto proprio = std::make_unique<tk::Command>();
  int depois = 0;
  *proprio = tk::Command(ip, [&](tk::Call&) {
    // The handle is destroyed mid-call. The callback must still finish, and the command must be
    // gone afterwards.
    proprio.reset();
    depois = 1;
  });
  nome = proprio->name();
  ip.eval({nome});
  EXPECT_EQ(depois, 1);
  EXPECT_FALSE(ip.try_eval({nome}));
}

// An exception in a bound event handler has no C++ caller to reach, so it is reported as a
// background error. erros_de_fundo is called once first so that only this test's errors are
// counted.
TEST(Command, ExcecaoNumEventoViraErroDeFundo) {
  auto& ip = tk_teste::interp();
  tk_teste::erros_de_fundo();
  auto quadro = tk::Widget::root(ip).child("frame", {"-width", 20, "-height", 20});
  quadro.pack();
  ip.update();
  tk::Command falha(ip, [](tk::Call&) { throw std::runtime_error("handler falhou"); });
  quadro.bind("<<Teste>>", falha);
  ip.eval({"event", "generate", quadro, "<<Teste>>"});
  auto erros = tk_teste::erros_de_fundo();
  ASSERT_EQ(erros.size(), 1u);
  EXPECT_NE(erros[0].find("handler falhou"), std::string::npos);
  quadro.destroy();
}

}  // namespace
