// Output formats and namings: each text to its value and back to the same text.
#include "store/saida.h"

#include <gtest/gtest.h>

#include <string>

#include "store/nomeacao.h"

namespace {

TEST(Formato, CadaTextoVoltaIgual) {
  using T = models::TipoFormato;
  const struct {
    const char* texto;
    T tipo;
  } casos[] = {
      {"jpg", T::jpg},    {"png", T::png},    {"webp", T::outro},
      {"jpeg", T::outro}, {"JPG", T::outro},  {" png", T::outro},
      {"", T::outro},     {"tiff", T::outro}, {"é.x", T::outro},
  };
  for (const auto& c : casos) {
    const auto f = models::Formato::de_texto(c.texto);
    EXPECT_EQ(f.tipo, c.tipo) << c.texto;
    EXPECT_EQ(f.texto(), c.texto);
    EXPECT_EQ(models::Formato::de_texto(f.texto()), f) << c.texto;
  }
  // A new record is a JPEG, which a model without a format reads as.
  EXPECT_EQ(models::Formato{}.texto(), "jpg");
  EXPECT_NE(models::Formato::de_texto("webp"), models::Formato::de_texto("gif"));
}

TEST(Nomeacao, RotuloValorChave) {
  using N = models::Nomeacao;
  const struct {
    N n;
    const char* rotulo;
    const char* chave;
  } casos[] = {
      {N::numero, "Arte + numero (1, 2, 3)", "numero"},
      {N::arte_mockup, "Arte + nome do mockup", "arte_mockup"},
      {N::mockup, "Mockup + nome da arte", "mockup"},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(models::rotulo_de(c.n), c.rotulo);
    EXPECT_EQ(models::nomeacao_do_rotulo(c.rotulo), c.n) << c.rotulo;
    EXPECT_EQ(models::chave_de(c.n), c.chave);
    // The same mode the label table gives.
    EXPECT_EQ(models::chave_nomeacao(c.rotulo), c.chave);
  }
  // Any other text is a number, as the batch has always read it.
  for (const char* outro : {"", "mockup", "Mockup + nome da arte ", "arte_mockup"}) {
    EXPECT_EQ(models::nomeacao_do_rotulo(outro), N::numero) << outro;
  }
}

}  // namespace
