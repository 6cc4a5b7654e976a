// The naming labels: stored texts to labels, labels to namings.
#include "store/nomeacao.h"

#include <gtest/gtest.h>

#include "store/saida.h"

namespace {

TEST(ChaveNomeacao, RotuloDaJanelaParaNomeacao) {
  using N = engine::Nomeacao;
  const std::pair<const char*, N> casos[] = {
      {"Arte + numero (1, 2, 3)", N::numero},
      {"Arte + nome do mockup", N::arte_mockup},
      {"Mockup + nome da arte", N::mockup},
      {"mockup", N::numero},  // not a label; the load rules map stored texts before this
      {"", N::numero},
  };
  for (const auto& [rotulo, nomeacao] : casos)
    EXPECT_EQ(models::nomeacao_do_rotulo(rotulo), nomeacao) << rotulo;
}

TEST(ChaveNomeacao, TextoGuardadoParaRotulo) {
  const std::pair<const char*, const char*> casos[] = {
      {"Arte + nome do mockup", "Arte + nome do mockup"},
      {"Nome do MOCKUP", "Mockup + nome da arte"},
      {"arte + numero", "Arte + numero (1, 2, 3)"},
      {"", "Arte + numero (1, 2, 3)"},
  };
  for (const auto& [guardado, rotulo] : casos)
    EXPECT_EQ(models::rotulo_nomeacao(guardado), rotulo) << guardado;
}

}  // namespace
