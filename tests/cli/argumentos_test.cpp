// Tests of the command line of marvessa-lote: accepted forms and refused ones.
#include "cli/argumentos.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Args = std::vector<std::string>;

TEST(LerArgumentos, FormasAceitas) {
  const cli::Argumentos a = cli::ler_argumentos(
      {"-s", "saida", "--formato=PNG", "--qualidade", "80", "-p", "--agrupar-por-arte", "Kit"});
  EXPECT_EQ(a.modelo, "Kit");
  EXPECT_EQ(a.arquivo, "");
  EXPECT_EQ(a.saida, "saida");
  EXPECT_EQ(a.formato, "png");
  EXPECT_EQ(a.qualidade, 80);
  EXPECT_TRUE(a.pular_existentes);
  EXPECT_TRUE(a.agrupar_por_arte);

  const cli::Argumentos b = cli::ler_argumentos({"--arquivo=m.json", "--saida="});
  EXPECT_EQ(b.arquivo, "m.json");
  EXPECT_EQ(b.saida, "");  // given empty: the default output folder
  EXPECT_FALSE(b.formato);
  EXPECT_FALSE(b.qualidade);
  EXPECT_FALSE(b.pular_existentes);

  EXPECT_EQ(cli::ler_argumentos({"--", "-modelo com traco"}).modelo, "-modelo com traco");
  EXPECT_TRUE(cli::ler_argumentos({"-h"}).ajuda);
  EXPECT_TRUE(cli::ler_argumentos({"--help"}).ajuda);
  EXPECT_TRUE(cli::ler_argumentos({"--listar"}).listar);
}

TEST(LerArgumentos, FormasRecusadas) {
  const std::vector<Args> casos = {
      {},                              // no model
      {"-p"},                          // still no model
      {"Kit", "Outro"},                // two models
      {"Kit", "--arquivo", "m.json"},  // name and file
      {"--listar", "Kit"},
      {"Kit", "--formato", "gif"},
      {"Kit", "-q", "0"},
      {"Kit", "-q", "101"},
      {"Kit", "-q", "9x"},
      {"Kit", "-q"},  // value missing
      {"Kit", "--desconhecida"},
      {"Kit", "-p=1"},
      {"Kit", "--pular-existentes=sim"},
      {""},
  };
  for (const Args& args : casos) {
    std::string linha;
    for (const auto& a : args) linha += "[" + a + "] ";
    EXPECT_THROW(cli::ler_argumentos(args), std::invalid_argument) << linha;
  }
}

TEST(TextoAjuda, NomeiaAsOpcoesEOsCodigos) {
  const std::string t = cli::texto_ajuda();
  for (const char* parte :
       {"--arquivo", "--saida", "--formato", "--qualidade", "--pular-existentes",
        "--agrupar-por-arte", "--listar", "130 cancelado"}) {
    EXPECT_NE(t.find(parte), std::string::npos) << parte;
  }
  EXPECT_EQ(t.back(), '\n');
}

}  // namespace
