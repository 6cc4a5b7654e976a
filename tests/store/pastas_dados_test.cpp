// The data folder, opening it for a run, and the library path in it.
#include <gtest/gtest.h>

#include "ambiente_teste.h"
#include "store/models.h"

namespace {

namespace fs = teste::fs;

class PastaConfig : public teste::AmbienteIsolado {};

// An empty APPDATA is treated like an unset one and falls back to home_. The folder is created,
// and a second call on the existing folder succeeds.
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

// Missing parents are created. _pref_path recreates the data folder after it was removed, before
// returning the path of prefs.json.
TEST_F(PastaConfig, RecriaAPastaECriaPaisQueFaltam) {
  teste::definir_env("APPDATA", (appdata_ / "a" / "b").string());
  EXPECT_TRUE(fs::is_directory(models::pasta_config()));
  fs::remove_all(appdata_);
  EXPECT_EQ(fs::path(models::_pref_path()), appdata_ / "a" / "b" / "Marvessa" / "prefs.json");
  EXPECT_TRUE(fs::is_directory(appdata_ / "a" / "b" / "Marvessa"));
}

// Either of two exceptions is accepted: ErroFalha carrying the pasta_de_dados_nao_e_pasta type and
// the path, or filesystem_error with not_a_directory.
TEST_F(PastaConfig, FalhaQuandoUmArquivoOcupaOLugar) {
  fs::create_directories(appdata_);
  teste::escrever(appdata_ / "Marvessa", "nao sou pasta");
  try {
    models::pasta_config();
    ADD_FAILURE() << "a file taken for the data folder";
  } catch (const plataforma::ErroFalha& e) {
    // Library versions whose create_directories accepts the file leave it to our own check.
    EXPECT_EQ(e.falha().tipo, plataforma::TipoFalha::pasta_de_dados_nao_e_pasta);
    EXPECT_EQ(fs::path(e.falha().caminho), appdata_ / "Marvessa");
  } catch (const fs::filesystem_error& e) {
    EXPECT_EQ(e.code(), std::errc::not_a_directory) << e.what();
  }
}

// Opening the data folder removes an old orphaned temporary but keeps the user's .bak file.
// ARQ_MODELOS places modelos.json in the given folder.
TEST_F(PastaConfig, AbrirAPastaDeDadosLimpaSoNossosTemporariosOrfaos) {
  teste::definir_env("APPDATA", appdata_.string());
  const fs::path dados = appdata_ / "Marvessa";
  fs::create_directories(dados);
  teste::escrever(dados / "modelos.json.tmp-2000000000-00aa11bb22cc33dd", "meia biblioteca");
  teste::escrever(dados / "modelos.json.bak", "do usuario");
  fs::last_write_time(dados / "modelos.json.tmp-2000000000-00aa11bb22cc33dd",
                      fs::file_time_type::clock::now() - std::chrono::minutes(5));
  EXPECT_EQ(fs::path(models::abrir_pasta_dados()), dados);
  EXPECT_FALSE(fs::exists(dados / "modelos.json.tmp-2000000000-00aa11bb22cc33dd"));
  EXPECT_TRUE(fs::exists(dados / "modelos.json.bak"));
  EXPECT_EQ(fs::path(models::ARQ_MODELOS(dados.string())), dados / "modelos.json");
}

}  // namespace
