// Our JSON writer against what the program's existing files hold (Python's json module output).
#include "store/json_texto.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using models::detalhe::json_indentado;
using models::detalhe::json_linha_ascii;
using models::detalhe::real_curto;
using Json = nlohmann::ordered_json;

// Each double is written as the shortest text that parses back to it. Integral values keep ".0",
// and the form switches to an exponent from 1e16 up and below 1e-4, with at least two exponent
// digits.
TEST(JsonTexto, RealNaFormaMaisCurtaQueVoltaAoMesmoValor) {
  const std::pair<double, const char*> casos[] = {
      {0.95, "0.95"},
      {0.1234, "0.1234"},
      {92.0, "92.0"},
      {100.0, "100.0"},
      {-12.5, "-12.5"},
      {-0.0, "-0.0"},
      {0.1 + 0.2, "0.30000000000000004"},
      {0.0001, "0.0001"},
      {0.00025, "0.00025"},
      {1e-05, "1e-05"},
      {1.5e-7, "1.5e-07"},
      {1e15, "1000000000000000.0"},
      {1e16, "1e+16"},
      {1e22, "1e+22"},
      {123456789012345680.0, "1.2345678901234568e+17"},
      {5e-324, "5e-324"},
      {std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
  };
  for (const auto& [valor, esperado] : casos) {
    EXPECT_EQ(real_curto(valor), esperado);
    // The parse-back check proves that no shortened text loses precision.
    EXPECT_EQ(Json::parse(real_curto(valor)).get<double>(), valor) << esperado;
  }
}

TEST(JsonTexto, IndentadoComoOsArquivosExistentes) {
  Json v = Json::object();
  v["a"] = Json::array();
  v["b"] = Json::object();
  v["c"] = Json::array({Json::object(), 92, -3, 0.5, true, nullptr});
  v["d"] = "\u00e9\x1f\x7f\t\"\\";
  v["e"] =
      "a\xff"
      "b";  // a stray byte becomes U+FFFD instead of breaking the whole file
  EXPECT_EQ(json_indentado(v),
            "{\n"
            "  \"a\": [],\n"
            "  \"b\": {},\n"
            "  \"c\": [\n"
            "    {},\n"
            "    92,\n"
            "    -3,\n"
            "    0.5,\n"
            "    true,\n"
            "    null\n"
            "  ],\n"
            "  \"d\": \"\u00e9\\u001f\x7f\\t\\\"\\\\\",\n"
            "  \"e\": \"a\uFFFDb\"\n"
            "}");
  EXPECT_EQ(json_indentado(Json::object()), "{}");
}

TEST(JsonTexto, LinhaAscii) {
  Json v = Json::object();
  v["tema"] = "cl\u00e3ro";
  v["n"] = Json::array({1, 2});
  EXPECT_EQ(json_linha_ascii(v), R"({"tema": "cl\u00e3ro", "n": [1, 2]})");
}

}  // namespace
