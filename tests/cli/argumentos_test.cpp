// Tests of the command line of marvessa-lote: accepted forms and refused ones.
#include "cli/argumentos.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "cli/parte.h"
#include "logica/config_saida.h"
#include "store/snapshot.h"

namespace {

using Args = std::vector<std::string>;

TEST(LerArgumentos, FormasAceitas) {
  const cli::Argumentos a = cli::ler_argumentos(
      {"-s", "saida", "--formato=PNG", "--qualidade", "80", "-p", "--agrupar-por-arte", "Kit"});
  EXPECT_EQ(a.modelo, "Kit");
  EXPECT_EQ(a.arquivo, "");
  EXPECT_EQ(a.saida, "saida");
  EXPECT_EQ(a.formato, engine::FormatoSaida::png);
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
  EXPECT_EQ(cli::ler_argumentos({"--planilha", "time.csv", "Kit"}).planilha, "time.csv");
  EXPECT_FALSE(b.planilha);
  EXPECT_TRUE(cli::ler_argumentos({"-h"}).ajuda);
  EXPECT_TRUE(cli::ler_argumentos({"--help"}).ajuda);
  EXPECT_TRUE(cli::ler_argumentos({"--listar"}).listar);
  for (const char* v : {"-V", "--versao", "--version"}) {
    EXPECT_TRUE(cli::ler_argumentos({v}).versao) << v;
  }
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
      {"--versao=1"},
      {"Kit", "--parte", "0/3"},
      {"Kit", "--parte", "4/3"},
      {"Kit", "--parte", "a/b"},
      {"Kit", "--parte", "3"},
      {""},
  };
  for (const Args& args : casos) {
    std::string linha;
    for (const auto& a : args) linha += "[" + a + "] ";
    EXPECT_THROW(cli::ler_argumentos(args), std::invalid_argument) << linha;
  }
}

// --parte: the written form, and each scheduler's index variable with its own base.
TEST(LerParte, FormaEscritaEIndicesDosEscalonadores) {
  using Env = std::map<std::string, std::string>;
  const struct {
    const char* texto;
    Env env;
    int k;  // 0: refused
    int n;
    const char* motivo;
  } casos[] = {
      {"2/3", {}, 2, 3, ""},
      {"1/1", {}, 1, 1, ""},
      {"3/3", {{"SLURM_ARRAY_TASK_ID", "1"}}, 3, 3, ""},  // written K wins over the environment
      {"auto/3", {{"SLURM_ARRAY_TASK_ID", "2"}, {"SLURM_ARRAY_TASK_MIN", "0"}}, 3, 3, ""},
      {"auto/3", {{"SLURM_ARRAY_TASK_ID", "2"}, {"SLURM_ARRAY_TASK_MIN", "1"}}, 2, 3, ""},
      {"auto/3", {{"SLURM_ARRAY_TASK_ID", "1"}}, 1, 3, ""},
      // --array=5-9:2 runs 5, 7 and 9: the middle one is part 2.
      {"auto/3",
       {{"SLURM_ARRAY_TASK_ID", "7"},
        {"SLURM_ARRAY_TASK_MIN", "5"},
        {"SLURM_ARRAY_TASK_MAX", "9"},
        {"SLURM_ARRAY_TASK_STEP", "2"}},
       2,
       3,
       ""},
      {"auto/3",
       {{"SLURM_ARRAY_TASK_ID", "9"},
        {"SLURM_ARRAY_TASK_MIN", "5"},
        {"SLURM_ARRAY_TASK_MAX", "9"},
        {"SLURM_ARRAY_TASK_STEP", "2"}},
       3,
       3,
       ""},
      {"auto/5",
       {{"SLURM_ARRAY_TASK_ID", "5"},
        {"SLURM_ARRAY_TASK_MIN", "5"},
        {"SLURM_ARRAY_TASK_MAX", "9"},
        {"SLURM_ARRAY_TASK_STEP", "2"}},
       0,
       0,
       "(5-9:2) tem 3 tarefa(s), nao 5; use auto/3"},
      {"auto/3",
       {{"SLURM_ARRAY_TASK_ID", "6"},
        {"SLURM_ARRAY_TASK_MIN", "5"},
        {"SLURM_ARRAY_TASK_STEP", "2"}},
       0,
       0,
       "nao e uma tarefa do array"},
      {"auto/3",
       {{"SLURM_ARRAY_TASK_ID", "1"}, {"SLURM_ARRAY_TASK_STEP", "0"}},
       0,
       0,
       "SLURM_ARRAY_TASK_STEP precisa ser 1 ou mais"},
      {"auto/3", {{"JOB_COMPLETION_INDEX", "0"}}, 1, 3, ""},
      {"auto/3", {{"AWS_BATCH_JOB_ARRAY_INDEX", "2"}}, 3, 3, ""},
      {"auto/3", {}, 0, 0, "nenhuma variavel de indice definida"},
      {"auto/3", {{"AWS_BATCH_JOB_ARRAY_INDEX", "3"}}, 0, 0, "da a parte 4, fora de 1 a 3"},
      {"auto/3", {{"JOB_COMPLETION_INDEX", "x1"}}, 0, 0, "nao e um numero"},
      {"0/3", {}, 0, 0, "use K/N"},
      {"4/3", {}, 0, 0, "use K/N"},
      {"a/b", {}, 0, 0, "use K/N"},
      {"2/", {}, 0, 0, "use K/N"},
      {"-1/3", {}, 0, 0, "use K/N"},
      {"1/0", {}, 0, 0, "use K/N"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.texto);
    const cli::Ambiente ambiente = [&](const char* nome) -> std::optional<std::string> {
      const auto i = c.env.find(nome);
      return i == c.env.end() ? std::nullopt : std::optional(i->second);
    };
    if (c.k == 0) {
      try {
        cli::ler_parte(c.texto, ambiente);
        ADD_FAILURE() << "aceita";
      } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find(c.motivo), std::string::npos) << e.what();
      }
      continue;
    }
    const engine::Parte p = cli::ler_parte(c.texto, ambiente);
    EXPECT_EQ(p.k, c.k);
    EXPECT_EQ(p.n, c.n);
  }
}

// One quality rule: a value the command takes, a model holds and the window's field takes are the
// same values, and a model that loads fills a field the window runs with.
TEST(RegraDaQualidade, ComandoModeloEJanelaIguais) {
  const struct {
    const char* texto;         // as typed on the command line and in the field
    nlohmann::ordered_json q;  // as a model stores it
    std::optional<int> aceita;
  } casos[] = {
      {"0", 0, {}},      {"1", 1, 1},      {"50", 50, 50},     {"60", 60, 60},
      {"100", 100, 100}, {"101", 101, {}}, {"abc", "abc", {}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.texto);
    // The command.
    std::optional<int> comando;
    try {
      comando = cli::ler_argumentos({"Kit", "-q", c.texto}).qualidade;
    } catch (const std::invalid_argument&) {
    }
    EXPECT_EQ(comando, c.aceita);
    // The window's field.
    logica::ConfigSaida campo;
    campo.qualidade = c.texto;
    EXPECT_EQ(campo.qualidade_valida(), c.aceita);
    // A model that holds it: loads when the others take it, and its quality is then the field's.
    const nlohmann::ordered_json modelo = {{"qualidade", c.q}};
    const auto nada = [](const std::string&) { return std::vector<std::string>{}; };
    if (!c.aceita) {
      EXPECT_THROW(models::ler_snapshot(modelo, nada), models::SnapshotInvalido);
      continue;
    }
    logica::ConfigSaida carregado;
    carregado.de_snapshot(models::ler_snapshot(modelo, nada));
    EXPECT_EQ(carregado.qualidade_valida(), c.aceita);
    models::Snapshot salvo;
    carregado.para_snapshot(salvo);
    EXPECT_EQ(models::montar_snapshot(salvo)["qualidade"], c.q);
  }
}

// One size rule: the command, a model and the window's field take the same sizes and refuse the
// same, below the smallest or no number.
TEST(RegraDoTamanho, ComandoModeloEJanelaIguais) {
  const struct {
    const char* texto;         // as typed on the command line and in the field
    nlohmann::ordered_json l;  // as a model stores it
    std::optional<int> aceita;
  } casos[] = {
      {"63", 63, {}}, {"64", 64, 64}, {"1080", 1080, 1080}, {"abc", "abc", {}}, {"-5", -5, {}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.texto);
    std::optional<int> comando;
    try {
      comando = cli::ler_argumentos({"Kit", "--lado-maior", c.texto}).lado_maior;
    } catch (const std::invalid_argument&) {
    }
    EXPECT_EQ(comando, c.aceita);
    logica::ConfigSaida campo;
    campo.tamanho = c.texto;
    models::Snapshot s;
    if (c.aceita) {
      campo.para_snapshot(s);
      EXPECT_EQ(s.lado_maior, c.aceita);
    } else {
      EXPECT_THROW(campo.para_snapshot(s), logica::TamanhoInvalido);
    }
    const nlohmann::ordered_json modelo = {{"lado_maior", c.l}};
    const auto nada = [](const std::string&) { return std::vector<std::string>{}; };
    if (!c.aceita) {
      EXPECT_THROW(models::ler_snapshot(modelo, nada), models::SnapshotInvalido);
    } else {
      EXPECT_EQ(models::ler_snapshot(modelo, nada).lado_maior, c.aceita);
    }
  }
  EXPECT_FALSE(cli::ler_argumentos({"Kit"}).lado_maior);
  EXPECT_EQ(cli::ler_argumentos({"Kit", "--lado-maior=original"}).lado_maior, 0);
  EXPECT_EQ(cli::ler_argumentos({"Kit", "-f", "webp"}).formato, engine::FormatoSaida::webp);
}

TEST(TextoAjuda, NomeiaAsOpcoesEOsCodigos) {
  const std::string t = cli::texto_ajuda();
  for (const char* parte : {"--arquivo", "--saida", "--formato", "--qualidade",
                            "--pular-existentes", "--agrupar-por-arte", "--parte", "--listar",
                            "--versao", "130 cancelado", "--lado-maior", "webp"}) {
    EXPECT_NE(t.find(parte), std::string::npos) << parte;
  }
  EXPECT_EQ(t.back(), '\n');
}

}  // namespace
