// The generated settings header against values with quotes, backslashes, line breaks and markers.
#include <gtest/gtest.h>

#include "store/config_gerado.h"

namespace {

constexpr std::string_view ESPERADO =
    R"x(aspas " ;ponto;e;virgula; @CFG_NOME_APP@ ${HOME} acento é )" quebra
fim\)x";

TEST(ConfigLiteral, ValoresEstranhosChegamIntactos) {
  for (const auto valor : {config::NOME_APP, config::PASTA_DADOS, config::LOJA_SITE,
                           config::LOJA_WHATSAPP, config::LOJA_MSG}) {
    EXPECT_EQ(valor, ESPERADO);
  }
}

}  // namespace
