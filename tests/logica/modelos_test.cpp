// The model combo's order and the missing-photo warning: no display.
#include "logica/modelos.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// Names sort by character code: digits, then uppercase, '_', lowercase and finally the accented
// letters. Names differing only in case are both kept, and "Kit" sorts before "Kit 2".
TEST(Modelos, NomesPorCodigoDeCaractere) {
  models::Catalogo m;
  for (const char* nome :
       {"kit", "arte", "\u00c1gua", "Zebra", "Kit", "zebra", "\u00e1gua", "Kit 2", "10", "_x"}) {
    m.guardar(nome, models::ModeloGuardado());
  }
  EXPECT_EQ(logica::nomes_em_ordem(m),
            (std::vector<std::string>{"10", "Kit", "Kit 2", "Zebra", "_x", "arte", "kit", "zebra",
                                      "\u00c1gua", "\u00e1gua"}));
  EXPECT_TRUE(logica::nomes_em_ordem(models::Catalogo()).empty());
}

TEST(Modelos, MockupsAusentesNaOrdemDaLista) {
  // The folder is emptied before the test so that files left by an earlier run do not change the
  // result.
  const fs::path pasta = fs::temp_directory_path() / "marvessa_modelos_ausentes";
  fs::remove_all(pasta);
  fs::create_directories(pasta / "uma pasta");
  std::ofstream(pasta / "existe [1].jpg") << "x";
  const std::string p = pasta.string() + "/";
  const std::vector<std::string> caminhos = {p + "sumiu b.jpg", p + "existe [1].jpg",
                                             p + "uma pasta", p + "outra/sumiu a.png", ""};
  // Only file names are reported, in input order. An existing directory is not reported, and the
  // empty path comes back as "".
  const auto ausentes = logica::mockups_ausentes(caminhos);
  EXPECT_EQ(ausentes, (std::vector<std::string>{"sumiu b.jpg", "sumiu a.png", ""}));
  // The warning gives the count and the names joined by ", ", ending in a newline. An empty list
  // gives an empty string.
  EXPECT_EQ(
      logica::aviso_mockups_ausentes({"sumiu b.jpg", "sumiu a.png"}),
      "Atencao: 2 mockup(s) nao encontrado(s) (movidos/apagados): sumiu b.jpg, sumiu a.png\n");
  EXPECT_EQ(logica::aviso_mockups_ausentes({}), "");
  fs::remove_all(pasta);
}

}  // namespace
