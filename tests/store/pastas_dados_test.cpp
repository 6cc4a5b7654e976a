// The data folder and the library path fixed at start.
#include "store/models.h"

#include <gtest/gtest.h>

#include "ambiente_teste.h"

namespace {

namespace fs = teste::fs;

// ARQ_MODELOS is fixed once per process: fix it here, under a temporary APPDATA, before any test.
teste::PastaTemporaria* g_appdata_fixo = nullptr;

class FixarArqModelos : public ::testing::Environment {
 public:
  void SetUp() override {
    g_appdata_fixo = new teste::PastaTemporaria;
    const auto antigo = teste::ler_env("APPDATA");
    teste::definir_env("APPDATA", g_appdata_fixo->raiz().string());
    models::ARQ_MODELOS();
    teste::definir_env("APPDATA", antigo);
  }
  void TearDown() override { delete g_appdata_fixo; }
};
[[maybe_unused]] const auto* const g_ambiente = ::testing::AddGlobalTestEnvironment(new FixarArqModelos);

class PastaConfig : public teste::AmbienteIsolado {};

TEST_F(PastaConfig, AppdataVazioValeComoAusente) {
  struct Caso {
    const char* nome;
    std::optional<std::string> appdata;
    fs::path esperado;
  };
  const Caso casos[] = {
      {"APPDATA definido", appdata_.string(), appdata_ / "Marvessa"},
      {"APPDATA vazio", std::string(), home_ / "Marvessa"},
      {"APPDATA ausente", std::nullopt, home_ / "Marvessa"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    teste::definir_env("APPDATA", c.appdata);
    EXPECT_EQ(fs::path(models::pasta_config()), c.esperado);
    EXPECT_TRUE(fs::is_directory(c.esperado));
    EXPECT_EQ(fs::path(models::pasta_config()), c.esperado) << "an existing folder is fine";
  }
}

TEST_F(PastaConfig, RecriaAPastaECriaPaisQueFaltam) {
  teste::definir_env("APPDATA", (appdata_ / "a" / "b").string());
  EXPECT_TRUE(fs::is_directory(models::pasta_config()));
  fs::remove_all(appdata_);
  EXPECT_EQ(fs::path(models::_pref_path()), appdata_ / "a" / "b" / "Marvessa" / "prefs.json");
  EXPECT_TRUE(fs::is_directory(appdata_ / "a" / "b" / "Marvessa"));
}

TEST_F(PastaConfig, FalhaQuandoUmArquivoOcupaOLugar) {
  fs::create_directories(appdata_);
  teste::escrever(appdata_ / "Marvessa", "nao sou pasta");
  EXPECT_THROW(models::pasta_config(), fs::filesystem_error);
}

TEST_F(PastaConfig, ArqModelosFicaFixoNoPrimeiroUso) {
  const fs::path esperado = g_appdata_fixo->raiz() / "Marvessa" / "modelos.json";
  EXPECT_EQ(fs::path(models::ARQ_MODELOS()), esperado);
  EXPECT_TRUE(fs::is_directory(esperado.parent_path())) << "fixing the path creates the data folder";
  // This test's APPDATA differs: the path stays where it was fixed, and save and load use it.
  models::Modelos modelos = models::Modelos::object();
  modelos["Kit"] = models::Modelos::object();
  EXPECT_EQ(models::salvar_biblioteca(modelos, "Kit"), "");
  EXPECT_TRUE(fs::exists(esperado));
  const auto lida = models::carregar_biblioteca();
  EXPECT_EQ(lida.modelos, modelos);
  EXPECT_EQ(lida.ultimo, "Kit");
  EXPECT_FALSE(fs::exists(appdata_ / "Marvessa" / "modelos.json"));
}

}  // namespace
