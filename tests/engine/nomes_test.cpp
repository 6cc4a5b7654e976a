// Safe file names and design names.
#include "engine/nomes.h"

#include <gtest/gtest.h>

namespace {

std::string repetir(const std::string& s, int n) {
  std::string r;
  for (int i = 0; i < n; ++i) r += s;
  return r;
}

TEST(NomeSeguro, Exemplos) {
  const struct {
    std::string entrada;
    int maxlen;
    std::string saida;
  } casos[] = {
      {"a:b? 1", 120, "ab 1"},
      {std::string(130, 'x'), 120, std::string(120, 'x')},
      {" . . ..", 120, "arte"},
      {"", 120, "arte"},
      {"<>:\"/\\|?*", 120, "arte"},
      {std::string("a\x01\x1f"
                   "b\tc",
                   6),
       120, "abc"},
      {"  .lead stays. . ", 120, "  .lead stays"},
      {"abcde. fgh", 7, "abcde"},  // cut, then trailing blanks and dots go again
      {"Leão Açúcar", 4, "Leão"},  // characters, not bytes
      {"ção", 120, "ção"},
      // Joined CJK names: 120 characters would be 360 bytes, past the 255 file systems allow.
      {repetir("漢", 130), 120, repetir("漢", 80)},
      {"a" + repetir("漢", 130), 120, "a" + repetir("漢", 79)},  // never half a character
      {repetir("😀", 70), 120, repetir("😀", 60)},
      // Names that are not UTF-8 (Linux allows any bytes): each stray byte is one character.
      {"a\x80\xff"
       "b",
       3, "a\x80\xff"},
      {"ab\xc3", 120, "ab\xc3"},  // a sequence cut short stays as it came
      // Windows device names before the first dot, in any letter case; longer words are fine.
      {"CON", 120, "CON_"},
      {"aux.png", 120, "aux_.png"},
      {"con.v2 foto", 120, "con_.v2 foto"},
      {"nul .x", 120, "nul_ .x"},
      {"Com1", 120, "Com1_"},
      {"LPT9.a.b", 120, "LPT9_.a.b"},
      {"COM0", 120, "COM0"},
      {"console", 120, "console"},
      {"aux 1", 120, "aux 1"},
      {"CON.", 120, "CON_"},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(engine::nome_seguro(c.entrada, c.maxlen), c.saida) << c.entrada;
  }
}

TEST(NomeDesign, LimpezaECorte) {
  const std::string x75(75, 'x');
  const std::string corte_com_ponto =
      std::string(58, 'y') + ". z";  // 61 chars, cut at 60 = "...y. "
  const struct {
    std::string bruto;
    std::string nome;
  } casos[] = {
      {"  Leao  ", "Leao"},
      {x75, std::string(60, 'x')},
      {corte_com_ponto, std::string(58, 'y')},
      {" . .. ", "arte"},
      {"", "arte"},
      {"\tLeao\r\n", "Leao"},
      {"\u00a0Leão\u3000\u2009", "Leão"},  // no-break, ideographic and thin spaces
      {"Leão\u00a0.", "Leão\u00a0"},       // only blanks and dots go after the cut
      {"\u00e0", "\u00e0"},                // a letter whose UTF-8 holds the byte 0xA0
      {repetir("😀", 61), repetir("😀", 60)},
  };
  for (const auto& c : casos) EXPECT_EQ(engine::limpar_nome_design(c.bruto), c.nome) << c.bruto;
}

TEST(ParaLog, ControlesViramEscapes) {
  const struct {
    std::string texto, linha;
  } casos[] = {
      {"arte.png", "arte.png"},
      {"a\nb.png", "a\\nb.png"},
      {"a\r\tb", "a\\r\\tb"},
      {std::string("x\x1b[31my\x7f", 8), "x\\x1b[31my\\x7f"},
      {"Leão C:\\pasta", "Leão C:\\pasta"},
  };
  for (const auto& c : casos) EXPECT_EQ(engine::para_log(c.texto), c.linha);
}

}  // namespace
