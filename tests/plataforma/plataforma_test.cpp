// The platform layer on every system: device names, replacing a file, temporaries and their
// clean-up, the machine's figures, and the stop request.
#include "plataforma/plataforma.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "plataforma/arquivos.h"
#include "plataforma/interrupcao.h"

namespace fs = std::filesystem;
using plataforma::caminho_fs;

namespace {

// A fresh folder with a non-ASCII name, removed with its contents.
class Pasta : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device r;
    raiz_ = fs::temp_directory_path() /
            caminho_fs("marvessa-plataforma-ção-漢-😀-" + std::to_string(r()) + std::to_string(r()));
    fs::create_directories(raiz_);
  }
  void TearDown() override {
    std::error_code ignorado;
    fs::remove_all(raiz_, ignorado);
  }
  static void escrever(const fs::path& p, const std::string& texto) {
    std::ofstream(p, std::ios::binary) << texto;
  }
  static std::string ler(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  fs::path raiz_;
};

}  // namespace

TEST(NomeDeDispositivo, SoOsNomesQueOWindowsReserva) {
  const struct {
    const char* entrada;
    const char* saida;
  } casos[] = {
      {"CON", "CON_"},
      {"prn.jpg", "prn_.jpg"},
      {"Aux.tar.gz", "Aux_.tar.gz"},
      {"nul", "nul_"},
      {"COM9.png", "COM9_.png"},
      {"lpt1", "lpt1_"},
      {"con .png", "con_ .png"},
      {"COM10", "COM10"},
      {"CONSOLE.png", "CONSOLE.png"},
      {"a.con", "a.con"},
      {"", ""},
      {"ção.jpg", "ção.jpg"},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(plataforma::sem_nome_de_dispositivo(c.entrada), c.saida) << c.entrada;
  }
}

TEST_F(Pasta, SubstituirTrocaUmArquivoQueJaExiste) {
  const fs::path alvo = raiz_ / caminho_fs("saída ç.jpg");
  const fs::path novo = raiz_ / caminho_fs("novo õ.tmp");
  escrever(alvo, "antigo");
  escrever(novo, "novo");
  plataforma::substituir_arquivo(novo, alvo);
  EXPECT_EQ(ler(alvo), "novo");
  EXPECT_FALSE(fs::exists(novo));
  // Again onto the file the first replace left: a re-run into the same folder.
  escrever(novo, "terceiro");
  plataforma::substituir_arquivo(novo, alvo);
  EXPECT_EQ(ler(alvo), "terceiro");
}

TEST_F(Pasta, SubstituirSemOrigemFalha) {
  EXPECT_THROW(plataforma::substituir_arquivo(raiz_ / "nao-existe", raiz_ / "alvo"),
               fs::filesystem_error);
}

TEST_F(Pasta, TemporariosSaoExclusivosENomeiamOProcesso) {
  auto a = plataforma::criar_temporario(raiz_, ".saída-", ".tmp");
  auto b = plataforma::criar_temporario(raiz_, ".saída-", ".tmp");
  ASSERT_NE(a.arquivo, nullptr);
  ASSERT_NE(b.arquivo, nullptr);
  EXPECT_NE(a.caminho, b.caminho);
  EXPECT_GE(std::fputs("x", a.arquivo), 0);
  EXPECT_TRUE(plataforma::gravar_em_disco(a.arquivo));
  std::fclose(a.arquivo);
  std::fclose(b.arquivo);
  const std::string nome = plataforma::texto_utf8(a.caminho.filename());
  EXPECT_TRUE(nome.starts_with(".saída-" + std::to_string(plataforma::id_processo()) + "-"))
      << nome;
  EXPECT_EQ(ler(a.caminho), "x");
}

TEST_F(Pasta, OrfaosDeProcessosMortosSaemOsDosVivosFicam) {
  using namespace std::chrono_literals;
  // An id beyond any system's range names no live process; this process is alive.
  const fs::path morto = raiz_ / caminho_fs(".x-999999999-00ff.tmp");
  const fs::path vivo =
      raiz_ / caminho_fs(".x-" + std::to_string(plataforma::id_processo()) + "-0a.tmp");
  const fs::path alheio = raiz_ / caminho_fs("foto ç.tmp");
  for (const auto& p : {morto, vivo, alheio}) {
    escrever(p, "t");
    fs::last_write_time(p, fs::file_time_type::clock::now() - 2min);
  }
  EXPECT_FALSE(plataforma::processo_vivo(999999999));
  EXPECT_TRUE(plataforma::processo_vivo(plataforma::id_processo()));
  EXPECT_EQ(plataforma::remover_temporarios_orfaos(raiz_, ".x-", ".tmp",
                                                   fs::file_time_type::clock::now()),
            1);
  EXPECT_FALSE(fs::exists(morto));
  EXPECT_TRUE(fs::exists(vivo));
  EXPECT_TRUE(fs::exists(alheio));
}

// The rule a run clears temporaries by: a process of this machine that is gone left its file
// behind the moment the run starts; another machine's id means nothing here, so its file must also
// sit untouched for half a minute.
TEST(TemporarioAbandonado, PeloNomePeloProcessoEPelaHora) {
  using namespace std::chrono_literals;
  const std::string daqui = plataforma::marca_da_maquina();
  const std::string alheia = std::string(daqui[0] == 'f' ? "e" : "f") + daqui.substr(1);
  const std::string proprio = std::to_string(plataforma::id_processo());
  const auto vivo = [](long pid) { return pid == 111; };
  const struct {
    std::string nome;
    std::chrono::seconds antes;  // how long before the run's start it was last written
    bool abandonado;
  } casos[] = {
      {".x-222-" + daqui + "0000000a.tmp", 1s, true},     // killed here just now
      {".x-222-" + daqui + "0000000a.tmp", -1s, false},   // written after the run started
      {".x-111-" + daqui + "0000000a.tmp", 2min, false},  // its process still runs
      {".x-111-" + daqui + "0000000a.tmp", 2h, true},     // the id was reused long since
      {".x-222-" + alheia + "0000000a.tmp", 1s, false},   // another machine may still write it
      {".x-222-" + alheia + "0000000a.tmp", 2min, true},
      {".x-222.tmp", 1s, false},  // an older name without the machine
      {".x-222.tmp", 2min, true},
      {".x-" + proprio + "-" + daqui + "0000000a.tmp", 2h, false},  // this very process
      {".x-222-" + daqui + "0000000A.tmp", 2h, false},              // not our hex
      {"foto.tmp", 2h, false},
      {".x-222-" + daqui + "0000000a.jpg", 2h, false},
  };
  const auto inicio = fs::file_time_type::clock::now();
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome + " " + std::to_string(c.antes.count()));
    EXPECT_EQ(
        plataforma::temporario_abandonado(c.nome, ".x-", ".tmp", inicio - c.antes, inicio, vivo),
        c.abandonado);
  }
}

TEST(Maquina, MemoriaEProcessadores) {
  EXPECT_GT(plataforma::memoria_fisica(), 64ull << 20);
  EXPECT_GE(plataforma::processadores_logicos(), 1);
}

TEST(Interrupcao, TratarNaoLevantaOPedidoSozinho) {
  static std::atomic<bool> pedido{false};
  plataforma::tratar_interrupcao(pedido);
  EXPECT_FALSE(pedido.load());
}

// One file under several paths is one identity; another file, even with equal bytes, is not.
TEST_F(Pasta, IdentidadeDoArquivoComoOSistemaVe) {
  const fs::path foto = raiz_ / caminho_fs("foto ç.jpg");
  escrever(foto, "pixels");
  escrever(raiz_ / "copia.jpg", "pixels");
  fs::create_directories(raiz_ / "sub");
  fs::create_hard_link(foto, raiz_ / "sub" / "link.jpg");
  const auto id = plataforma::identidade_arquivo(foto);
  ASSERT_TRUE(id);
  const struct {
    fs::path caminho;
    bool mesma;
  } casos[] = {
      {foto, true},
      {raiz_ / "sub" / ".." / caminho_fs("foto ç.jpg"), true},
      {raiz_ / "sub" / "link.jpg", true},
      {raiz_ / "copia.jpg", false},
      {raiz_ / "sub", false},
  };
  for (const auto& c : casos) {
    const auto outra = plataforma::identidade_arquivo(c.caminho);
    ASSERT_TRUE(outra) << c.caminho;
    EXPECT_EQ(*outra == *id, c.mesma) << c.caminho;
  }
  EXPECT_FALSE(plataforma::identidade_arquivo(raiz_ / "sumiu.jpg"));
  // A folder has one too: the output folder is compared with the photos' folders.
  EXPECT_EQ(plataforma::identidade_arquivo(raiz_ / "sub" / ".."),
            plataforma::identidade_arquivo(raiz_));
}
