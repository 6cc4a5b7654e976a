// Pause, resume and cancel on both paths, driven from another thread, and the in-flight cap.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <mutex>
#include <thread>

#include "engine/lote/lote.h"
#include "tests/engine/fixtures.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A batch on its own thread with flags the test flips, as the window does.
class Controle : public ::testing::Test {
 protected:
  void SetUp() override {
    // As fine as the batch's quality: the outputs are written from the photos' blocks.
    const auto cinza = teste::cor_lisa(64, 64, {128, 128, 128, 255});
    mockups = {teste::salvar_jpeg(cinza, pasta / "m/m1.jpg"),
               teste::salvar_jpeg(cinza, pasta / "m/m2.jpg")};
    for (int i = 0; i < N; ++i) {
      teste::salvar_cor(pasta / ("artes/a" + std::to_string(100 + i) + ".png"), 16, 16,
                        {0, 0, 255, 255});
    }
    area = teste::nova_area(engine::TipoArea::arte, pasta / "artes", 0.1, 0.1, 0.9, 0.9);
  }

  // Starts the batch; `ao_contar` runs on the generation thread after each counted image.
  void iniciar(bool paralelo, std::function<void(int feito)> ao_contar = {}) {
    op.paralelo = paralelo;
    op.cancelar = [this] { return cancelar.load(); };
    op.pausar = [this] { return pausar.load(); };
    op.evento = [this, ao_contar](const engine::EventoLote& e) {
      if (e.tipo == engine::TipoEvento::progresso) {
        if (ao_contar) ao_contar(e.feito);
        return;
      }
      std::lock_guard t(mutex);
      eventos.push_back(e.tipo);
    };
    resultado = std::async(std::launch::async, [this] {
      geracao = std::this_thread::get_id();
      return engine::gerar_lote(mockups, {area}, (pasta.caminho() / "saida").string(), op)
          .contadas();
    });
  }

  int arquivos() const {
    int n = 0;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(pasta.caminho() / "saida", ec)) {
      n += e.path().extension() == ".jpg";
    }
    return n;
  }

  // Waits until the number of files stops changing.
  int arquivos_quando_parar() const {
    int antes = -1;
    int agora = arquivos();
    while (agora != antes) {
      std::this_thread::sleep_for(400ms);
      antes = agora;
      agora = arquivos();
    }
    return agora;
  }

  int quantos(engine::TipoEvento tipo) {
    std::lock_guard t(mutex);
    return static_cast<int>(std::count(eventos.begin(), eventos.end(), tipo));
  }

  static constexpr int N = 24;
  teste::PastaTemp pasta;
  std::vector<std::string> mockups;
  engine::Area area;
  engine::OpcoesLote op;
  std::atomic<bool> cancelar{false};
  std::atomic<bool> pausar{false};
  std::mutex mutex;
  std::vector<engine::TipoEvento> eventos;  // all but progress
  std::future<int> resultado;
  std::thread::id geracao;  // the generation thread; any other caller of the queries is a job
};

TEST_F(Controle, SequencialCanceladoAntesDaPrimeira) {
  cancelar = true;
  iniciar(false);
  EXPECT_EQ(resultado.get(), 0);
  EXPECT_EQ(eventos, std::vector<engine::TipoEvento>{engine::TipoEvento::cancelado});
  EXPECT_EQ(arquivos(), 0);
}

TEST_F(Controle, SequencialPausaRetomaECancela) {
  iniciar(false, [this](int feito) {
    if (feito == 1) pausar = true;
    if (feito == 5) cancelar = true;
  });
  std::this_thread::sleep_for(300ms);
  EXPECT_EQ(arquivos_quando_parar(), 1);  // nothing is made while paused
  pausar = false;
  EXPECT_EQ(resultado.get(), 5);
  EXPECT_EQ(arquivos(), 5);
  EXPECT_EQ(quantos(engine::TipoEvento::cancelado), 1);
}

TEST_F(Controle, SequencialCanceladoDuranteAPausa) {
  iniciar(false, [this](int feito) {
    if (feito == 1) pausar = true;
  });
  std::this_thread::sleep_for(300ms);
  EXPECT_EQ(arquivos_quando_parar(), 1);
  cancelar = true;  // seen within the pause wait; the pause flag stays set
  EXPECT_EQ(resultado.get(), 1);
  EXPECT_EQ(quantos(engine::TipoEvento::cancelado), 1);
  EXPECT_EQ(arquivos(), 1);
}

TEST_F(Controle, ParaleloNuncaPassaDoTetoNemMisturaMockups) {
  // Every job asks the cancel query as it starts. Jobs started minus jobs counted is a lower bound
  // of the jobs in flight, which may never pass min(N, workers + 2): with N below the cap this
  // also shows that a mockup's jobs wait until the previous mockup's have all been counted.
  const int teto = engine::numero_de_workers() + 2;
  for (int n : {3, N}) {
    SCOPED_TRACE(n);
    fs::remove_all(pasta.caminho() / "saida");
    const std::string pasta_n = "artes" + std::to_string(n);
    area.caminho = pasta / pasta_n;
    for (int i = 0; i < n; ++i) {
      teste::salvar_cor(pasta / (pasta_n + "/b" + std::to_string(10 + i) + ".png"), 16, 16,
                        {0, 255, 0, 255});
    }
    std::mutex m;
    int iniciados = 0;
    int contados = 0;
    int maior = 0;
    op.paralelo = true;
    op.pausar = {};
    // The thread that reads a photo's JPEG coefficients asks the cancel query too; without it every
    // other thread asking is a job.
    op.copiar_blocos_jpeg = false;
    op.cancelar = [&] {
      if (std::this_thread::get_id() != geracao) {
        std::lock_guard t(m);
        maior = std::max(maior, ++iniciados - contados);
      }
      return false;
    };
    op.evento = [&](const engine::EventoLote& e) {
      if (e.tipo != engine::TipoEvento::progresso) return;
      std::lock_guard t(m);
      ++contados;
    };
    resultado = std::async(std::launch::async, [&] {
      geracao = std::this_thread::get_id();
      return engine::gerar_lote(mockups, {area}, (pasta.caminho() / "saida").string(), op)
          .contadas();
    });
    EXPECT_EQ(resultado.get(), 2 * n);
    EXPECT_EQ(iniciados, 2 * n);
    EXPECT_GE(maior, 1);
    EXPECT_LE(maior, std::min(n, teto));
  }
}

TEST_F(Controle, ParaleloRespeitaOTetoEmVooDuranteAPausa) {
  const int teto = engine::numero_de_workers() + 2;
  iniciar(true, [this](int feito) {
    if (feito == 1) pausar = true;
  });
  std::this_thread::sleep_for(300ms);
  const int no_disco = arquivos_quando_parar();
  std::this_thread::sleep_for(300ms);  // a counted job's event comes a moment after its file
  const int contados = quantos(engine::TipoEvento::gravada);
  // The jobs in flight when the pause took hold finish and are counted while paused, so the counter
  // says what is on disk; no job was submitted after the pause, so that is the first round only.
  EXPECT_EQ(no_disco, std::min(teto, N));
  EXPECT_EQ(contados, no_disco);
  pausar = false;
  EXPECT_EQ(resultado.get(), 2 * N);
  EXPECT_EQ(arquivos(), 2 * N);
  EXPECT_EQ(quantos(engine::TipoEvento::gravada), 2 * N);
}

TEST_F(Controle, ParaleloCanceladoNoMeioDoMockup) {
  const int teto = engine::numero_de_workers() + 2;
  iniciar(true, [this](int feito) {
    if (feito == 5) cancelar = true;
  });
  const int feito = resultado.get();
  EXPECT_GE(feito, 5);
  EXPECT_LT(feito, N);
  EXPECT_EQ(quantos(engine::TipoEvento::cancelado), 1);
  // Queued jobs see the cancel and write nothing; only those already running finish.
  EXPECT_LE(arquivos_quando_parar(), feito + teto);
}

TEST_F(Controle, ParaleloCanceladoNaPausaEntreMockups) {
  iniciar(true, [this](int feito) {
    if (feito == N) pausar = true;  // the first mockup is done: the pause holds before the next
  });
  std::this_thread::sleep_for(500ms);
  EXPECT_EQ(arquivos_quando_parar(), N);
  cancelar = true;
  EXPECT_EQ(resultado.get(), N);
  EXPECT_EQ(quantos(engine::TipoEvento::cancelado), 1);  // a stopped run says so once
}

}  // namespace
