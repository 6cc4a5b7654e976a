// The window's spreadsheet without a display: reading, the chooser's label, the row on show, and
// what a model keeps.
#include "logica/planilha_janela.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <system_error>

namespace {

namespace fs = std::filesystem;

class PlanilhaJanelaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A folder of this test's own: ctest runs the cases side by side, and on Windows one case
    // cannot remove a folder another still has a file open in.
    pasta_ = fs::temp_directory_path() /
             ("marvessa_planilha_janela-" + std::to_string(std::random_device{}()));
    fs::create_directories(pasta_);
    escrever("times.csv", "nome;numero\nAna;7\nBia;10\n\nCris;9\n");
    escrever("vazia.csv", "");
    escrever("aspas.csv", "nome\n\"Ana\n");
    p_.mudou.ouvir([this] { ++avisos_; });
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(pasta_, ec);
  }

  std::string escrever(const std::string& nome, const std::string& conteudo) {
    std::ofstream(pasta_ / nome, std::ios::binary) << conteudo;
    return caminho(nome);
  }
  std::string caminho(const std::string& nome) const { return (pasta_ / nome).string(); }

  fs::path pasta_;
  logica::PlanilhaJanela p_;
  int avisos_ = 0;
};

TEST_F(PlanilhaJanelaTest, CarregarMostraArquivoELinhasOuDizPorqueNao) {
  struct Caso {
    std::string arquivo;  // "" for none
    std::string erro;     // part of the reason, "" when it reads
    std::string rotulo;   // after the attempt, with times.csv read before it
  };
  const std::vector<Caso> casos = {
      {"times.csv", "", "times.csv (3 linhas)"},
      {"", "", "(nenhuma)"},
      {"sumiu.csv", "Nao deu pra ler a planilha", "times.csv (3 linhas)"},
      {"vazia.csv", "nao tem linha de cabecalho", "times.csv (3 linhas)"},
      {"aspas.csv", "aspas abertas", "times.csv (3 linhas)"},
  };
  for (const Caso& c : casos) {
    ASSERT_FALSE(p_.carregar(caminho("times.csv")));
    p_.mostrar_linha(2);
    avisos_ = 0;
    const auto erro = p_.carregar(c.arquivo.empty() ? "" : caminho(c.arquivo));
    EXPECT_EQ(p_.rotulo(), c.rotulo) << c.arquivo;
    if (c.erro.empty()) {
      EXPECT_FALSE(erro) << c.arquivo;
      EXPECT_EQ(p_.linha(), 0) << c.arquivo;  // a new file starts at its first row
      EXPECT_EQ(avisos_, 1) << c.arquivo;
    } else {
      ASSERT_TRUE(erro) << c.arquivo;
      EXPECT_NE(erro->find(c.erro), std::string::npos) << *erro;
      EXPECT_EQ(p_.linha(), 2) << c.arquivo;  // nothing changed
      EXPECT_EQ(avisos_, 0) << c.arquivo;
    }
  }
}

TEST_F(PlanilhaJanelaTest, LinhaMostradaFicaDentroDasLinhas) {
  struct Caso {
    int pedida, mostrada;
    bool avisa;
  };
  ASSERT_FALSE(p_.carregar(caminho("times.csv")));
  avisos_ = 0;
  for (const Caso& c : std::vector<Caso>{
           {1, 1, true}, {1, 1, false}, {99, 2, true}, {-3, 0, true}, {0, 0, false}}) {
    const int antes = avisos_;
    p_.mostrar_linha(c.pedida);
    EXPECT_EQ(p_.linha(), c.mostrada) << c.pedida;
    EXPECT_EQ(avisos_ - antes, c.avisa ? 1 : 0) << c.pedida;
  }
  p_.esvaziar();
  p_.mostrar_linha(5);  // no rows: the first
  EXPECT_EQ(p_.linha(), 0);
  EXPECT_EQ(p_.linhas(), 0u);
}

TEST_F(PlanilhaJanelaTest, ModeloGuardaCaminhoEColunaMesmoSemLer) {
  struct Caso {
    std::string arquivo, coluna, rotulo;
    bool erro;
    std::size_t linhas;
  };
  const std::vector<Caso> casos = {
      {"times.csv", "numero", "times.csv (3 linhas)", false, 3},
      {"sumiu.csv", "nome", "sumiu.csv (nao lida)", true, 0},
      {"", "", "(nenhuma)", false, 0},
  };
  for (const Caso& c : casos) {
    models::Snapshot s;
    s.planilha = c.arquivo.empty() ? "" : caminho(c.arquivo);
    s.coluna_nome = c.coluna;
    EXPECT_EQ(p_.de_snapshot(s).has_value(), c.erro) << c.arquivo;
    EXPECT_EQ(p_.rotulo(), c.rotulo);
    EXPECT_EQ(p_.linhas(), c.linhas);
    models::Snapshot volta;
    p_.para_snapshot(volta);
    EXPECT_EQ(volta.planilha, s.planilha);  // a file that could not be read is not forgotten
    EXPECT_EQ(volta.coluna_nome, c.coluna);
  }
}

}  // namespace
