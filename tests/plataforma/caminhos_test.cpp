// The form a path is kept in and when two paths name the same file, by both systems' rules.
#include "plataforma/caminhos.h"

#include <gtest/gtest.h>

namespace {

using plataforma::RegraCaminhos;

TEST(Caminhos, FormaDeCadaSistema) {
  struct Caso {
    const char* caminho;
    const char* windows;
  };
  // The Windows rule turns every forward slash into a backslash and leaves a UNC prefix and an
  // empty path as they are, while the posix rule returns the path unchanged.
  const Caso casos[] = {
      {"Z:/fotos\\Regata.JPG", "Z:\\fotos\\Regata.JPG"},
      {"C:/Users/Ana/Área de Trabalho/ç.png", "C:\\Users\\Ana\\Área de Trabalho\\ç.png"},
      {"\\\\servidor/loja/a.jpg", "\\\\servidor\\loja\\a.jpg"},
      {"a.jpg", "a.jpg"},
      {"", ""},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caminho);
    EXPECT_EQ(plataforma::forma_do_caminho(c.caminho, RegraCaminhos::windows), c.windows);
    EXPECT_EQ(plataforma::forma_do_caminho(c.caminho, RegraCaminhos::posix), c.caminho);
  }
}

TEST(Caminhos, MesmoArquivoComoOSistemaCompara) {
  struct Caso {
    const char* a;
    const char* b;
    bool windows, posix;
  };
  // The Windows rule treats both separators alike and ignores case, non-ASCII letters included,
  // but accents and trailing spaces still count. Posix compares bytes exactly. Invalid UTF-8
  // matches only itself, so a lone lead byte differs from the full sequence.
  const Caso casos[] = {
      {"Z:/fotos\\Regata.JPG", "Z:/fotos/Regata.JPG", true, false},
      {"Z:\\fotos\\Regata.JPG", "z:/FOTOS/regata.jpg", true, false},
      {"/f/Verão.jpg", "/f/VERÃO.JPG", true, false},
      {"/f/ação ÿ Ő.png", "/f/AÇÃO Ÿ ő.png", true, false},
      {"/f/a.jpg", "/f/a.jpg", true, true},
      {"/f/a.jpg", "/f/a.jpeg", false, false},
      {"/f/a.jpg", "/f/a.jpg ", false, false},
      {"/f/a", "/f/á", false, false},
      {"/f/漢.png", "/f/漢.png", true, true},
      {"/f/\xff", "/f/\xff", true, true},
      {"/f/\xc3", "/f/\xc3\xa3", false, false},
      {"", "", true, true},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.a) + " | " + c.b);
    EXPECT_EQ(plataforma::mesmo_caminho(c.a, c.b, RegraCaminhos::windows), c.windows);
    // Swapping the arguments must give the same answer.
    EXPECT_EQ(plataforma::mesmo_caminho(c.b, c.a, RegraCaminhos::windows), c.windows);
    EXPECT_EQ(plataforma::mesmo_caminho(c.a, c.b, RegraCaminhos::posix), c.posix);
  }
}

}  // namespace
