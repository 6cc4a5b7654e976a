// A folder's proof sheet: the PDF with a page per twelve images and the JPEG outputs embedded as
// their own bytes, the JPEG pages, an unreadable file left out and said, and the sheet's own files
// kept out of the gallery.
#include "logica/folha_prova.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "logica/resultados.h"
#include "tests/engine/fixtures.h"

namespace {

int conta(const std::string& texto, const std::string& trecho) {
  int n = 0;
  for (auto p = texto.find(trecho); p != std::string::npos; p = texto.find(trecho, p + 1)) ++n;
  return n;
}

TEST(FolhaDeProva, PdfEPaginasDaPasta) {
  teste::PastaTemp p;
  for (int i = 0; i < 12; ++i) {
    teste::salvar_jpeg(teste::desenho(90 + i, 120), p / ("camisa " + std::to_string(i) + ".jpg"));
  }
  teste::salvar(teste::cor_lisa(60, 40, {0, 0, 255, 128}), p / "recorte.png");
  teste::escrever_texto(p / "quebrada.jpg", "nao e jpeg");

  const logica::ProvaFeita feita = logica::fazer_folha_de_prova(p.caminho().string());
  EXPECT_EQ(feita.resultado.imagens, 13);
  EXPECT_EQ(feita.resultado.paginas, 2);
  ASSERT_EQ(feita.resultado.ilegiveis.size(), 1u);
  EXPECT_EQ(feita.resultado.ilegiveis[0].caminho, p / "quebrada.jpg");

  const std::string pdf = teste::ler_bytes(feita.pdf);
  EXPECT_EQ(pdf.rfind("%PDF-", 0), 0u);
  EXPECT_EQ(conta(pdf, "/Type /Page\n") + conta(pdf, "/Type /Page\r"), 2);
  EXPECT_EQ(conta(pdf, "/Subtype /Image"), 13);
  // A JPEG output goes in as it is: its bytes whole inside the PDF.
  const std::string jpeg = teste::ler_bytes(p / "camisa 7.jpg");
  EXPECT_NE(pdf.find(jpeg), std::string::npos);

  ASSERT_EQ(feita.jpegs.size(), 2u);
  for (const auto& pagina : feita.jpegs) {
    const vips::VImage img = vips::VImage::new_from_file(pagina.c_str());
    EXPECT_EQ(img.width(), 1240);
    EXPECT_EQ(img.height(), 1754);
  }
  // The sheet's pages are not images of the run, and a second sheet has the same pages.
  EXPECT_EQ(logica::lista_resultados(p.caminho().string()).size(), 14u);
  EXPECT_EQ(logica::fazer_folha_de_prova(p.caminho().string()).resultado.paginas, 2);
}

TEST(FolhaDeProva, PastaSemImagensNaoFazFolha) {
  teste::PastaTemp p;
  teste::escrever_texto(p / "leia.txt", "x");
  try {
    logica::fazer_folha_de_prova(p.caminho().string());
    ADD_FAILURE() << "made a sheet of nothing";
  } catch (const plataforma::ErroFalha& e) {
    EXPECT_EQ(e.falha().tipo, plataforma::TipoFalha::prova_sem_imagens);
  }
  EXPECT_FALSE(std::filesystem::exists(plataforma::caminho_fs(p / "folha_de_prova")));
}

}  // namespace
