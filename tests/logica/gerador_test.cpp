// The generation runner: one run at a time, its flags, its messages in order, and a clean end.
#include "logica/gerador.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <variant>

namespace {

using namespace std::chrono_literals;

// Takes messages until a final one arrives (or a generous time runs out).
std::vector<logica::MensagemWorker> ate_o_fim(logica::Gerador& g) {
  std::vector<logica::MensagemWorker> msgs;
  for (int i = 0; i < 2000; ++i) {
    while (auto m = g.fila().tirar()) {
      msgs.push_back(*m);
      if (std::holds_alternative<logica::MsgFim>(*m)) return msgs;
    }
    std::this_thread::sleep_for(5ms);
  }
  ADD_FAILURE() << "a execucao nao terminou";
  return msgs;
}

TEST(Gerador, MensagensEmOrdemEUmaExecucaoPorVez) {
  logica::Gerador g;
  std::atomic<bool> soltar{false};
  ASSERT_TRUE(g.iniciar([&] {
    g.fila().por(logica::MsgLog{"Gerando...\n"});
    while (!soltar.load()) std::this_thread::sleep_for(1ms);
    g.fila().por(logica::MsgProgresso{1, 1});
    g.fila().por(logica::MsgFim{"saida"});
  }));
  EXPECT_TRUE(g.rodando());
  EXPECT_FALSE(g.iniciar([] {}));  // refused while the first one runs
  soltar.store(true);
  const auto msgs = ate_o_fim(g);
  ASSERT_EQ(msgs.size(), 3u);
  EXPECT_EQ(std::get<logica::MsgLog>(msgs[0]).texto, "Gerando...\n");
  EXPECT_EQ(std::get<logica::MsgProgresso>(msgs[1]).feito, 1);
  EXPECT_EQ(std::get<logica::MsgFim>(msgs[2]).saida, "saida");
  while (g.rodando()) std::this_thread::sleep_for(1ms);
  // The next run starts with both flags clear, whatever the last one left.
  g.cancelar();
  g.pausar(true);
  ASSERT_TRUE(g.iniciar([&] { g.fila().por(logica::MsgFim{}); }));
  EXPECT_FALSE(g.cancelado());
  EXPECT_FALSE(g.pausado());
  ate_o_fim(g);
}

TEST(Gerador, FecharCancelaEEsperaMesmoPausado) {
  std::atomic<bool> viu_cancelar{false};
  {
    logica::Gerador g;
    ASSERT_TRUE(g.iniciar([&] {
      while (!g.cancelado()) {
        while (g.pausado() && !g.cancelado()) std::this_thread::sleep_for(1ms);
        std::this_thread::sleep_for(1ms);
      }
      viu_cancelar.store(true);
    }));
    g.pausar(true);
  }  // the destructor cancels, wakes the pause and waits for the thread
  EXPECT_TRUE(viu_cancelar.load());
}

}  // namespace
