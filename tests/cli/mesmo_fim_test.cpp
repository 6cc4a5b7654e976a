// The batch command and the window end a run with the same lines: both adapters of the shared run
// (the command's entry and the window's run body) on one small model file, their logs compared.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "cli/argumentos.h"
#include "cli/execucao.h"
#include "engine/area.h"
#include "logica/gerador.h"
#include "logica/rodada.h"
#include "logica/rodar_lote.h"
#include "store/catalogo.h"
#include "store/snapshot.h"
#include "tests/engine/fixtures.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The window's log of a run of `e`: every log message its run body posts, up to the final one.
std::string log_da_janela(const logica::EntradasRodada& e) {
  logica::Gerador g;
  EXPECT_TRUE(g.iniciar([&g, e] { logica::_worker(e, logica::planejar_rodada(e), g); }));
  std::string log;
  for (int i = 0; i < 6000; ++i) {
    while (auto m = g.fila().tirar()) {
      if (const auto* l = std::get_if<logica::MsgLog>(&*m)) {
        log += l->texto;
      } else if (!std::holds_alternative<logica::MsgProgresso>(*m)) {
        g.aguardar();
        return log;
      }
    }
    std::this_thread::sleep_for(5ms);
  }
  ADD_FAILURE() << "a execucao da janela nao terminou";
  return log;
}

// The run's lines from "Gerando..." on: the ending (from its summary on) as it is, and the batch's
// lines before it in sorted order, since the pool writes images in whatever order they finish.
struct Linhas {
  std::vector<std::string> lote;
  std::string fim;
  bool operator==(const Linhas&) const = default;
};

Linhas linhas_da_rodada(const std::string& log) {
  Linhas l;
  const auto inicio = log.find("Gerando...\n");
  const auto fim = log.rfind("Resumo: ");
  if (inicio == std::string::npos || fim == std::string::npos || fim < inicio) {
    ADD_FAILURE() << "sem inicio ou sem resumo:\n" << log;
    return l;
  }
  std::istringstream corpo(log.substr(inicio, fim - inicio));
  for (std::string linha; std::getline(corpo, linha);) l.lote.push_back(linha);
  std::sort(l.lote.begin(), l.lote.end());
  l.fim = log.substr(fim);
  return l;
}

TEST(MesmoFim, ComandoEJanelaTerminamIgual) {
  teste::PastaTemp pasta;
  models::Snapshot s;
  s.mockups = {teste::salvar_cor(pasta / "fotos/camiseta.jpg", 40, 30, {200, 200, 200, 255})};
  teste::salvar_cor(pasta / "artes/Leao.png", 12, 12, {0, 0, 200, 255});
  teste::salvar_cor(pasta / "artes/Sol.png", 12, 12, {200, 0, 0, 255});
  // One artwork that is no image: the run goes on, and its ending counts the failure.
  teste::escrever_texto(pasta / "artes/Quebrada.png", "nao e png");
  s.areas = {teste::nova_area(engine::TipoArea::arte, pasta / "artes", 0.2, 0.2, 0.8, 0.8)};
  s.saida = pasta / "saida";
  s.qualidade = 85;
  const std::string arquivo = pasta / "modelo.json";
  teste::escrever_texto(arquivo, models::ModeloGuardado(s).json().dump());

  // The command, in process, through its entry function.
  std::ostringstream out, err;
  const std::atomic<bool> cancelado{false};
  ASSERT_EQ(cli::executar(cli::ler_argumentos({"--arquivo", arquivo}), out, err, cancelado),
            cli::SAIDA_FALHOU)
      << out.str() << err.str();
  const Linhas comando = linhas_da_rodada(out.str());

  // The window's run body on the same model, read as the window reads a model, into a fresh folder
  // of the same name.
  fs::remove_all(plataforma::caminho_fs(s.saida));
  const models::Snapshot lido = models::ler_modelo_avulso(arquivo).ler(
      [](const std::string& p) { return engine::listar_imagens(p); });
  const Linhas janela = linhas_da_rodada(log_da_janela(logica::entradas_do_modelo(lido)));

  EXPECT_EQ(
      comando.fim,
      "Resumo: 2 gravada(s), 0 pulada(s) por ja existir, 1 com falha\n\nTerminou com falhas: 2 "
      "gravada(s), 1 com falha, em '" +
          s.saida + "'\n");
  EXPECT_EQ(janela.fim, comando.fim);
  EXPECT_EQ(janela.lote, comando.lote);
}

// The window's run body's one final message, when it is a refused output folder; "" otherwise.
std::string recusa_da_janela(const logica::EntradasRodada& e) {
  logica::Gerador g;
  EXPECT_TRUE(g.iniciar([&g, e] { logica::_worker(e, logica::planejar_rodada(e), g); }));
  for (int i = 0; i < 6000; ++i) {
    while (auto m = g.fila().tirar()) {
      if (const auto* r = std::get_if<logica::MsgPastaRecusada>(&*m)) {
        g.aguardar();
        return r->motivo;
      }
      if (!std::holds_alternative<logica::MsgLog>(*m) &&
          !std::holds_alternative<logica::MsgProgresso>(*m)) {
        g.aguardar();
        return "";
      }
    }
    std::this_thread::sleep_for(5ms);
  }
  ADD_FAILURE() << "a execucao da janela nao terminou";
  return "";
}

// An output folder that cannot take a file is one refusal, with one reason, in both.
TEST(MesmoFim, PastaRecusadaIgualNosDois) {
  teste::PastaTemp pasta;
  models::Snapshot s;
  s.mockups = {teste::salvar_cor(pasta / "fotos/camiseta.jpg", 40, 30, {200, 200, 200, 255})};
  teste::salvar_cor(pasta / "artes/Leao.png", 12, 12, {0, 0, 200, 255});
  s.areas = {teste::nova_area(engine::TipoArea::arte, pasta / "artes", 0.2, 0.2, 0.8, 0.8)};
  teste::escrever_texto(pasta / "arquivo", "nao e pasta");
  s.saida = pasta / "arquivo/saida";
  const std::string arquivo = pasta / "modelo.json";
  teste::escrever_texto(arquivo, models::ModeloGuardado(s).json().dump());

  std::ostringstream out, err;
  const std::atomic<bool> cancelado{false};
  ASSERT_EQ(cli::executar(cli::ler_argumentos({"--arquivo", arquivo}), out, err, cancelado),
            cli::SAIDA_FALHOU);
  EXPECT_EQ(out.str().find("Gerando"), std::string::npos) << out.str();

  const models::Snapshot lido = models::ler_modelo_avulso(arquivo).ler(
      [](const std::string& p) { return engine::listar_imagens(p); });
  const std::string janela = recusa_da_janela(logica::entradas_do_modelo(lido));
  EXPECT_EQ(janela.rfind("Nao deu pra criar a pasta de saida '" + s.saida + "': ", 0), 0u)
      << janela;
  EXPECT_EQ(err.str(), janela + "\n");
}

}  // namespace
