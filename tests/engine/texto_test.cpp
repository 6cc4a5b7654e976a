// The shared text helpers: Unicode trim, UTF-8 decoding, ASCII case.
#include <gtest/gtest.h>

#include "engine/caracteres.h"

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

TEST(Minusculas, LetrasDeVariasEscritas) {
  const std::pair<std::string, std::string> casos[] = {
      {"Camiseta AZUL", "camiseta azul"},
      {"\u00c7\u00c3\u00c9\u00d7\u00de\u0178",
       "\u00e7\u00e3\u00e9\u00d7\u00fe\u00ff"},  // x sign stays
      {"\u0100\u0101\u0139\u013a\u0141\u017d\u0130", "\u0101\u0101\u013a\u013a\u0142\u017e\u0130"},
      {"\u0393\u03a9\u0416\u0401", "\u03b3\u03c9\u0436\u0451"},
      {"\xff A", "\xff a"},
  };
  for (const auto& [entrada, saida] : casos)
    EXPECT_EQ(engine::minusculas(entrada), saida) << entrada;
}

TEST(EhDigito, DigitosDeQualquerEscrita) {
  for (char32_t c :
       {U'0', U'9', U'\u0663', U'\u0969', U'\uff15', U'\u00b2', U'\u2465', U'\U0001D7D8'}) {
    EXPECT_TRUE(engine::eh_digito(c)) << static_cast<unsigned>(c);
  }
  for (char32_t c : {U'a', U'/', U':', U'\u00bd', U'\u2160', U' '}) {
    EXPECT_FALSE(engine::eh_digito(c)) << static_cast<unsigned>(c);
  }
}

}  // namespace
