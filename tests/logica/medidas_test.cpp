// Height fit and wheel steps: plain arithmetic, no display.
#include "logica/medidas.h"

#include <gtest/gtest.h>

namespace {

TEST(Medidas, AlturaDaJanela) {
  struct Caso {
    int conteudo, tela, esperada;
  };
  const Caso casos[] = {
      {600, 700, 620},  // the screen less the task bar, whatever the content needs
      {900, 700, 620},  {600, 600, 600},  // never under 600, not 520
      {600, 1000, 720},                   // at least 720, not 652
      {800, 1000, 852},                   // content + 52
      {900, 1000, 920},                   // the screen less 80
      {0, 2000, 720},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(logica::altura_janela(c.conteudo, c.tela), c.esperada)
        << c.conteudo << " em " << c.tela;
  }
}

TEST(Medidas, PassosDaRoda) {
  const std::pair<int, int> casos[] = {{60, 0},   {-60, 0},  {119, 0},  {120, -1},
                                       {240, -2}, {-120, 1}, {-359, 2}, {0, 0}};
  for (auto [delta, passos] : casos) EXPECT_EQ(logica::passos_roda(delta), passos) << delta;
}

TEST(Medidas, AlturaDaJanelaNaEscalaDaTela) {
  // At 150% every size of the rule is half as large again: 78 of margin, 1080 at least, the
  // screen less 120, never under 900 (the work area then cuts what a small screen cannot hold).
  EXPECT_EQ(logica::altura_janela(600, 1080, 1.5), 960);
  EXPECT_EQ(logica::altura_janela(1200, 2160, 1.5), 1278);
  EXPECT_EQ(logica::altura_janela(600, 768, 1.5), 900);
}

}  // namespace
