/*
 * Tests face_da_fonte, which returns a font's family and style names, or nothing when the bytes
 * are not a usable font. fonte_com builds a minimal font in memory: a header with one table
 * directory entry, then a `name` table whose records point into a shared string area, optionally
 * preceded by a collection header. The table of cases covers which record wins, a font cut short
 * and bytes that are not a font. A second test reads an installed font file and checks its names.
 */
#include "engine/texto/face_da_fonte.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

using engine::face_da_fonte;

// Writes the low 16 bits big-endian, high byte first, as font tables store numbers.
void u16(std::string& s, unsigned v) {
  s += static_cast<char>(v >> 8);
  s += static_cast<char>(v & 0xFF);
}
void u32(std::string& s, unsigned v) {
  u16(s, v >> 16);
  u16(s, v & 0xFFFF);
}

struct Nome {
  unsigned plataforma, codigo, lingua, id;
  std::string texto;  // already in the record's encoding
};

// A font of one table, `name`, holding `nomes`; `colecao` wraps it as a collection's first font.
std::string fonte_com(const std::vector<Nome>& nomes, bool colecao = false) {
  std::string textos, registros;
  for (const Nome& n : nomes) {
    u16(registros, n.plataforma);
    u16(registros, n.codigo);
    u16(registros, n.lingua);
    u16(registros, n.id);
    u16(registros, static_cast<unsigned>(n.texto.size()));
    // Each record's text offset counts from the start of the string area, so in `simples` ACAO
    // starts at 11, just after "Mac Familia".
    u16(registros, static_cast<unsigned>(textos.size()));
    textos += n.texto;
  }
  std::string tabela;
  u16(tabela, 0);
  u16(tabela, static_cast<unsigned>(nomes.size()));
  // The string area starts after the 6-byte table header and 12 bytes per record: 6 + 3 * 12 = 42
  // for three names.
  u16(tabela, static_cast<unsigned>(6 + registros.size()));
  tabela += registros + textos;

  // The collection header (tag, version, font count, first offset) takes 4 x 4 = 16 bytes.
  const unsigned inicio = colecao ? 16 : 0;
  std::string f;
  if (colecao) {
    f = "ttcf";
    u32(f, 0x00010000);
    u32(f, 1);
    u32(f, inicio);
  }
  u32(f, 0x00010000);
  u16(f, 1);
  u16(f, 16);
  u16(f, 0);
  u16(f, 0);
  f += "name";
  u32(f, 0);
  // The table follows the 12-byte font header and the single 16-byte directory entry.
  u32(f, inicio + 12 + 16);
  u32(f, static_cast<unsigned>(tabela.size()));
  return f + tabela;
}

// "Ação" and "Négrito" in UTF-16BE.
const std::string ACAO("\0A\0\xE7\0\xE3\0o", 8);
const std::string NEGRITO("\0N\0\xE9\0g\0r\0i\0t\0o", 14);

TEST(FaceDaFonte, NamesTheFaceOrRefusesWhatIsNoFont) {
  struct Caso {
    const char* nome;
    std::string dados;
    std::optional<engine::FaceDaFonte> esperado;
  };
  const std::vector<Nome> simples = {
      {1, 0, 0, 1, "Mac Familia"}, {3, 1, 0x416, 1, ACAO}, {3, 1, 0x416, 2, NEGRITO}};
  std::vector<Nome> tipografica = simples;
  tipografica.push_back({3, 1, 0x409, 16, std::string("\0S\0u\0p\0e\0r", 10)});
  tipografica.push_back({3, 1, 0x409, 17, std::string("\0B\0l\0a\0c\0k", 10)});
  const std::string boa = fonte_com(simples);
  const Caso casos[] = {
      {"windows names win over macintosh", boa, engine::FaceDaFonte{"Ação", "Négrito"}},
      {"typographic family first", fonte_com(tipografica), engine::FaceDaFonte{"Super", "Black"}},
      {"collection's first font", fonte_com(simples, true), engine::FaceDaFonte{"Ação", "Négrito"}},
      {"macintosh alone", fonte_com({{1, 0, 0, 1, "Mac Familia"}}),
       engine::FaceDaFonte{"Mac Familia", ""}},
      {"no family", fonte_com({{3, 1, 0x409, 2, NEGRITO}}), std::nullopt},
      {"cut short", boa.substr(0, boa.size() - 14), engine::FaceDaFonte{"Ação", ""}},
      {"cut in the directory", boa.substr(0, 20), std::nullopt},
      {"not a font", "PNG\r\n\x1a\n and some more bytes here", std::nullopt},
      {"empty", "", std::nullopt},
  };
  for (const Caso& c : casos) {
    const auto face = face_da_fonte(c.dados);
    ASSERT_EQ(face.has_value(), c.esperado.has_value()) << c.nome;
    if (!face) continue;
    EXPECT_EQ(face->familia, c.esperado->familia) << c.nome;
    EXPECT_EQ(face->estilo, c.esperado->estilo) << c.nome;
  }
}

TEST(FaceDaFonte, ReadsAnInstalledFontFile) {
  std::ifstream f("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", std::ios::binary);
  ASSERT_TRUE(f);
  const std::string dados((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  const auto face = face_da_fonte(dados);
  ASSERT_TRUE(face);
  EXPECT_EQ(face->familia, "DejaVu Sans");
  EXPECT_EQ(face->estilo, "Bold");
}

}  // namespace
