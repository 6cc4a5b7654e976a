// Built-in settings and the default output folder.
#include "store/config.h"

#include <gtest/gtest.h>

#include "ambiente_teste.h"
#include "plataforma/pastas.h"

namespace {

using teste::fs::path;

// An empty subclass gives these tests the isolated home_ folder.
class PastaSaidaPadrao : public teste::AmbienteIsolado {};

// Outside Windows, the output folder is under home_/Documents when that is a directory, and
// directly under home_ otherwise. A file named Documents counts as absent.
TEST_F(PastaSaidaPadrao, DocumentsQuandoExisteSenaoHome) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows names Documents itself, whatever %USERPROFILE% says: "
                  "NaPastaDocumentosDoSistema checks it";
#endif
  struct Caso {
    const char* nome;
    enum { nenhum, pasta, arquivo } documents;
    path esperado;  // relative to home
  };
  const Caso casos[] = {
      {"com Documents", Caso::pasta, path("Documents") / "Marvessa" / "mockups_prontos"},
      {"sem Documents", Caso::nenhum, path("Marvessa") / "mockups_prontos"},
      {"Documents e um arquivo", Caso::arquivo, path("Marvessa") / "mockups_prontos"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    // Reset for each case so that one case's Documents cannot leak into the next.
    teste::fs::remove_all(home_ / "Documents");
    if (c.documents == Caso::pasta) teste::fs::create_directories(home_ / "Documents");
    if (c.documents == Caso::arquivo) teste::escrever(home_ / "Documents", "x");
    const path saida(config::pasta_saida_padrao());
    EXPECT_EQ(saida, home_ / c.esperado);
    EXPECT_TRUE(saida.is_absolute());
    // The path is returned without being created.
    EXPECT_FALSE(teste::fs::exists(saida)) << "the generator creates it, not this function";
  }
}

TEST_F(PastaSaidaPadrao, NaPastaDocumentosDoSistema) {
  const auto documentos = plataforma::pasta_documentos();
  ASSERT_TRUE(documentos);
  std::error_code erro;
  // The system's Documents folder is created when missing, so the function takes its first branch.
  if (!teste::fs::is_directory(*documentos, erro)) teste::fs::create_directories(*documentos);
  EXPECT_EQ(path(config::pasta_saida_padrao()),
            teste::fs::absolute(*documentos) / "Marvessa" / "mockups_prontos");
}

TEST(Config, ValoresPadraoDoProduto) {
  // The shop address and number are per build; the product and folder names are not meant to vary.
  EXPECT_EQ(config::NOME_APP, "Marvessa");
  EXPECT_EQ(config::PASTA_DADOS, "Marvessa");
}

}  // namespace
