// A font file's character map read by our own reader: against fontconfig's reading of the same file
// where there is one, and on files cut short or not fonts at all.
#include "engine/texto/mapa_de_caracteres.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#ifndef _WIN32
#include <fontconfig/fontconfig.h>
#endif

namespace {

using engine::Faixas;
using engine::MapaDeCaracteres;

// From Debian's fonts-dejavu-core, as the text tests use it.
const std::string FONTE = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

std::string bytes_de(const std::string& caminho) {
  std::ifstream f(caminho, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

TEST(MapaDeCaracteres, FaixasJuntasEmOrdem) {
  const MapaDeCaracteres m(Faixas{{30, 40}, {10, 20}, {5, 9}, {15, 25}, {50, 49}});
  EXPECT_EQ(m.faixas(), (Faixas{{5, 25}, {30, 40}}));
  EXPECT_TRUE(m.tem(5));
  EXPECT_TRUE(m.tem(25));
  EXPECT_FALSE(m.tem(26));
  EXPECT_FALSE(m.tem(4));
  EXPECT_FALSE(MapaDeCaracteres().tem(0));
}

TEST(MapaDeCaracteres, DaFonteDeVerdade) {
  const std::string bytes = bytes_de(FONTE);
  ASSERT_FALSE(bytes.empty()) << FONTE;
  const MapaDeCaracteres m = engine::mapa_de_caracteres(bytes);
  // Latin with accents and the euro, yes; an unassigned code point and CJK, no.
  for (const char32_t c : {U'A', U'\u00C3', U'\u20AC'}) EXPECT_TRUE(m.tem(c)) << int(c);
  for (const char32_t c : {U'\u0378', U'\u4E2D'}) EXPECT_FALSE(m.tem(c)) << int(c);
#ifndef _WIN32
  // Every character fontconfig finds in the file, and no other.
  int faces = 0;
  FcPattern* p =
      FcFreeTypeQuery(reinterpret_cast<const FcChar8*>(FONTE.c_str()), 0, nullptr, &faces);
  ASSERT_NE(p, nullptr);
  FcCharSet* deles = nullptr;
  ASSERT_EQ(FcPatternGetCharSet(p, FC_CHARSET, 0, &deles), FcResultMatch);
  int diferentes = 0;
  for (char32_t c = 0; c <= 0x2FFFF; ++c) {
    if (m.tem(c) != static_cast<bool>(FcCharSetHasChar(deles, c)) && ++diferentes <= 5) {
      ADD_FAILURE() << "U+" << std::hex << static_cast<unsigned>(c);
    }
  }
  EXPECT_EQ(diferentes, 0);
  FcPatternDestroy(p);
#endif
}

// Cut short anywhere, or not a font: no read past the end, and nothing the whole file lacks.
TEST(MapaDeCaracteres, CortadaOuNaoFonte) {
  const std::string inteira = bytes_de(FONTE);
  ASSERT_FALSE(inteira.empty());
  const MapaDeCaracteres todos = engine::mapa_de_caracteres(inteira);
  const std::string casos[] = {
      "",
      "ola",
      std::string("ttcf\0\0\0\0\0\0\0\x01\xFF\xFF\xFF\xF0", 16),
      inteira.substr(0, 12),
      inteira.substr(0, 200),
      inteira.substr(0, inteira.size() / 2),
      inteira.substr(0, inteira.size() - 1),
  };
  for (const std::string& bytes : casos) {
    SCOPED_TRACE(bytes.size());
    const MapaDeCaracteres m = engine::mapa_de_caracteres(bytes);
    for (const auto& [a, b] : m.faixas()) {
      EXPECT_TRUE(todos.tem(a));
      EXPECT_TRUE(todos.tem(b));
    }
  }
}

}  // namespace
