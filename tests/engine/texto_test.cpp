// The shared text helpers: Unicode trim, UTF-8 decoding, ASCII case.
#include "engine/texto.h"

#include <gtest/gtest.h>

namespace {

TEST(Aparar, BrancosUnicodeNasPontas) {
  const std::pair<std::string, std::string> casos[] = {
      {"  a b \t\n", "a b"},
      {"\u00a0/saida/x\u00a0\u2003\u001f", "/saida/x"},  // no-break, em space, unit separator
      {"\u3000\u0085x\u2028", "x"},
      {"\u00a0\u3000\u0085", ""},
      {"x\u00e0", "x\u00e0"},          // ends in the byte that also ends a no-break space
      {"\u200bx", "\u200bx"},          // a zero-width space is not white space
      {"\xff x \xc3", "\xff x \xc3"},  // bytes that are not UTF-8 stay, and stop the trim
      {"", ""},
  };
  for (const auto& [entrada, saida] : casos) EXPECT_EQ(engine::aparar(entrada), saida) << entrada;
}

TEST(ProximoCaractere, DecodificaEPulaBytesInvalidos) {
  const std::string t =
      "a\u00e9\u20ac\U0001F455\xff"
      "b";
  std::vector<std::optional<char32_t>> lidos;
  for (std::size_t pos = 0; pos < t.size();) lidos.push_back(engine::proximo_caractere(t, pos));
  EXPECT_EQ(lidos, (std::vector<std::optional<char32_t>>{U'a', U'\u00e9', U'\u20ac', U'\U0001F455',
                                                         std::nullopt, U'b'}));
}

TEST(CaixaAscii, SoLetrasAscii) {
  EXPECT_EQ(engine::minusculas_ascii("Nome do MOCKUP \u00c9"), "nome do mockup \u00c9");
  EXPECT_EQ(engine::maiusculas_ascii("jpg \u00e9"), "JPG \u00e9");
  EXPECT_TRUE(engine::comeca_sem_caixa("HTTPS://loja", "https://"));
  EXPECT_FALSE(engine::comeca_sem_caixa("http", "https://"));
}

}  // namespace
