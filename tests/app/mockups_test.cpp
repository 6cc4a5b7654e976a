// The mockup section: folder and file choosers, the summary, "Ver no quadro:" and removal, with
// file names that must stay plain text.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/painel_geracao.h"
#include "app/painel_mockups.h"
#include "app_teste.h"
#include "plataforma/plataforma.h"
#include "tests/engine/fixtures.h"

namespace {

using app_teste::interp;
namespace fs = std::filesystem;

class PainelDeMockups : public app_teste::Janela {
 protected:
  // The combo's entries, in order.
  std::vector<std::string> entradas() {
    std::vector<std::string> v;
    // The combo's "-values" option is a Tcl list, and each element is read back as text.
    for (const auto& e : app->mockups().cb_template.cget("-values").elements())
      v.push_back(e.text());
    return v;
  }
  // Joins the name under the fixture's fotos folder and returns the UTF-8 text of the path. That
  // is the form the panel keeps in lista_mockups.caminhos.
  std::string caminho(const std::string& nome) const {
    return plataforma::texto_utf8(pasta / "fotos" / plataforma::caminho_fs(nome));
  }
  // Writes a small image file at that path through the shared fixtures.
  void foto(const std::string& nome) { teste::salvar_cor(caminho(nome), 30, 20, {200, 0, 0, 255}); }
};

TEST_F(PainelDeMockups, PastaArquivosRemoverELimpar) {
  auto& a = abrir();
  // "_oculta.png" and notas.txt must not be picked from the folder. "Z.webp.png" counts as a png
  // and sorts before "a.jpg", because uppercase comes first.
  for (const char* nome : {"b.png", "a.jpg", "_oculta.png", "Z.webp.png"}) foto(nome);
  teste::escrever_texto(caminho("notas.txt"), "x");

  dialogos->diretorio = "";  // cancelled: nothing changes
  a.mockups()._add_pasta();
  EXPECT_EQ(a.lista_mockups.caminhos.size(), 0u);

  dialogos->diretorio = plataforma::texto_utf8(pasta / "fotos");
  a.mockups()._add_pasta();
  EXPECT_EQ(a.lista_mockups.caminhos,
            (std::vector<std::string>{caminho("Z.webp.png"), caminho("a.jpg"), caminho("b.png")}));
  EXPECT_EQ(a.mockups().resumo_mockups.text(), "3 mockup(s)");
  EXPECT_EQ(entradas(), (std::vector<std::string>{"Z.webp.png", "a.jpg", "b.png"}));
  EXPECT_EQ(a.mockups().template_atual.text(), "Z.webp.png");

  // Files are appended without repeating a path; the photo on show stays.
  a.mockups().template_atual.set("b.png");
  foto("outra/b.png");
  // "a.jpg" is already listed, so only "outra/b.png" is appended and the count goes from 3 to 4.
  dialogos->arquivos = {caminho("a.jpg"), caminho("outra/b.png")};
  a.mockups()._add_arquivos();
  EXPECT_EQ(a.lista_mockups.caminhos.size(), 4u);
  EXPECT_EQ(a.mockups().resumo_mockups.text(), "4 mockup(s)");
  EXPECT_EQ(a.mockups().template_atual.text(), "b.png");
  // Two paths share the name "b.png". The shown name resolves to the first one in the list.
  EXPECT_EQ(a.mockups()._template_path(), caminho("b.png"));  // the first of the two b.png

  // "Remover este" takes every path of that file name; the choice moves to the first left.
  a.mockups()._remover_mockup();
  EXPECT_EQ(a.lista_mockups.caminhos,
            (std::vector<std::string>{caminho("Z.webp.png"), caminho("a.jpg")}));
  EXPECT_EQ(a.mockups().template_atual.text(), "Z.webp.png");

  a.mockups()._limpar_mockups();
  EXPECT_EQ(a.mockups().resumo_mockups.text(), "nenhum mockup");
  EXPECT_EQ(a.mockups().template_atual.text(), "");
  EXPECT_EQ(a.mockups()._template_path(), std::nullopt);
  // Nothing is shown here, and the call must neither fail nor change the list.
  a.mockups()._remover_mockup();  // nothing shown: nothing to do

  // A folder without images keeps the list, and the log says so.
  dialogos->arquivos = {caminho("a.jpg")};
  a.mockups()._add_arquivos();
  // The top of pasta holds no image files of its own, so the folder is refused and the single
  // a.jpg stays.
  dialogos->diretorio = plataforma::texto_utf8(pasta);
  a.mockups()._add_pasta();
  EXPECT_EQ(a.lista_mockups.caminhos, std::vector<std::string>{caminho("a.jpg")});
  EXPECT_NE(a.geracao()
                .log.call({"get", "1.0", "end"})
                .text()
                .find("A pasta " + plataforma::texto_utf8(pasta) +
                      " nao tem imagens (png, jpg, jpeg, webp); a lista de mockups ficou como "
                      "estava.\n"),
            std::string::npos);
  // Every call opens one chooser, cancelled ones too, so there are five titles in call order:
  // folder, folder, files, files, folder.
  EXPECT_EQ(dialogos->titulos,
            (std::vector<std::string>{"Pasta de mockups", "Pasta de mockups", "Arquivos de mockup",
                                      "Arquivos de mockup", "Pasta de mockups"}));
}

TEST_F(PainelDeMockups, EscolherPastaDeSaida) {
  auto& a = abrir();
  const std::string antes = a.geracao().pasta_saida.text();
  // The directory answer is still empty here, which counts as a cancel, so the field keeps its old
  // value.
  a.geracao()._pick_into(a.geracao().pasta_saida);  // cancelled
  EXPECT_EQ(a.geracao().pasta_saida.text(), antes);
  dialogos->diretorio = "/tmp/saida [x] $y";
  a.geracao()._pick_into(a.geracao().pasta_saida);
  EXPECT_EQ(a.geracao().pasta_saida.text(), "/tmp/saida [x] $y");
  EXPECT_EQ(dialogos->titulos, (std::vector<std::string>{"Escolha a pasta", "Escolha a pasta"}));
}

// The names carry Tcl brackets, braces, "$", quotes and "%". If any of them were evaluated as a
// command, "exec touch pwned" would create a file named pwned.
TEST_F(PainelDeMockups, NomesHostisSaoTextoNaListaENoQuadro) {
  auto& a = abrir();
  const std::vector<std::string> nomes = {
      "[exec touch pwned].png", app_teste::nome_de_arquivo("{a} $b \"c\".png"), "50% çã é.png"};
  std::vector<std::string> caminhos;
  for (const auto& n : nomes) {
    foto(n);
    caminhos.push_back(caminho(n));
  }
  dialogos->arquivos = caminhos;
  a.mockups()._add_arquivos();
  EXPECT_EQ(entradas(), nomes);
  for (const auto& n : nomes) {
    a.mockups().template_atual.set(n);
    // A selection event is fired for each name, so the combo's handler runs with that name. The
    // combo must show it literally, and _template_path must find its path.
    interp().eval({"event", "generate", a.mockups().cb_template, "<<ComboboxSelected>>"});
    interp().update();
    EXPECT_EQ(a.mockups().cb_template.call({"get"}).text(), n);
    EXPECT_EQ(a.mockups()._template_path(), caminho(n));
  }
  // Neither the photos' base folder nor the working folder may hold a file named pwned.
  EXPECT_FALSE(fs::exists(pasta / "pwned"));
  EXPECT_FALSE(fs::exists("pwned"));
}

}  // namespace
