// The theme preference file: its fallbacks, its exact one-line form and its safe replacement.
#include <gtest/gtest.h>

#include "ambiente_teste.h"
#include "store/models.h"

namespace {

namespace fs = teste::fs;

class Prefs : public teste::AmbienteIsolado {
 protected:
  // The one path that carregar_tema and salvar_tema use when called without a path argument; the
  // byte-for-byte checks below read it back from here, under the fixture's appdata_.
  fs::path arquivo() const { return appdata_ / "Marvessa" / "prefs.json"; }
};

// Each case pairs a file's content with the theme carregar_tema must return. Only a JSON object
// whose "tema" is a well-formed string gives that string, any text included. Every other shape,
// type, encoding error or excess nesting falls back to "escuro".
TEST_F(Prefs, LeituraDoTemaComRecuos) {
  struct Caso {
    const char* nome;
    std::optional<std::string> conteudo;  // nothing: no file
    std::string esperado;
  };
  // The two nesting cases bound the depth limit. 98 arrays inside the outer object must still read
  // as "claro", while 100000 unclosed braces must fall back without failing.
  const Caso casos[] = {
      {"sem arquivo", std::nullopt, "escuro"},
      {"claro", R"({"tema": "claro"})", "claro"},
      {"escuro", R"({"tema": "escuro"})", "escuro"},
      {"nome desconhecido volta como esta", R"({"tema": "azul"})", "azul"},
      {"objeto vazio", "{}", "escuro"},
      {"lista", "[]", "escuro"},
      {"lista com objeto", R"([{"tema": "claro"}])", "escuro"},
      {"nao e JSON", "tema=claro", "escuro"},
      {"arquivo vazio", "", "escuro"},
      {"tema numero", R"({"tema": 3})", "escuro"},
      {"tema nulo", R"({"tema": null})", "escuro"},
      {"tema objeto", R"({"tema": {"nome": "claro"}})", "escuro"},
      {"escape unicode", R"({"tema": "cl\u00e3ro"})", "cl\u00e3ro"},
      {"UTF-8 invalido", "{\"tema\": \"cl\xff\"}", "escuro"},
      {"fundo demais", "{\"tema\": \"claro\", \"x\": " + std::string(100000, '{') + "}", "escuro"},
      {"fundo no limite",
       "{\"tema\": \"claro\", \"x\": " + std::string(98, '[') + std::string(98, ']') + "}",
       "claro"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    // The data root is wiped before each case, so a file written by the previous case cannot reach
    // a "sem arquivo" case.
    fs::remove_all(appdata_);
    if (c.conteudo) {
      // remove_all above also deleted the folder, so it is created again before the file is
      // written.
      fs::create_directories(arquivo().parent_path());
      teste::escrever(arquivo(), *c.conteudo);
    }
    EXPECT_EQ(models::carregar_tema(), c.esperado);
  }
}

// A plain file sits where the Marvessa folder belongs, so the prefs path can be neither created
// nor read. Loading must still give the default, and saving must not throw.
TEST_F(Prefs, PastaDeDadosImpossivelDaEscuroESalvarNaoFalha) {
  fs::create_directories(appdata_);
  teste::escrever(appdata_ / "Marvessa", "um arquivo no lugar da pasta");
  EXPECT_EQ(models::carregar_tema(), "escuro");
  EXPECT_NO_THROW(models::salvar_tema("claro"));
}

TEST_F(Prefs, GravaUmaLinhaAsciiSemQuebraFinal) {
  struct Caso {
    std::string nome;
    std::string esperado;
  };
  const Caso casos[] = {
      {"escuro", R"({"tema": "escuro"})"},
      {"claro", R"({"tema": "claro"})"},
      {"cl\u00e3ro", R"({"tema": "cl\u00e3ro"})"},
      {"a\"b\\c\n\x01\x7f", R"({"tema": "a\"b\\c\n\u0001\u007f"})"},
      {"\U0001F600", R"({"tema": "\ud83d\ude00"})"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.esperado);
    models::salvar_tema(c.nome);
    EXPECT_EQ(teste::ler(arquivo()), c.esperado);
    EXPECT_EQ(models::carregar_tema(), c.nome);
  }
  // After five saves the folder holds prefs.json alone, so nothing written along the way may be
  // left beside it.
  EXPECT_EQ(teste::entradas(arquivo().parent_path()), std::vector<std::string>{"prefs.json"});
}

// The data root vanishes between two saves, so the second save must create the folders again.
TEST_F(Prefs, RecriaAPastaDeDadosApagadaDuranteOUso) {
  models::salvar_tema("claro");
  fs::remove_all(appdata_);
  models::salvar_tema("escuro");
  EXPECT_EQ(teste::ler(arquivo()), R"({"tema": "escuro"})");
}

#ifndef _WIN32
TEST_F(Prefs, GravacaoInterrompidaDeixaOArquivoAntigo) {
  models::salvar_tema("claro");
  {
    // The old file (17 bytes) stays readable; the new one cannot grow past 10 bytes.
    teste::LimiteTamanhoArquivo limite(10);
    // {"tema": "escuro"} takes 18 bytes, past the 10-byte limit, so this write cannot complete.
    // salvar_tema must absorb the failure.
    EXPECT_NO_THROW(models::salvar_tema("escuro"));
  }
  EXPECT_EQ(teste::ler(arquivo()), R"({"tema": "claro"})");
  // The interrupted write must leave no partial file beside prefs.json.
  EXPECT_EQ(teste::entradas(arquivo().parent_path()), std::vector<std::string>{"prefs.json"});
}
#endif

// The window place and the theme share one file, and each save rewrites only its own key while
// keeping the other.
TEST_F(Prefs, LugarDaJanelaSoQuandoGuardadoEOTemaFica) {
  const std::string arq = arquivo().string();
  fs::create_directories(arquivo().parent_path());
  // A file of before: the theme alone, no place.
  teste::escrever(arquivo(), R"({"tema": "claro"})");
  // A file holding only "tema" has no place to give.
  EXPECT_EQ(models::carregar_janela(arq), std::nullopt);
  models::salvar_janela(arq, {-8, 20, 1500, 900, true});
  // The keys go out as tema first, then janela. "maximizada" appears only when true; the second
  // save, with false, omits it.
  EXPECT_EQ(teste::ler(arquivo()),
            R"({"tema": "claro", "janela": {"x": -8, "y": 20, "larg": 1500, "alt": 900, )"
            R"("maximizada": true}})");
  EXPECT_EQ(models::carregar_janela(arq), (models::JanelaSalva{-8, 20, 1500, 900, true}));
  // Changing the theme keeps the place, and the place the theme.
  models::salvar_tema(arq, "escuro");
  models::salvar_janela(arq, {10, 20, 1120, 740, false});
  EXPECT_EQ(teste::ler(arquivo()),
            R"({"tema": "escuro", "janela": {"x": 10, "y": 20, "larg": 1120, "alt": 740}})");
  EXPECT_EQ(models::carregar_tema(arq), "escuro");

  // A place is read only from an object with integer x, y, larg and alt. A missing key, a
  // fraction, a zero width, a height of 99999999 or an array give nullopt. A non-boolean
  // "maximizada" does not refuse the place: it reads like JanelaSalva{1, 2, 3, 4}, the same as
  // leaving it out.
  const std::pair<const char*, std::optional<models::JanelaSalva>> casos[] = {
      {R"({"janela": {"x": 1, "y": 2, "larg": 3, "alt": 4}})", models::JanelaSalva{1, 2, 3, 4}},
      {R"({"janela": {"x": 1, "y": 2, "larg": 3}})", std::nullopt},
      {R"({"janela": {"x": 1.5, "y": 2, "larg": 3, "alt": 4}})", std::nullopt},
      {R"({"janela": {"x": 1, "y": 2, "larg": 0, "alt": 4}})", std::nullopt},
      {R"({"janela": {"x": 1, "y": 2, "larg": 3, "alt": 99999999}})", std::nullopt},
      {R"({"janela": [1, 2, 3, 4]})", std::nullopt},
      {R"({"janela": {"x": 1, "y": 2, "larg": 3, "alt": 4, "maximizada": 1}})",
       models::JanelaSalva{1, 2, 3, 4}},
      {"nao e JSON", std::nullopt},
  };
  for (const auto& [conteudo, esperado] : casos) {
    SCOPED_TRACE(conteudo);
    teste::escrever(arquivo(), conteudo);
    EXPECT_EQ(models::carregar_janela(arq), esperado);
  }
}

}  // namespace
