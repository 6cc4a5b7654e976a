// Output formats and namings: each text to its value and back to the same text.
#include "store/saida.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "store/nomeacao.h"

namespace {

TEST(Formato, CadaTextoVoltaIgual) {
  using T = engine::FormatoSaida;
  const std::optional<T> outro;
  const struct {
    const char* texto;
    std::optional<T> tipo;
  } casos[] = {
      {"jpg", T::jpeg}, {"png", T::png}, {"webp", T::webp}, {"jpeg", outro}, {"JPG", outro},
      {" png", outro},  {"", outro},     {"tiff", outro},   {"é.x", outro},  {"WEBP", outro},
  };
  for (const auto& c : casos) {
    const auto f = models::Formato::de_texto(c.texto);
    EXPECT_EQ(f.tipo, c.tipo) << c.texto;
    EXPECT_EQ(f.texto(), c.texto);
    EXPECT_EQ(models::Formato::de_texto(f.texto()), f) << c.texto;
  }
  // A new record is a JPEG, which a model without a format reads as.
  EXPECT_EQ(models::Formato{}.texto(), "jpg");
  EXPECT_NE(models::Formato::de_texto("tiff"), models::Formato::de_texto("gif"));
}

TEST(Nomeacao, RotuloValorChave) {
  using N = engine::Nomeacao;
  const struct {
    N n;
    const char* rotulo;
  } casos[] = {
      {N::numero, "Arte + numero (1, 2, 3)"},
      {N::arte_mockup, "Arte + nome do mockup"},
      {N::mockup, "Mockup + nome da arte"},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(models::rotulo_de(c.n), c.rotulo);
    EXPECT_EQ(models::nomeacao_do_rotulo(c.rotulo), c.n) << c.rotulo;
  }
  // Any other text is a number, as the batch has always read it.
  for (const char* outro : {"", "mockup", "Mockup + nome da arte ", "arte_mockup"}) {
    EXPECT_EQ(models::nomeacao_do_rotulo(outro), N::numero) << outro;
  }
}

}  // namespace
