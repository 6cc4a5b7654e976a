// The naming labels: stored texts to labels, labels to naming modes.
#include "store/nomeacao.h"

#include <gtest/gtest.h>

namespace {

TEST(ChaveNomeacao, RotuloDaJanelaParaChave) {
  const std::pair<const char*, const char*> casos[] = {
      {"Arte + numero (1, 2, 3)", "numero"},
      {"Arte + nome do mockup", "arte_mockup"},
      {"Mockup + nome da arte", "mockup"},
      {"mockup", "numero"},  // keys are not labels; the load rules map stored texts before this
      {"", "numero"},
  };
  for (const auto& [rotulo, chave] : casos)
    EXPECT_EQ(models::chave_nomeacao(rotulo), chave) << rotulo;
}

}  // namespace
