// The message protocol of a run: what a full, a cancelled, a failed and a test run post, in order,
// with a stand-in batch.
#include "logica/rodada.h"

#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <thread>
#include <variant>

#include "tests/engine/fixtures.h"

namespace {

using namespace std::chrono_literals;
using engine::EventoLote;
using engine::TipoEvento;

// A message as text, so a whole run compares in one line.
std::string descrever(const logica::MensagemWorker& m) {
  // Each message kind gets its own prefix. The last line takes whatever matched none of the four
  // checks above as MsgFimTeste; std::get would throw if the variant held anything else.
  if (auto* l = std::get_if<logica::MsgLog>(&m)) return "log:" + l->texto;
  if (auto* p = std::get_if<logica::MsgProgresso>(&m))
    return "prog2:" + std::to_string(p->feito) + "/" + std::to_string(p->total);
  if (auto* f = std::get_if<logica::MsgFim>(&m)) return "fim:" + f->saida.value_or("<nada>");
  if (auto* r = std::get_if<logica::MsgPastaRecusada>(&m)) return "recusada:" + r->motivo;
  return "fim_teste:" + std::get<logica::MsgFimTeste>(m).imagem.value_or("<nada>");
}

// Runs `_worker` on the runner's thread and collects every message up to the final one.
std::vector<std::string> rodar(logica::Gerador& g, const logica::EntradasRodada& e,
                               logica::FuncaoLote lote) {
  // The task copies e and lote, since it runs on the runner's thread after this call returns. It
  // plans the run itself, as the window does, before handing it to _worker.
  EXPECT_TRUE(
      g.iniciar([&g, e, lote] { logica::_worker(e, logica::planejar_rodada(e), g, lote); }));
  std::vector<std::string> msgs;
  // Polls up to 4000 times, 5 ms apart, about 20 seconds, before reporting that the run never
  // ended.
  for (int i = 0; i < 4000; ++i) {
    while (auto m = g.fila().tirar()) {
      msgs.push_back(descrever(*m));
      // Log and progress messages come in the middle of a run. Any other kind ends it: the test
      // then waits for the runner and checks the queue is empty, so no message may follow the
      // final one.
      if (!std::holds_alternative<logica::MsgLog>(*m) &&
          !std::holds_alternative<logica::MsgProgresso>(*m)) {
        g.aguardar();
        EXPECT_FALSE(g.fila().tirar().has_value()) << "mensagem depois da final";
        return msgs;
      }
    }
    std::this_thread::sleep_for(5ms);
  }
  ADD_FAILURE() << "a execucao nao terminou";
  return msgs;
}

// What a batch of `n` written images returns.
engine::ContagemLote gravadas(int n) {
  // Only the written count is set; skipped and failed counts keep their defaults.
  engine::ContagemLote c;
  c.gravadas = n;
  return c;
}

// A batch of two images that reports like the real one.
engine::ContagemLote dois(const engine::Plano&, const std::string&, const engine::OpcoesLote& op) {
  // For each image the batch posts a written event, then a progress event of i out of 2. The run
  // turns these into an "ok ->" log line and a prog2 message, in that order.
  for (int i = 1; i <= 2; ++i) {
    op.evento(EventoLote{TipoEvento::gravada, "a " + std::to_string(i) + ".jpg", {}});
    op.evento(EventoLote{TipoEvento::progresso, {}, {}, i, 2});
  }
  return gravadas(2);
}

// A full run posts "Gerando...", then each batch event in turn. It then posts the summary and the
// closing line together in one log message, and ends with fim carrying the output folder.
TEST(Rodada, Completa) {
  logica::Gerador g;
  logica::EntradasRodada e;
  teste::PastaTemp pasta;
  e.saida = pasta / "s";
  EXPECT_EQ(rodar(g, e, dois),
            (std::vector<std::string>{
                "log:Gerando...\n", "log:  ok -> a 1.jpg\n", "prog2:1/2", "log:  ok -> a 2.jpg\n",
                "prog2:2/2",
                "log:Resumo: 2 gravada(s), 0 pulada(s) por ja existir, 0 com falha\n"
                "\nPronto! 2 em '" +
                    e.saida + "'\n",
                "fim:" + e.saida}));
}

TEST(Rodada, FalhasVemAntesDaUltimaLinha) {
  logica::Gerador g;
  logica::EntradasRodada e;
  teste::PastaTemp pasta;
  e.saida = pasta / "s";
  const auto msgs = rodar(g, e, [](const auto&, const auto&, const auto&) {
    // Three images are written, with 1 failure and 2 without a mockup.
    engine::ContagemLote c = gravadas(3);
    c.falhas = 1;
    c.sem_mockup = 2;
    return c;
  });
  ASSERT_GE(msgs.size(), 2u);
  // The failures are added up, 1 + 2 = 3, with the no-mockup share in parentheses. The closing
  // line switches to "Terminou com falhas". It is the second-to-last message, because fim always
  // comes last.
  EXPECT_EQ(msgs[msgs.size() - 2],
            "log:Resumo: 3 gravada(s), 0 pulada(s) por ja existir, 3 com falha (2 sem mockup)\n"
            "\nTerminou com falhas: 3 gravada(s), 3 com falha, em '" +
                e.saida + "'\n");
}

// One art file in the folder gives a plan of a single image. The inputs are checked on both sides:
// the plan holds the mockups, areas, format and naming. The options hold format, quality, naming,
// skip and grouping, and paralelo is set although no input names it.
TEST(Rodada, EntradasChegamAoLote) {
  logica::Gerador g;
  teste::PastaTemp artes;
  teste::escrever_texto(artes / "artes/a.png", "x");
  logica::EntradasRodada e;
  e.mockups = {"/m/a.jpg"};
  e.slots = {teste::nova_area(engine::TipoArea::arte, artes / "artes", 0, 0, 1, 1)};
  teste::PastaTemp pasta;
  e.saida = pasta / "s";
  e.formato = models::Formato::de_texto("png");
  e.qualidade = 70;
  e.nomeacao = engine::Nomeacao::mockup;
  e.pular_existentes = true;
  e.agrupar_arte = true;
  engine::OpcoesLote visto;
  std::size_t a_fazer = 0;
  rodar(g, e,
        [&](const engine::Plano& plano, const std::string& saida, const engine::OpcoesLote& op) {
          EXPECT_EQ(plano.mockups, e.mockups);
          EXPECT_EQ(plano.areas, e.slots);
          EXPECT_EQ(plano.formato, engine::FormatoSaida::png);
          // Naming by mockup builds the file name from mockup a.jpg and art a.png, with the png
          // extension.
          EXPECT_EQ(plano.nome(0).arquivo, "a_a.png");
          EXPECT_EQ(saida, e.saida);
          a_fazer = plano.a_fazer.size();
          visto = op;
          return gravadas(0);
        });
  EXPECT_EQ(visto.fmt, engine::FormatoSaida::png);
  EXPECT_EQ(visto.qual, 70);
  EXPECT_EQ(visto.nomeacao, engine::Nomeacao::mockup);
  EXPECT_TRUE(visto.pular_existentes);
  EXPECT_TRUE(visto.agrupar_por_arte);
  // A full run hands the batch the whole plan; only a test run narrows it.
  EXPECT_EQ(a_fazer, 1u);  // the whole plan
  EXPECT_TRUE(visto.paralelo);
}

TEST(Rodada, Cancelada) {
  logica::Gerador g;
  logica::EntradasRodada e;
  teste::PastaTemp pasta;
  e.saida = pasta / "s";
  // The user thread waits on this flag, so the pause and the cancel come only after the batch has
  // posted its first events.
  std::atomic<bool> dentro{false};
  // The user pauses, then cancels, as the window does it.
  std::thread usuario([&] {
    while (!dentro.load()) std::this_thread::sleep_for(1ms);
    // Pause, cancel and unpause come in the window's order. The batch's cancel check must still
    // turn true after the pause is lifted.
    g.pausar(true);
    g.cancelar();
    g.pausar(false);
  });
  const auto msgs = rodar(g, e, [&](const auto&, const auto&, const engine::OpcoesLote& op) {
    op.evento(EventoLote{TipoEvento::gravada, "a 1.jpg", {}});
    op.evento(EventoLote{TipoEvento::progresso, {}, {}, 1, 3});
    dentro.store(true);
    while (!op.cancelar()) std::this_thread::sleep_for(1ms);
    op.evento(EventoLote{TipoEvento::cancelado, {}, {}});
    return gravadas(1);
  });
  // The user thread is joined before the checks, so it cannot outlive the Gerador it uses.
  usuario.join();
  // A cancel adds its own log line before the summary. The closing line then reads "Parado" with
  // the number written so far, and fim still carries the output folder.
  EXPECT_EQ(msgs, (std::vector<std::string>{
                      "log:Gerando...\n", "log:  ok -> a 1.jpg\n", "prog2:1/3",
                      "log:\n** Cancelado pelo usuario **\n",
                      "log:Resumo: 1 gravada(s), 0 pulada(s) por ja existir, 0 com falha\n"
                      "\nParado. 1 gerado(s) em '" +
                          e.saida + "'\n",
                      "fim:" + e.saida}));
}

TEST(Rodada, FalhaDaExecucaoInteira) {
  // The same throw is checked in a full run and in a one-image test. Only the opening log line
  // differs between the two.
  for (bool teste : {false, true}) {
    logica::Gerador g;
    logica::EntradasRodada e;
    teste::PastaTemp pasta;
    e.saida = pasta / "s";
    e.teste = teste;
    const auto msgs = rodar(
        g, e, [](const auto&, const auto&, const engine::OpcoesLote& op) -> engine::ContagemLote {
          // Progress posted before the throw still reaches the queue, ahead of the error.
          op.evento(EventoLote{TipoEvento::progresso, {}, {}, 1, 1});
          throw std::runtime_error("Pasta de artes sem imagens: /a");
        });
    // The exception's text goes into the error log line, and fim then carries no folder.
    EXPECT_EQ(msgs, (std::vector<std::string>{
                        teste ? "log:Gerando 1 teste...\n" : "log:Gerando...\n", "prog2:1/1",
                        "log:\n!!! ERRO !!!\nPasta de artes sem imagens: /a\n", "fim:<nada>"}));
  }
}

// An output folder that cannot take a file is refused before the batch, for a full run and a test
// alike, as the batch command refuses it: one final message with the reason, no batch started.
TEST(Rodada, PastaRecusadaAntesDoLote) {
  teste::PastaTemp pasta;
  // A plain file named "arquivo" makes "arquivo/saida" impossible to create as a folder.
  teste::escrever_texto(pasta / "arquivo", "x");
  for (bool um : {false, true}) {
    logica::Gerador g;
    logica::EntradasRodada e;
    e.saida = pasta / "arquivo/saida";
    e.teste = um;
    bool rodou = false;
    const auto msgs = rodar(g, e, [&](const auto&, const auto&, const auto&) {
      rodou = true;
      return gravadas(1);
    });
    // The refusal comes before the batch, so the batch function must never run.
    EXPECT_FALSE(rodou);
    ASSERT_EQ(msgs.size(), 1u);
    // rfind at position 0 checks only the prefix; the system's reason after ": " is not pinned.
    EXPECT_EQ(msgs[0].rfind("recusada:Nao deu pra criar a pasta de saida '" + e.saida + "': ", 0),
              0u)
        << msgs[0];
  }
}

TEST(Rodada, TesteMostraAImagemMaisNovaDaPasta) {
  teste::PastaTemp pasta;
  teste::escrever_texto(pasta / "sub/velha.png", "x");
  teste::escrever_texto(pasta / "nova.jpg", "x");
  teste::escrever_texto(pasta / "notas.txt", "x");
  // Moving velha.png one hour back makes nova.jpg the newest image, whatever order the files were
  // written in.
  std::filesystem::last_write_time(
      pasta / "sub/velha.png",
      std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
  logica::EntradasRodada e;
  e.saida = pasta.caminho().string();
  e.teste = true;
  // Two photos: the test's plan holds the first one's first image only.
  teste::PastaTemp fotos;
  teste::escrever_texto(fotos / "m1.jpg", "x");
  teste::escrever_texto(fotos / "m2.jpg", "x");
  // With two mockups, a test run still plans only the first mockup's first image, so a_fazer must
  // be 1.
  e.mockups = {fotos / "m1.jpg", fotos / "m2.jpg"};
  std::size_t a_fazer = 0;
  logica::Gerador g;
  auto msgs =
      rodar(g, e, [&](const engine::Plano& plano, const auto&, const engine::OpcoesLote& op) {
        a_fazer = plano.a_fazer.size();
        op.evento(EventoLote{TipoEvento::gravada, "nova.jpg", {}});
        op.evento(EventoLote{TipoEvento::progresso, {}, {}, 1, 4});
        return gravadas(1);
      });
  EXPECT_EQ(a_fazer, 1u);
  // The batch's own progress total (4) passes through unchanged. The test ends with fim_teste
  // naming the newest image in the folder; notas.txt is not an image and is passed over.
  EXPECT_EQ(msgs,
            (std::vector<std::string>{"log:Gerando 1 teste...\n", "log:  ok -> nova.jpg\n",
                                      "prog2:1/4", "log:\nTeste gerado. Abrindo pra conferir...\n",
                                      "fim_teste:" + (pasta / "nova.jpg")}));

  // Nothing in the folder: the test ends without an image.
  e.saida = (pasta / "vazia");
  // The same Gerador starts a second run once the first has been waited for. The empty folder
  // yields no image.
  msgs = rodar(g, e, [](const auto&, const auto&, const auto&) { return gravadas(1); });
  EXPECT_EQ(msgs.back(), "fim_teste:<nada>");
}

TEST(Rodada, AvisoDoFimNuncaChamaFalhaDeSucesso) {
  using Tipo = logica::AvisoFim::Tipo;
  // Builds a count and, when anything failed, fills primeira_falha with one no-permission failure
  // on "a 1.jpg", whose reason the notices quote.
  auto contagem = [](int gravadas, int puladas, int falhas, int sem_mockup) {
    engine::ContagemLote c;
    c.gravadas = gravadas;
    c.puladas = puladas;
    c.falhas = falhas;
    c.sem_mockup = sem_mockup;
    if (falhas + sem_mockup > 0) {
      plataforma::Falha f{plataforma::TipoFalha::arquivo_inacessivel};
      f.sistema.motivo = plataforma::MotivoSistema::sem_permissao;
      c.primeira_falha = engine::FalhaDeArquivo{"a 1.jpg", f};
    }
    return c;
  };
  const struct {
    engine::ContagemLote c;
    std::string erro;
    Tipo tipo;
    bool abrir;
    std::string texto;
  } casos[] = {
      {contagem(48, 0, 0, 0), "", Tipo::pronto, true, "Mockups gerados! Abrir a pasta?"},
      {contagem(0, 48, 0, 0), "", Tipo::pronto, true, "Mockups gerados! Abrir a pasta?"},
      {contagem(40, 0, 6, 2), "", Tipo::aviso, true,
       "40 imagem(ns) gravada(s), 8 com falha.\nPrimeira falha: a 1.jpg: sem permissao\n\nAbrir "
       "a pasta?"},
      {contagem(0, 0, 48, 0), "", Tipo::erro, false,
       "Nenhuma imagem foi gravada: 48 com falha.\nPrimeira falha: a 1.jpg: sem permissao"},
      {contagem(0, 3, 1, 0), "", Tipo::erro, false,
       "Nenhuma imagem foi gravada: 1 com falha, 3 pulada(s) por ja existir.\nPrimeira falha: a "
       "1.jpg: sem permissao"},
      {contagem(0, 0, 0, 0), "Nao deu pra gravar na pasta de saida '/s': sem permissao", Tipo::erro,
       false,
       "O lote parou com erro:\nNao deu pra gravar na pasta de saida '/s': sem permissao\n\n"
       "Nenhuma imagem foi gravada."},
  };
  // Only a run with no failure and no error is "pronto", even when everything was skipped. Writes
  // mixed with failures give "aviso" and still offer the folder. Nothing written gives "erro" with
  // no offer, and adds skipped files when there are any. A batch error text leads its notice. The
  // failure count adds falhas and sem_mockup: 6 + 2 = 8.
  for (const auto& c : casos) {
    const auto a = logica::aviso_do_fim(c.c, c.erro);
    EXPECT_EQ(a.tipo, c.tipo) << c.texto;
    EXPECT_EQ(a.abrir_pasta, c.abrir) << c.texto;
    EXPECT_EQ(a.texto, c.texto);
  }
}

}  // namespace
