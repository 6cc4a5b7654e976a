// The size field's text read as the window and the command read it.
#include "logica/tamanho_saida.h"

#include <gtest/gtest.h>

namespace {

TEST(Tamanho, TextoLido) {
  const struct {
    const char* texto;
    std::optional<int> lado;
  } casos[] = {
      {"Original", 0},
      {"original", 0},
      {"", 0},
      {"  ", 0},
      {"3000 px", 3000},
      {"2048 px (lojas)", 2048},
      {"1080 px (Instagram, WhatsApp)", 1080},
      {"1200", 1200},
      {" 1200px ", 1200},
      {"64", 64},
      {"99999999999999", 0},  // beyond any photo: its own size
      {"63", std::nullopt},
      {"0", std::nullopt},
      {"-1080", std::nullopt},
      {"1080.5", std::nullopt},
      {"mil", std::nullopt},
      {"px", std::nullopt},
      {"1080 cm", std::nullopt},
  };
  for (const auto& c : casos) EXPECT_EQ(logica::ler_tamanho(c.texto), c.lado) << c.texto;
  // Every offered label reads as its own size and is the label of that size.
  for (const auto& t : logica::TAMANHOS_OFERECIDOS) {
    EXPECT_EQ(logica::ler_tamanho(t.rotulo), t.lado) << t.rotulo;
    EXPECT_EQ(logica::rotulo_tamanho(t.lado), t.rotulo);
  }
  EXPECT_EQ(logica::rotulo_tamanho(1200), "1200 px");
  EXPECT_EQ(logica::texto_tamanho_invalido("63"),
            "O campo \"Tamanho\" da aba \"3. Gerar\" aceita \"Original\" ou o lado maior da imagem "
            "em pixels, um numero inteiro de 64 pra cima.\nAgora ele tem '63'.");
}

}  // namespace
