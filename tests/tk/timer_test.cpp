// Timers: firing, cancelling, re-arming from inside the callback, errors.
#include "tk/timer.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "tk_teste.h"

namespace {

TEST(Timer, DisparaUmaVezECancelaNaoDispara) {
  auto& ip = tk_teste::interp();
  int cancelado = 0, disparou = 0;
  // A cancelled timer and one destroyed before the loop runs must both stay silent, which is
  // checked by cancelado still being 0 after b has fired.
  tk::Timer a(ip, 0, [&] { ++cancelado; });
  a.cancel();
  EXPECT_FALSE(a.pending());
  {
    tk::Timer descartado(ip, 0, [&] { ++cancelado; });
  }
  tk::Timer b(ip, 5, [&] { ++disparou; });
  EXPECT_TRUE(b.pending());
  tk_teste::rodar_ate([&] { return disparou > 0; });
  EXPECT_FALSE(b.pending());
  EXPECT_EQ(cancelado, 0);
  EXPECT_EQ(disparou, 1);
}

TEST(Timer, RearmaDeDentroDoCallback) {
  auto& ip = tk_teste::interp();
  int vezes = 0;
  tk::Timer tique;
  // The callback replaces tique while running from inside it: runs 1 and 2 re-arm with a 1 ms
  // delay, run 3 does not, so the last timer is no longer pending.
  std::function<void()> tick = [&] {
    ++vezes;
    if (vezes < 3) tique = tk::Timer(ip, 1, tick);
  };
  tique = tk::Timer(ip, 0, tick);
  tk_teste::rodar_ate([&] { return vezes == 3; });
  EXPECT_FALSE(tique.pending());
}

TEST(Timer, ExcecaoViraErroDeFundo) {
  auto& ip = tk_teste::interp();
  // Drains errors left by earlier tests, so the count below belongs to this test alone.
  tk_teste::erros_de_fundo();
  bool passou = false;
  tk::Timer t(ip, 0, [&] {
    passou = true;
    throw std::runtime_error("timer falhou");
  });
  tk_teste::rodar_ate([&] { return passou; });
  auto erros = tk_teste::erros_de_fundo();
  ASSERT_EQ(erros.size(), 1u);
  EXPECT_NE(erros[0].find("timer falhou"), std::string::npos);
}

}  // namespace
