// The quality field: whole numbers of the batch's one range only.
#include "logica/qualidade.h"

#include <gtest/gtest.h>

namespace {

// The accepted range is 1 to 100 inclusive. Surrounding blanks and leading zeros are accepted
// ("090" reads 90). Signs, decimals, exponents, hex, inner blanks, full-width digits and a number
// too long for an int all read as no value.
TEST(Qualidade, SoInteirosDe1A100) {
  const struct {
    const char* texto;
    std::optional<int> q;
  } casos[] = {
      {"92", 92},  {" 60 ", 60}, {"100", 100},        {"090", 90},  {"59", 59},
      {"1", 1},    {"0", {}},    {"000", {}},         {"101", {}},  {"150", {}},
      {"abc", {}}, {"", {}},     {"87.9", {}},        {"-90", {}},  {"9 0", {}},
      {"1e2", {}}, {"0x5A", {}}, {"99999999999", {}}, {"９０", {}},
  };
  for (const auto& c : casos) EXPECT_EQ(logica::ler_qualidade(c.texto), c.q) << c.texto;
  EXPECT_EQ(logica::texto_qualidade_invalida("abc"),
            "O campo \"Qual\" da aba \"2. Gerar\" (qualidade do JPG) aceita so numeros inteiros de "
            "1 a 100.\n"
            "Agora ele tem 'abc'.");
}

}  // namespace
