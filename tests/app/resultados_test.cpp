// The results row against a real folder: opening it, the gallery with 81 images, the CSV list and a
// CSV that cannot be written.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <tuple>

#include "app/painel_geracao.h"
#include "app/painel_resultados.h"
#include "app_teste.h"
#include "plataforma/plataforma.h"
#include "tests/engine/fixtures.h"

namespace {

using app_teste::interp;
namespace fs = std::filesystem;

class Resultados : public app_teste::Janela {
 protected:
  std::string saida() const { return plataforma::texto_utf8(pasta / "saida"); }
  // The file `nome` in the output folder, spelled as the window spells it (the system's separator).
  std::string na_saida(const std::string& nome) const {
    return plataforma::texto_utf8(pasta / "saida" / plataforma::caminho_fs(nome));
  }
  std::string log() { return app->geracao().log.call({"get", "1.0", "end-1c"}).text(); }
  // Runs the event loop until the gallery has every picture it will get.
  void ate_galeria_cheia(std::size_t n) {
    for (int i = 0; i < 4000 && app->resultados()._galeria_thumbs.size() < n; ++i) {
      interp().update();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    interp().update();
  }
  // The grid cell at (row, column) of the gallery, or "" when there is none.
  std::string celula(int linha, int coluna) {
    const auto& g = app->resultados().galeria;
    // The gallery's grid is the one frame inside its canvas.
    for (const auto& w : interp().eval({"winfo", "children", g}).elements()) {
      for (const auto& f : interp().eval({"winfo", "children", w}).elements()) {
        const auto v =
            interp().eval({"grid", "slaves", f, "-row", linha, "-column", coluna}).elements();
        if (!v.empty()) return v.front().text();
      }
    }
    return "";
  }
};

TEST_F(Resultados, PastaQueNaoExisteEmCadaFerramenta) {
  auto& a = abrir();
  a.geracao().pasta_saida.set(saida());
  const char* nenhuma = "Nenhuma imagem na pasta.\nGere os mockups primeiro.";
  const std::vector<std::tuple<void (app::PainelResultados::*)(), std::string, std::string>> casos =
      {
          {&app::PainelResultados::_abrir_saida, "Pasta",
           "A pasta ainda nao existe.\nGere os mockups primeiro."},
          {&app::PainelResultados::_galeria, "Resultados", nenhuma},
          {&app::PainelResultados::_exportar_csv, "CSV", nenhuma},
      };
  for (const auto& [ferramenta, titulo, texto] : casos) {
    dialogos->mensagens.clear();
    (a.resultados().*ferramenta)();
    ASSERT_EQ(dialogos->mensagens.size(), 1u) << titulo;
    EXPECT_EQ(dialogos->mensagens[0].titulo, titulo);
    EXPECT_EQ(dialogos->mensagens[0].texto, texto);
  }
  EXPECT_TRUE(abertos.empty());
  EXPECT_FALSE(fs::exists(pasta / "saida"));
}

TEST_F(Resultados, AbrirPasta) {
  auto& a = abrir();
  fs::create_directories(pasta / "saida");
  a.geracao().pasta_saida.set(" " + saida() + " ");  // the tools trim the field
  a.resultados()._abrir_saida();
  EXPECT_EQ(abertos, std::vector<std::string>{saida()});
  a.geracao().pasta_saida.set("   ");  // blanks only: no folder
  a.resultados()._abrir_saida();
  EXPECT_EQ(dialogos->mensagens.size(), 1u);
  EXPECT_EQ(dialogos->mensagens[0].titulo, "Pasta");

  // A desktop that cannot open the folder: one line in the log, no box.
  falha_abrir = "xdg-open: nao encontrado";
  a.geracao().pasta_saida.set(saida());
  a.resultados()._abrir_saida();
  EXPECT_EQ(dialogos->mensagens.size(), 1u);
  EXPECT_NE(a.geracao()
                .log.call({"get", "1.0", "end"})
                .text()
                .find("Nao deu pra abrir '" + saida() + "' (xdg-open: nao encontrado)\n"),
            std::string::npos);
}

TEST_F(Resultados, GaleriaCom81Imagens) {
  auto& a = abrir();
  a.geracao().pasta_saida.set(saida());
  for (int i = 0; i < 80; ++i) {
    char nome[32];
    std::snprintf(nome, sizeof nome, "img %02d.png", i);
    teste::salvar_cor(saida() + "/" + nome, 300, 150, {10, 20, 30, 255});
  }
  const std::string ultima = "so na pasta.png";  // sorts after "img ..."
  teste::salvar_cor(saida() + "/sub/" + ultima, 30, 30, {10, 20, 30, 255});
  a.resultados()._galeria();
  ate_galeria_cheia(80);
  const auto& g = a.resultados().galeria;
  ASSERT_TRUE(g.exists());
  EXPECT_EQ(interp().eval({"wm", "title", g}).text(), "Resultados - 81 imagens (clique pra abrir)");
  EXPECT_EQ(a.resultados()._galeria_thumbs.size(), 80u);
  EXPECT_EQ(a.resultados()._galeria_thumbs.front().width(), 180);
  EXPECT_EQ(a.resultados()._galeria_thumbs.front().height(), 90);
  const auto rotulos = textos(g.path());
  auto tem = [&](const std::string& t) {
    return std::find(rotulos.begin(), rotulos.end(), t) != rotulos.end();
  };
  EXPECT_TRUE(tem("(mostrando 80 de 81 - abra a pasta pra ver tudo)"));
  EXPECT_TRUE(tem("img 00.png"));
  EXPECT_TRUE(tem("img 79.png"));
  EXPECT_FALSE(tem(ultima));  // the 81st is not shown
  EXPECT_NE(celula(19, 3), "");
  EXPECT_NE(celula(21, 0), "");  // the note
  EXPECT_EQ(celula(20, 0), "");

  // The wheel over the canvas scrolls the gallery, and never the main window's settings column.
  const std::string canvas = interp().eval({"winfo", "children", g}).elements().front().text();
  const std::string coluna_antes = interp().eval({a.lcanvas, "yview"}).text();
  interp().eval({"event", "generate", canvas, "<MouseWheel>", "-delta", -240});
  EXPECT_NE(interp().eval({canvas, "yview"}).elements().front().to_double(), 0.0);
  EXPECT_EQ(interp().eval({a.lcanvas, "yview"}).text(), coluna_antes);
  // Over a picture too, and as X11 reports the wheel (button 4 back up).
  const auto foto = interp().eval({"winfo", "children", celula(0, 1)}).elements().front();
  const double antes = interp().eval({canvas, "yview"}).elements().front().to_double();
  interp().eval({"event", "generate", foto, "<Button-4>"});
  EXPECT_LT(interp().eval({canvas, "yview"}).elements().front().to_double(), antes);
  EXPECT_EQ(interp().eval({a.lcanvas, "yview"}).text(), coluna_antes);

  // A click on a picture opens its file.
  const std::string cel = celula(0, 1);
  const auto filhos = interp().eval({"winfo", "children", cel}).elements();
  interp().eval({"event", "generate", filhos.front(), "<Button-1>"});
  EXPECT_EQ(abertos, std::vector<std::string>{na_saida("img 01.png")});
}

TEST_F(Resultados, GaleriaNomeCortadoEImagemQuebradaDeixaVazio) {
  auto& a = abrir();
  a.geracao().pasta_saida.set(saida());
  teste::salvar_cor(saida() + "/a 26 caracteres exatos.png", 20, 20, {1, 1, 1, 255});
  teste::escrever_texto(saida() + "/b quebrada.jpg", "nao e imagem");
  teste::salvar_cor(saida() + "/c 27 caracteres exatos.jpeg", 20, 20, {1, 1, 1, 255});
  a.resultados()._galeria();
  ate_galeria_cheia(2);
  for (int i = 0; i < 50; ++i) interp().update();  // the failed one has come too
  EXPECT_EQ(a.resultados()._galeria_thumbs.size(), 2u);
  const auto rotulos = textos(a.resultados().galeria.path());
  auto tem = [&](const std::string& t) {
    return std::find(rotulos.begin(), rotulos.end(), t) != rotulos.end();
  };
  EXPECT_TRUE(tem("a 26 caracteres exatos.png"));
  EXPECT_TRUE(tem("c 27 caracteres exatos.j..."));
  EXPECT_NE(celula(0, 0), "");
  EXPECT_EQ(celula(0, 1), "");  // the broken image's place stays empty
  EXPECT_NE(celula(0, 2), "");
}

std::string ler(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

TEST_F(Resultados, ExportarCsv) {
  auto& a = abrir();
  a.geracao().pasta_saida.set(saida());
  teste::escrever_texto(saida() + "/Camiseta Azul 12.jpg", "x");
  teste::escrever_texto(saida() + "/grupo/camiseta azul 07.png", "x");
  a.resultados()._exportar_csv();
  a.resultados()._exportar_csv();  // replaces the file, and never lists itself
  const std::string csv = na_saida("lista_mockups.csv");
  EXPECT_EQ(ler(csv),
            "\xEF\xBB\xBF"
            "arquivo,arte,numero\r\ncamiseta azul 07.png,camiseta azul,07\r\nCamiseta Azul "
            "12.jpg,Camiseta Azul,12\r\n");
  EXPECT_EQ(log(), "CSV salvo: " + csv + " (2 linhas)\nCSV salvo: " + csv + " (2 linhas)\n");
  EXPECT_EQ(abertos, (std::vector<std::string>{saida(), saida()}));
}

TEST_F(Resultados, CsvQueNaoPodeSerGravadoVaiProLogComOMotivo) {
  auto& a = abrir();
  a.geracao().pasta_saida.set(saida());
  teste::escrever_texto(saida() + "/a 1.jpg", "x");
  // A folder where the file should go: the rename over it fails.
  teste::escrever_texto(saida() + "/lista_mockups.csv/dentro.txt", "x");
  a.resultados()._exportar_csv();
  const std::string l = log();
  EXPECT_EQ(l.rfind("!! Nao deu pra salvar o CSV -> " + na_saida("lista_mockups.csv") + "  (", 0),
            0u)
      << l;
#ifdef _WIN32
  // The system's reason comes in the system's language there; the failed call is named.
  EXPECT_NE(l.find("MoveFileExW"), std::string::npos) << l;
#else
  EXPECT_NE(l.find("directory"), std::string::npos) << l;  // the system's reason
#endif
  EXPECT_TRUE(abertos.empty());
  std::vector<std::string> sobra;
  for (const auto& e : fs::directory_iterator(pasta / "saida"))
    sobra.push_back(e.path().filename().string());
  std::sort(sobra.begin(), sobra.end());
  EXPECT_EQ(sobra,
            (std::vector<std::string>{"a 1.jpg", "lista_mockups.csv"}));  // no temporary file
}

}  // namespace
