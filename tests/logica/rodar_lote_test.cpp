// The shared run: its checks and preflight on small real folders, its events with a stand-in batch,
// and the ending it words for both the window and the batch command.
#include "logica/rodar_lote.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <variant>

#include "logica/eventos_texto.h"
#include "tests/engine/fixtures.h"

namespace {

using engine::EventoLote;
using engine::TipoEvento;
using logica::Desfecho;

// An event as a short text, so a whole run compares in one line.
std::string descrever(const logica::EventoRodada& ev) {
  if (const auto* r = std::get_if<logica::Recusada>(&ev)) return "recusada:" + r->motivo;
  if (const auto* n = std::get_if<logica::NadaPraGerar>(&ev))
    return "nada:" + std::to_string(n->relatorio.total);
  if (const auto* p = std::get_if<logica::Previa>(&ev)) return "previa:" + p->parte;
  if (const auto* pr = std::get_if<logica::PastaRecusada>(&ev)) return "pasta:" + pr->motivo;
  if (const auto* i = std::get_if<logica::Inicio>(&ev)) return i->teste ? "inicio:teste" : "inicio";
  if (const auto* l = std::get_if<EventoLote>(&ev)) return "lote:" + l->arquivo;
  if (const auto* f = std::get_if<logica::FalhaDoLote>(&ev)) return "falha:" + f->motivo;
  const auto& fim = std::get<logica::FimDoLote>(ev);
  return std::string(fim.parado ? "parado:" : "fim:") + std::to_string(fim.contagem.gravadas);
}

// A sink that records every event and answers the preflight with `sim`.
struct Gravador {
  std::vector<std::string> eventos;
  bool sim = true;
  bool parar = false;
  logica::DestinoRodada destino() {
    logica::DestinoRodada d;
    d.evento = [this](const logica::EventoRodada& ev) { eventos.push_back(descrever(ev)); };
    d.confirmar = [this](const logica::Previa&) { return sim; };
    d.cancelado = [this] { return parar; };
    return d;
  }
};

// A batch of one written image.
engine::ContagemLote uma(const engine::Plano&, const std::string&, const engine::OpcoesLote& op) {
  op.evento(EventoLote{TipoEvento::gravada, "a 1.jpg", {}});
  engine::ContagemLote c;
  c.gravadas = 1;
  return c;
}

class RodarLote : public ::testing::Test {
 protected:
  void SetUp() override {
    e.mockups = {teste::salvar_cor(pasta / "m.jpg", 20, 20, {200, 200, 200, 255})};
    teste::salvar_cor(pasta / "artes/a.png", 8, 8, {0, 0, 200, 255});
    e.slots = {teste::nova_area(engine::TipoArea::arte, pasta / "artes", 0.2, 0.2, 0.8, 0.8)};
    e.saida = pasta / "saida";
  }
  teste::PastaTemp pasta;
  logica::EntradasRodada e;
  Gravador g;
};

TEST_F(RodarLote, ChecagensAntesDoLote) {
  // Nothing to check against: the lists' own reason, and nothing else happens.
  logica::EntradasRodada vazia;
  EXPECT_EQ(logica::preparar_rodada(vazia, logica::planejar_rodada(vazia), g.destino()),
            Desfecho::recusada);
  EXPECT_EQ(g.eventos, std::vector<std::string>{"recusada:Selecione mockups (Pasta ou Arquivos)."});

  g.eventos.clear();
  logica::EntradasRodada sem_foto = e;
  sem_foto.mockups = {pasta / "sumiu.jpg"};
  EXPECT_EQ(logica::preparar_rodada(sem_foto, logica::planejar_rodada(sem_foto), g.destino()),
            Desfecho::nada_pra_gerar);
  EXPECT_EQ(g.eventos, std::vector<std::string>{"nada:0"});

  // The summary is asked about; "no" starts nothing, "yes" lets the run start.
  g.eventos.clear();
  g.sim = false;
  EXPECT_EQ(logica::preparar_rodada(e, logica::planejar_rodada(e), g.destino()),
            Desfecho::desistiu);
  g.sim = true;
  EXPECT_EQ(logica::preparar_rodada(e, logica::planejar_rodada(e), g.destino()), std::nullopt);
  EXPECT_EQ(g.eventos, (std::vector<std::string>{"previa:", "previa:"}));

  // A share of a split batch says which.
  g.eventos.clear();
  e.parte = {2, 3};
  EXPECT_EQ(logica::preparar_rodada(e, logica::planejar_rodada(e), g.destino()), std::nullopt);
  ASSERT_EQ(g.eventos.size(), 1u);
  EXPECT_EQ(g.eventos[0].rfind("previa:Parte 2 de 3 do lote", 0), 0u) << g.eventos[0];
}

TEST_F(RodarLote, LoteEFim) {
  auto r = logica::executar_rodada(e, logica::planejar_rodada(e), g.destino(), uma);
  EXPECT_EQ(r.desfecho, Desfecho::terminou);
  EXPECT_FALSE(r.parado);
  EXPECT_EQ(r.contagem.gravadas, 1);
  EXPECT_EQ(g.eventos, (std::vector<std::string>{"inicio", "lote:a 1.jpg", "fim:1"}));

  g.eventos.clear();
  r = logica::executar_rodada(
      e, logica::planejar_rodada(e), g.destino(),
      [](const auto&, const auto&, const engine::OpcoesLote&) -> engine::ContagemLote {
        throw std::runtime_error("Pasta de artes sem imagens: /a");
      });
  EXPECT_EQ(r.desfecho, Desfecho::falhou);
  EXPECT_EQ(g.eventos,
            (std::vector<std::string>{"inicio", "falha:Pasta de artes sem imagens: /a"}));
}

TEST_F(RodarLote, ComandoInteiro) {
  // Cancelled while the summary was shown: stopped before the batch, which never runs.
  g.parar = true;
  auto r = logica::rodar_lote(e, g.destino(), uma);
  EXPECT_EQ(r.desfecho, Desfecho::parada_antes);
  EXPECT_EQ(g.eventos, (std::vector<std::string>{"previa:", "parado:0"}));

  // An output folder under a file: refused before the batch.
  g.parar = false;
  g.eventos.clear();
  teste::escrever_texto(pasta / "arquivo", "x");
  e.saida = pasta / "arquivo/saida";
  r = logica::rodar_lote(e, g.destino(), uma);
  EXPECT_EQ(r.desfecho, Desfecho::pasta_recusada);
  ASSERT_EQ(g.eventos.size(), 2u);
  EXPECT_EQ(g.eventos[1].rfind("pasta:Nao deu pra criar a pasta de saida", 0), 0u) << g.eventos[1];

  g.eventos.clear();
  e.saida = pasta / "saida";
  r = logica::rodar_lote(e, g.destino(), uma);
  EXPECT_EQ(r.desfecho, Desfecho::terminou);
  EXPECT_EQ(g.eventos, (std::vector<std::string>{"previa:", "inicio", "lote:a 1.jpg", "fim:1"}));

  // A format the model holds but no batch writes fails the run, as the batch has always said it,
  // after the output folder was made; no plan can be named with it, so nothing is asked and the
  // batch never runs.
  g.eventos.clear();
  e.formato = models::Formato::de_texto("bmp");
  e.saida = pasta / "bmp";
  r = logica::rodar_lote(e, g.destino(), uma);
  EXPECT_EQ(r.desfecho, Desfecho::falhou);
  EXPECT_EQ(g.eventos,
            (std::vector<std::string>{"inicio", "falha:formato de saida nao suportado: bmp"}));
  EXPECT_TRUE(std::filesystem::is_directory(pasta / "bmp"));
}

// A one-image test is checked as a full run is, and asked nothing.
TEST_F(RodarLote, TesteNaoPergunta) {
  e.teste = true;
  g.sim = false;
  EXPECT_EQ(logica::preparar_rodada(e, logica::planejar_rodada(e), g.destino()), std::nullopt);
  EXPECT_TRUE(g.eventos.empty());
  logica::EntradasRodada vazia;
  vazia.teste = true;
  EXPECT_EQ(logica::preparar_rodada(vazia, logica::planejar_rodada(vazia), g.destino()),
            Desfecho::recusada);
}

TEST(EntradasDoModelo, OModeloComoEsta) {
  models::Snapshot s;
  s.mockups = {"/m.jpg"};
  s.saida = "/s";
  s.formato = models::Formato::de_texto("png");
  s.qualidade = 70;
  s.nomeacao = engine::Nomeacao::mockup;
  const auto e = logica::entradas_do_modelo(s);
  EXPECT_EQ(e.mockups, s.mockups);
  EXPECT_EQ(e.saida, "/s");
  EXPECT_EQ(e.formato.tipo, engine::FormatoSaida::png);
  EXPECT_EQ(e.qualidade, 70);
  EXPECT_EQ(e.nomeacao, engine::Nomeacao::mockup);
  EXPECT_FALSE(e.pular_existentes || e.agrupar_arte || e.teste);
}

TEST(LinhasDoFim, ResumoAntesDaUltimaLinha) {
  engine::ContagemLote c;
  c.gravadas = 2;
  c.falhas = 1;
  EXPECT_EQ(
      logica::linhas_do_fim(false, c, "/s"),
      "Resumo: 2 gravada(s), 0 pulada(s) por ja existir, 1 com falha\n\nTerminou com falhas: 2 "
      "gravada(s), 1 com falha, em '/s'\n");
  EXPECT_EQ(logica::linhas_do_fim(true, {}, "/s"),
            "Resumo: 0 gravada(s), 0 pulada(s) por ja existir, 0 com falha\n\nParado. 0 gerado(s) "
            "em '/s'\n");
  EXPECT_EQ(logica::texto_falha_do_lote("a\nb"), "\n!!! ERRO !!!\na\\nb\n");
}

}  // namespace
