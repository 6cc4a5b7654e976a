// Tcl values: text round trips through Tcl's internal UTF-8, numbers, lists, % escaping.
#include "tk/obj.h"

#include <gtest/gtest.h>

#include "tk_teste.h"

namespace {

using tk::TclObj;

TEST(TclObj, TextoVoltaIgualPassandoPeloTcl) {
  auto& ip = tk_teste::interp();
  // The cases cover empty text, non-ASCII letters, a character outside the BMP, an embedded NUL
  // (kept by the explicit length 11, which a plain literal would cut at the NUL), and brackets,
  // braces, dollar, quotes and percent that must come back untouched.
  const std::string casos[] = {
      "",
      "simples.png",
      "Ação – café/ç.jpg",
      "emoji 🛒 fora do BMP",
      std::string("nul\0no meio", 11),
      "[exec touch pwned].png",
      "{a} $b \"c\".png",
      "50%x.jpg",
  };
  for (const auto& texto : casos) {
    SCOPED_TRACE(texto);
    ip.eval({"set", "::teste_obj", texto});
    // The value goes in as its own word, so brackets and the dollar sign must be stored rather
    // than substituted, and the read must match byte for byte.
    EXPECT_EQ(ip.eval({"set", "::teste_obj"}).text(), texto);
    // Tcl manipulations see characters, not bytes.
    EXPECT_EQ(ip.eval({"string", "range", texto, "0", "end"}).text(), texto);
  }
  // "Ação" is six bytes in UTF-8, because ç and ã take two each, but it is four characters, and
  // Tcl counts characters.
  EXPECT_EQ(ip.eval({"string", "length", "Ação"}).to_int(), 4);
}

TEST(TclObj, NumerosEConversoesQueFalham) {
  tk_teste::interp();  // Tcl's object system starts with the interpreter
  EXPECT_EQ(TclObj(42).to_int(), 42);
  EXPECT_EQ(TclObj("-7").to_int(), -7);
  EXPECT_DOUBLE_EQ(TclObj(0.95).to_double(), 0.95);
  EXPECT_DOUBLE_EQ(TclObj("1e3").to_double(), 1000.0);
  EXPECT_TRUE(TclObj::boolean(true).to_bool());
  EXPECT_FALSE(TclObj("no").to_bool());
  // Failed conversions throw TclError instead of returning a default; "1,5" fails because Tcl does
  // not read a decimal comma as a number.
  EXPECT_THROW(TclObj("abc").to_int(), tk::TclError);
  EXPECT_THROW(TclObj("1,5").to_double(), tk::TclError);
  EXPECT_THROW(TclObj("talvez").to_bool(), tk::TclError);
  EXPECT_THROW(TclObj("{sem fim").elements(), tk::TclError);
}

TEST(TclObj, ListaGuardaCadaItemInteiro) {
  tk_teste::interp();
  // Items with a space, braces, nothing at all and a dollar sign must each come back as exactly
  // one element.
  auto lista = TclObj::list({"a b", "{x}", "", "$y", TclObj(3)});
  auto itens = lista.elements();
  ASSERT_EQ(itens.size(), 5u);
  EXPECT_EQ(itens[0].text(), "a b");
  EXPECT_EQ(itens[1].text(), "{x}");
  EXPECT_EQ(itens[2].text(), "");
  EXPECT_EQ(itens[3].text(), "$y");
  EXPECT_EQ(itens[4].to_int(), 3);
}

TEST(TclObj, EscapePercentDobraCadaPorcento) {
  const std::pair<const char*, const char*> casos[] = {
      {"", ""}, {"sem", "sem"}, {"50%x.jpg", "50%%x.jpg"}, {"%%", "%%%%"}, {"a%", "a%%"}};
  for (auto [de, para] : casos) EXPECT_EQ(tk::escape_percent(de), para) << de;
}

}  // namespace
