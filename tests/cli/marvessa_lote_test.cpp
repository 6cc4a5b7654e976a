// Runs the built marvessa-lote on small fixtures: a whole batch, its exit statuses, and Ctrl+C.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>
#include <vips/vips8>

#include "engine/lote/lote.h"
#include "plataforma/arquivos.h"
#include "store/config.h"
#include "store/models.h"
#include "store/snapshot.h"
#include "tests/cli/filho.h"
#include "tests/engine/fixtures.h"
#include "tests/store/ambiente_teste.h"

#ifndef _WIN32
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#else
#include <process.h>

#include <csignal>
#endif

namespace fs = std::filesystem;

namespace {

using teste::Filho;

// Fixture for running the built marvessa-lote against tiny generated inputs. Each test gets its
// own temporary root with fake home and data folders, three JPEG mockups, four PNG artworks and an
// empty folder. Every child process is started with env_, so the model library the child reads is
// the one salvar_biblioteca writes.
class MarvessaLote : public ::testing::Test {
 protected:
  // libvips is started once for the whole suite, before any SetUp draws a fixture image with it.
  static void SetUpTestSuite() { ASSERT_EQ(VIPS_INIT("marvessa_lote_test"), 0); }

  void SetUp() override {
    // The pid and the test name keep the root apart from other tests and from other runs of this
    // binary going on at the same time.
    raiz_ = fs::temp_directory_path() /
            ("marvessa_lote_" + std::to_string(getpid()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears whatever an earlier run with the same pid and test name left behind, so no test
    // starts with stale files.
    fs::remove_all(raiz_);
    fs::create_directories(raiz_ / "home");
    fs::create_directories(raiz_ / "appdata");
    // HOME, APPDATA and USERPROFILE all point inside the root, so the child never reads or writes
    // the real user's data, on POSIX or on Windows.
    env_ = {{"HOME", (raiz_ / "home").string()},
            {"APPDATA", (raiz_ / "appdata").string()},
            {"USERPROFILE", (raiz_ / "home").string()}};
    // Three mockups and a folder of four artworks, all a few pixels.
    for (int i = 1; i <= 3; ++i) {
      // The mockups are camiseta1.jpg to camiseta3.jpg, in that order in mockups_.
      const fs::path p = raiz_ / "mockups" / ("camiseta" + std::to_string(i) + ".jpg");
      fs::create_directories(p.parent_path());
      // A black 48x64 RGB image brightened by 40*i gives gray levels 40, 80 and 120, so the three
      // mockups differ. The cast to 8-bit comes before the JPEG save.
      vips::VImage::black(48, 64, vips::VImage::option()->set("bands", 3))
          .linear(1.0, 40.0 * i)
          .cast(VIPS_FORMAT_UCHAR)
          .jpegsave(p.string().c_str());
      // mockups_ keeps the order i = 1, 2, 3, which is the order of the snapshot's mockup list.
      mockups_.push_back(p.string());
    }
    fs::create_directories(raiz_ / "artes");
    // Four 16x16 RGBA artworks, arte0.png to arte3.png, all at value 200. With three mockups this
    // gives the 12 images most tests expect.
    for (int i = 0; i < 4; ++i) {
      vips::VImage::black(16, 16, vips::VImage::option()->set("bands", 4))
          .linear(1.0, 200.0)
          .cast(VIPS_FORMAT_UCHAR)
          .pngsave((raiz_ / "artes" / ("arte" + std::to_string(i) + ".png")).string().c_str());
    }
    // The empty art folder makes models whose area finds no artwork.
    fs::create_directories(raiz_ / "vazia");
  }
  // Removes the whole root, including any output the child wrote.
  void TearDown() override { fs::remove_all(raiz_); }

  // A snapshot of the three mockups with one art area on `pasta`, writing into raiz_/saida.
  nlohmann::ordered_json snapshot(const fs::path& pasta) const {
    // The snapshot is built as a models::Snapshot and turned into JSON by models::montar_snapshot.
    // Tests then edit the JSON directly, for example its mockups, saida or areas keys.
    models::Snapshot s;
    s.mockups = mockups_;
    s.saida = (raiz_ / "saida").string();
    s.qualidade = 85;
    engine::Area frente;
    frente.nome = "Frente";
    frente.caminho = pasta.string();
    // The box is given as fractions, with x0 < x1 and y0 < y1. The bad-area rows break exactly
    // this rule, for example x0 = 0.9 is greater than x1 = 0.8.
    frente.x0 = 0.2, frente.y0 = 0.2, frente.x1 = 0.8, frente.y1 = 0.7;
    s.areas = {frente};
    return models::montar_snapshot(s);
  }

  // Stores models in the library file of the temporary data folder.
  void salvar_biblioteca(const models::Modelos& modelos) const {
    // This is the same data folder the child finds through the APPDATA set in env_.
    const fs::path dados = raiz_ / "appdata" / std::string(config::PASTA_DADOS);
    fs::create_directories(dados);
    models::salvar_biblioteca((dados / "modelos.json").string(), modelos, "");
  }

  // Counts regular files at any depth, so grouped output in subfolders is counted too. The folder
  // must exist, because recursive_directory_iterator throws when it does not.
  int contar_imagens(const fs::path& pasta) const {
    int n = 0;
    for (const auto& e : fs::recursive_directory_iterator(pasta)) n += e.is_regular_file();
    return n;
  }

  // Per-test root; SetUp creates it and TearDown removes it.
  fs::path raiz_;
  // Environment given to every child started by a test; rows can add entries on top of it.
  std::map<std::string, std::string> env_;
  // Full paths of the three fixture mockups.
  std::vector<std::string> mockups_;
};

// A library model with a non-ASCII name, run by name, gives 3 mockups x 4 arts = 12 JPEGs with the
// expected header, log lines and summary.
TEST_F(MarvessaLote, GeraUmModeloDaBibliotecaPeloNome) {
  models::Modelos modelos = models::Modelos::object();
  modelos["Camisetas São Paulo"] = snapshot(raiz_ / "artes");
  salvar_biblioteca(modelos);

  // Filho starts the built command with these arguments and this environment.
  Filho f({"Camisetas São Paulo"}, env_);
  // On a wrong exit status, both outputs are printed to help find the cause.
  ASSERT_EQ(f.terminar(), 0) << f.out() << f.err();
  const std::string saida = (raiz_ / "saida").string();
  // Comparing find(...) with 0 means the output must begin with this exact header, not just
  // contain it somewhere.
  EXPECT_EQ(f.out().find("Vou gerar 12 imagem(ns).\n3 mockup(s) x 4 arte(s) por mockup.\nPasta: " +
                         saida + "\nFormato: JPG (qualidade 85)\n"),
            0u)
      << f.out();
  EXPECT_NE(f.out().find("Gerando...\n"), std::string::npos);
  EXPECT_NE(f.out().find("  ok -> arte3 2.jpg\n"), std::string::npos) << f.out();
  EXPECT_NE(f.out().find("\nPronto! 12 em '" + saida + "'\n"), std::string::npos) << f.out();
  // The progress counter goes to the error output, not the standard output.
  EXPECT_NE(f.err().find("12 / 12"), std::string::npos) << f.err();
  EXPECT_EQ(contar_imagens(saida), 12);
  EXPECT_TRUE(fs::exists(raiz_ / "saida" / "arte0 1.jpg"));

  // The listing shows the model by name.
  Filho l({"--listar"}, env_);
  EXPECT_EQ(l.terminar(), 0);
  // The listing holds only the model name, one per line, with nothing else around it.
  EXPECT_EQ(l.out(), "Camisetas São Paulo\n");
}

// Command-line options override the model file: another output folder, PNG at quality 70, -p and
// -g. The counts show -g puts each art's images in a subfolder named after the art.
TEST_F(MarvessaLote, ArquivoDeModeloComOpcoesDaLinha) {
  const fs::path arq = raiz_ / "modelo.json";
  std::ofstream(arq) << snapshot(raiz_ / "artes").dump(2);
  // One image already there, whole (its two ends are what skipping checks): with skipping on it is
  // counted and left alone.
  const fs::path outra = raiz_ / "outra";
  fs::create_directories(outra / "arte1");
  // A whole image is placed ahead of time where the run will write arte1's second image, so
  // skipping has something to skip.
  const std::string antiga_png =
      teste::salvar(teste::detalhe(8, 8, 4), (outra / "arte1" / "arte1 2.png").string());
  // Its bytes are kept to show later that the skipped file was never rewritten.
  const std::string bytes_antigos = teste::ler_bytes(antiga_png);

  Filho f(
      {"--arquivo", arq.string(), "--saida", outra.string(), "-f", "png", "-q", "70", "-p", "-g"},
      env_);
  ASSERT_EQ(f.terminar(), 0) << f.out() << f.err();
  EXPECT_NE(f.out().find("Formato: PNG (qualidade 70)"), std::string::npos) << f.out();
  // The overwrite warning stays away when skipping is on.
  EXPECT_EQ(f.out().find("ATENCAO"), std::string::npos) << f.out();
  // The skipped file is still listed in the log, under its own name.
  EXPECT_NE(f.out().find("  ja existe, pulou -> arte1 2.png\n"), std::string::npos) << f.out();
  // 11 written plus 1 skipped covers all 12 images of the batch.
  EXPECT_NE(f.out().find("\nPronto! 11 em '" + outra.string() + "' (1 pulada(s) por ja existir)\n"),
            std::string::npos);
  // The model's own output folder is never created, because --saida replaced it.
  EXPECT_FALSE(fs::exists(raiz_ / "saida"));
  for (int a = 0; a < 4; ++a) {
    // Each art subfolder holds 3 images; for arte1 this count includes the file placed there
    // before the run.
    EXPECT_EQ(contar_imagens(outra / ("arte" + std::to_string(a))), 3) << a;
  }
  // The skipped file still has exactly the bytes it had before the run.
  EXPECT_EQ(teste::ler_bytes(antiga_png), bytes_antigos);
}

// Exit statuses used by the command: 2 for bad usage, a bad model or a bad model file; 1 when a
// run can make nothing; 0 for help and version.
TEST_F(MarvessaLote, CodigosDeSaida) {
  models::Modelos modelos = models::Modelos::object();
  modelos["Completo"] = snapshot(raiz_ / "artes");
  modelos["Pasta vazia"] = snapshot(raiz_ / "vazia");
  modelos["Sem areas"] = snapshot(raiz_ / "artes");
  // The same complete model with its areas list emptied.
  modelos["Sem areas"]["areas"] = nlohmann::ordered_json::array();
  salvar_biblioteca(modelos);
  std::ofstream(raiz_ / "quebrado.json") << "{ isto nao e json";
  // 1e999 is valid JSON syntax but too large for a double, so the file must fail with the
  // number-too-large message.
  std::ofstream(raiz_ / "enorme.json") << R"({"qualidade": 1e999})";
  // Expected --versao line, built from the same config constants the command uses.
  const std::string versao =
      "marvessa-lote (" + std::string(config::NOME_APP) + ") " + std::string(config::VERSAO) + "\n";

  // One row of the table: arguments, expected exit status, and a text that must appear somewhere
  // in the output.
  struct Caso {
    std::vector<std::string> args;
    int codigo;
    const char* texto;  // expected in the standard output or the error output
  };
  const std::vector<Caso> casos = {
      {{"Nao existe"}, 2, "Modelo 'Nao existe' nao encontrado."},
      {{"--arquivo", (raiz_ / "sumiu.json").string()}, 2, "Nao deu pra abrir o arquivo de modelo"},
      {{"--arquivo", (raiz_ / "quebrado.json").string()},
       2,
       "nao e um modelo: o conteudo nao e JSON valido, erro perto do byte 3."},
      {{"--arquivo", (raiz_ / "enorme.json").string()},
       2,
       "nao e um modelo: o conteudo tem um numero grande demais."},
      {{"Completo", "--formato", "tiff"}, 2, "Formato 'tiff' nao serve"},
      {{"Completo", "--parte", "4/3"}, 2, "Parte '4/3' nao serve"},
      {{"--folha-de-prova", (raiz_ / "vazia").string()},
       1,
       "Nenhuma imagem da pasta pode ser lida"},
      {{"--folha-de-prova", (raiz_ / "vazia").string(), "Completo"}, 2, "nao leva modelo"},
      {{}, 2, "--ajuda"},
      {{"Pasta vazia"}, 1, "Nada pra gerar: Nao deu pra montar nenhuma imagem."},
      {{"Sem areas"}, 1, "Desenhe pelo menos uma area."},
      {{"--ajuda"}, 0, "Uso: marvessa-lote"},
      {{"--versao"}, 0, versao.c_str()},
  };
  // Each row runs in its own child. Both outputs are joined, so a row's text may come from either
  // stream.
  for (const Caso& c : casos) {
    Filho f(c.args, env_);
    const int codigo = f.terminar();
    const std::string tudo = f.out() + f.err();
    EXPECT_EQ(codigo, c.codigo) << tudo;
    EXPECT_NE(tudo.find(c.texto), std::string::npos) << tudo;
  }
  // No row may have created the output folder, including the rows that exit with 1.
  EXPECT_FALSE(fs::exists(raiz_ / "saida"));  // nothing ran, nothing was created
}

#ifndef _WIN32
// Its rows lean on POSIX: a file size limit for a full disk, permissions, FIFOs.

// Bad input of every kind against a small model: what the command says, how it exits, what it
// leaves.
TEST_F(MarvessaLote, EntradasRuinsDizemAVerdade) {
  // Each row's own folder for extra files; the model is the fixture's, changed by the row.
  struct Caso {
    // Shown by SCOPED_TRACE, so a failed expectation names its row.
    const char* nome;
    // Runs before the model is written to disk. It may put files in the row's folder and edit the
    // model.
    std::function<void(const fs::path& dir, nlohmann::ordered_json& modelo)> preparar;
    int codigo;
    std::string texto;  // in the standard output or the error output
    int imagens;        // images left in the output folder (-1: the folder must not exist)
    // When set, it replaces the arguments: the first word is kept and the second is read as a file
    // name in the row's folder.
    std::vector<std::string> args_extra = {};
    std::vector<std::string> tambem = {};  // more texts expected
    std::vector<std::string> opcoes = {};  // more words on the command line
    std::map<std::string, std::string> ambiente = {};
  };
  // Rewrites a PNG with 20 bytes flipped by XOR with 0x5A, starting 10 bytes after the IDAT tag,
  // but never within the last 8 bytes of the file. For example, with IDAT at offset 37, bytes 47
  // to 66 are changed.
  auto png_estragado = [](const fs::path& destino, const std::string& origem) {
    std::ifstream f(origem, std::ios::binary);
    std::string png(std::istreambuf_iterator<char>(f), {});
    const std::size_t idat = png.find("IDAT");
    for (std::size_t i = idat + 10; i < idat + 30 && i + 8 < png.size(); ++i) png[i] ^= 0x5A;
    std::ofstream(destino, std::ios::binary) << png;
  };
  // Each row works on its own copy of the arts, so changing one row never touches the shared
  // fixture folder.
  auto copiar_artes = [this](const fs::path& dir) {
    fs::copy(raiz_ / "artes", dir / "artes");
    return (dir / "artes").string();
  };
  // The model's art folder copied with its second artwork replaced by `nome`, made by `fazer`
  // from a whole picture in the row's folder.
  auto trocar_arte = [&](const fs::path& dir, auto& m, const std::string& nome, auto fazer) {
    const std::string artes = copiar_artes(dir);
    fs::remove(fs::path(artes) / "arte1.png");
    const bool jpeg = nome.ends_with(".jpg");
    const std::string inteira = jpeg ? teste::salvar_jpeg(teste::detalhe(64, 64), dir / "a.jpg")
                                     : teste::salvar(teste::detalhe(64, 64, 4), dir / "a.png");
    fazer(inteira, artes + "/" + nome);
    // The model's only area is pointed at the changed copy.
    m["areas"][0]["caminho"] = artes;
  };
  // The first mockup replaced by `nome`, made by `fazer` from a whole photo.
  auto trocar_foto = [](const fs::path& dir, auto& m, const std::string& nome, auto fazer) {
    const bool jpeg = nome.ends_with(".jpg");
    const std::string inteira = jpeg ? teste::salvar_jpeg(teste::detalhe(48, 64), dir / "f.jpg")
                                     : teste::salvar(teste::detalhe(48, 64), dir / "f.png");
    fazer(inteira, (dir / nome).string());
    m["mockups"][0] = (dir / nome).string();
  };
  // Hands 0.55 to teste::cortar for every truncated-file row.
  auto corte = [](const std::string& de, const std::string& para) {
    teste::cortar(de, para, 0.55);
  };
  auto estrago = [](const std::string& de, const std::string& para) {
    teste::jpeg_estragado(de, para);
  };
  // A second area, a copy of the first with `mudar` applied.
  auto area_ruim = [](auto& m, const std::function<void(nlohmann::ordered_json&)>& mudar) {
    nlohmann::ordered_json a = m["areas"][0];
    a["nome"] = "Ruim";
    mudar(a);
    m["areas"].push_back(a);
  };
  // Shared start of the message for an area that cannot apply anything.
  const std::string inerte = "- a area 'Ruim' nao aplica nada: ";
  const std::string logo_sumido = (raiz_ / "sumiu.png").string();
  const std::string logo_fifo = (raiz_ / "fifo.png").string();
  // Adds a "fixo" area named Logo whose path is the given file.
  auto com_logo = [](auto& m, const std::string& logo) {
    nlohmann::ordered_json a = m["areas"][0];
    a["nome"] = "Logo";
    a["tipo"] = "fixo";
    a["caminho"] = logo;
    m["areas"].push_back(a);
  };
  // Warning prefix for a truncated artwork that is still used.
  const std::string aviso_cortado = "  !! arquivo cortado, o resto fica transparente -> ";
  std::vector<Caso> casos = {
      {"tudo certo", [](const fs::path&, auto&) {}, 0,
       "Resumo: 12 gravada(s), 0 pulada(s) por ja existir, 0 com falha\n", 12},
      {"todo mockup com defeito",
       [](const fs::path& dir, auto& m) {
         // Every mockup is replaced by a text file with the same name in the row's folder, so all
         // 12 images fail and none are written.
         for (auto& p : m["mockups"]) {
           const fs::path novo = dir / fs::path(p.template get<std::string>()).filename();
           std::ofstream(novo) << "nao e imagem";
           p = novo.string();
         }
       },
       1, "Resumo: 0 gravada(s), 0 pulada(s) por ja existir, 12 com falha (12 sem mockup)\n", 0},
      {"mockup PNG com dados estragados",
       [&](const fs::path& dir, auto& m) {
         // A noise image is saved as a whole PNG, and a copy with damaged IDAT data becomes the
         // first mockup. The other two mockups give 8 images.
         const fs::path png = dir / "estragado.png";
         vips::VImage::gaussnoise(48, 64)
             .cast(VIPS_FORMAT_UCHAR)
             .pngsave((dir / "bom.png").c_str());
         png_estragado(png, (dir / "bom.png").string());
         m["mockups"][0] = png.string();
       },
       1,
       "  !! mockup com defeito, pulei -> estragado.png  (PNG com dados corrompidos (bloco IDAT "
       "nao confere)",
       8},
      {"arte PNG com dados estragados",
       [&](const fs::path& dir, auto& m) {
         // arte1 is damaged in place in the copy, so its 3 images fail and 12 - 3 = 9 remain.
         const std::string artes = copiar_artes(dir);
         png_estragado(fs::path(artes) / "arte1.png", artes + "/arte1.png");
         m["areas"][0]["caminho"] = artes;
       },
       1, "  !! FALHOU (pulei) -> arte1 2.jpg  (", 9},
      {"FIFO na pasta de artes",
       [&](const fs::path& dir, auto& m) {
         // A FIFO named like an image sits among the arts. It is reported and skipped, the 12 real
         // images are made, and the exit status is 1.
         const std::string artes = copiar_artes(dir);
         ASSERT_EQ(mkfifo((artes + "/b.png").c_str(), 0600), 0);
         m["areas"][0]["caminho"] = artes;
       },
       1, "nao e um arquivo comum (e um FIFO)", 12},
      {"mockup que aponta para /dev/zero",
       [](const fs::path& dir, auto& m) {
         // A .jpg link to a device; that mockup's 4 images are lost, leaving 8.
         fs::create_symlink("/dev/zero", dir / "zero.jpg");
         m["mockups"][1] = (dir / "zero.jpg").string();
       },
       1, "  !! mockup com defeito, pulei -> zero.jpg  (nao e um arquivo comum (e um dispositivo)",
       8},
      {"mockup num laco de links",
       [](const fs::path& dir, auto& m) {
         // A link that points to itself, so resolving it loops.
         fs::create_symlink("laco.jpg", dir / "laco.jpg");
         m["mockups"][2] = (dir / "laco.jpg").string();
       },
       1, "  !! mockup com defeito, pulei -> laco.jpg  (laco de links simbolicos", 8},
      {"quebra de linha no nome de um mockup que sumiu",
       [](const fs::path& dir, auto& m) { m["mockups"][0] = (dir / "linha\nfalsa.jpg").string(); },
       1, "  !! mockup nao encontrado, pulando -> linha\\nfalsa.jpg\n", 8},
      {"pasta de saida ocupada por um arquivo",
       [](const fs::path& dir, auto& m) {
         // A plain file sits where the output folder should be. The check at the end only asks
         // that no directory exists there.
         std::ofstream(dir / "saida") << "x";
         m["saida"] = (dir / "saida").string();
       },
       1, "\n\nNao deu pra criar a pasta de saida '", -1},  // one line, before any image
      {"disco cheio", [](const fs::path&, auto&) {}, 1, "erro ao gravar", 0},
      {"nomes CJK longos juntados",
       [&](const fs::path& dir, auto& m) {
         // 80 CJK characters take 3 bytes each in UTF-8, so each name is 240 bytes. Joined by the
         // "Arte + nome do mockup" naming, they run past the 255-byte file name limit common on
         // Linux file systems, yet all 3 images of the one art are expected.
         fs::create_directories(dir / "artes");
         std::string nome;
         for (int i = 0; i < 80; ++i) nome += "漢";
         fs::copy_file(raiz_ / "artes" / "arte0.png", dir / "artes" / (nome + ".png"));
         fs::copy_file(m["mockups"][0].template get<std::string>(), dir / (nome + ".jpg"));
         m["mockups"][0] = (dir / (nome + ".jpg")).string();
         m["areas"][0]["caminho"] = (dir / "artes").string();
         m["nomeacao"] = "Arte + nome do mockup";
       },
       0, "Resumo: 3 gravada(s), 0 pulada(s) por ja existir, 0 com falha\n", 3},
      {"temporarios de uma execucao morta",
       [](const fs::path& dir, auto& m) {
         // Temporary files two hours old, at the top of the output and in a subfolder; the
         // leftover check at the end of the loop requires both to be gone.
         fs::create_directories(dir / "saida" / "grupo");
         for (const fs::path& p : {dir / "saida" / ".marvessa-2000000000-7.tmp",
                                   dir / "saida" / "grupo" / ".marvessa-2000000000-0a1b.tmp"}) {
           std::ofstream(p) << "meia imagem";
           fs::last_write_time(p, fs::file_time_type::clock::now() - std::chrono::hours(2));
         }
         // A user file that only looks like a temporary file; it must stay, which is why 13 files
         // are expected for 12 images.
         std::ofstream(dir / "saida" / ".marvessa-notas.tmp") << "do usuario";
         m["saida"] = (dir / "saida").string();
       },
       0, "Resumo: 12 gravada(s)", 13},  // the user's file stays
      {"foto JPEG com milhares de varreduras",
       [](const fs::path& dir, auto& m) {
         // A 64x64 JPEG with 3000 scans, well over the 300 the message names.
         m["mockups"][0] = teste::bomba_de_varreduras(dir / "bomba.jpg", 64, 64, 3000);
       },
       1, "  !! mockup com defeito, pulei -> bomba.jpg  (JPEG com varreduras demais (mais de 300)",
       8},
      {"foto PNG cortada", [&](const fs::path& d, auto& m) { trocar_foto(d, m, "c.png", corte); },
       1,
       "  !! mockup com defeito, pulei -> c.png  (arquivo cortado: nenhuma linha da imagem esta "
       "inteira: ",
       8},  // the decoder uses no row of the piece it was reading when the file ended
      {"foto JPEG cortada", [&](const fs::path& d, auto& m) { trocar_foto(d, m, "c.jpg", corte); },
       1, "  !! mockup com defeito, pulei -> c.jpg  (arquivo cortado: falta a parte de baixo", 8},
      {"foto JPEG com dados corrompidos",
       [&](const fs::path& d, auto& m) { trocar_foto(d, m, "e.jpg", estrago); }, 1,
       "  !! mockup com defeito, pulei -> e.jpg  (JPEG com dados corrompidos (Corrupt JPEG data",
       8},
      {"arte PNG cortada",
       [&](const fs::path& d, auto& m) { trocar_arte(d, m, "arte1.png", corte); },
       0,
       aviso_cortado + "arte1.png  (falta a parte de baixo",
       12,
       {},
       {"Resumo: 12 gravada(s), 0 pulada(s) por ja existir, 0 com falha, 1 aviso(s)\n"}},
      {"arte JPEG cortada",
       [&](const fs::path& d, auto& m) { trocar_arte(d, m, "arte1.jpg", corte); },
       0,
       aviso_cortado + "arte1.jpg  (falta a parte de baixo",
       12,
       {},
       {"0 com falha, 1 aviso(s)\n"}},
      {"arte JPEG com dados corrompidos",
       [&](const fs::path& d, auto& m) { trocar_arte(d, m, "arte1.jpg", estrago); }, 1,
       "  !! FALHOU (pulei) -> arte1 2.jpg  (JPEG com dados corrompidos (Corrupt JPEG data", 9},
      {"logo que nao existe",
       [&](const fs::path&, auto& m) { com_logo(m, logo_sumido); },
       0,
       "- Logo nao encontrado, as imagens saem sem ele: " + logo_sumido + "\n",
       12,
       {},
       {"  !! Logo nao encontrado, as imagens saem sem ele: " + logo_sumido + "\n",
        "0 com falha, 1 aviso(s)\n"}},
      {"logo que e um FIFO",
       [&](const fs::path&, auto& m) {
         // The FIFO is made under the fixture root, not the row's folder.
         ASSERT_EQ(mkfifo(logo_fifo.c_str(), 0600), 0);
         com_logo(m, logo_fifo);
       },
       0,
       "- Logo nao pode ser usado (nao e um arquivo comum (e um FIFO)), as imagens saem sem ele: " +
           logo_fifo + "\n",
       12},
      {"area com a caixa invertida",
       [&](const fs::path&, auto& m) { area_ruim(m, [](auto& a) { a["x0"] = 0.9; }); }, 0,
       inerte + "a caixa esta invertida (x0 > x1 ou y0 > y1)", 12},
      {"area sem largura",
       [&](const fs::path&, auto& m) { area_ruim(m, [](auto& a) { a["x1"] = a["x0"]; }); }, 0,
       inerte + "a caixa nao tem largura ou altura", 12},
      {"larg 0", [&](const fs::path&, auto& m) { area_ruim(m, [](auto& a) { a["larg"] = 0; }); }, 0,
       inerte + "a largura (larg) nao e positiva", 12},
      {"larg negativa",
       [&](const fs::path&, auto& m) { area_ruim(m, [](auto& a) { a["larg"] = -0.5; }); }, 0,
       inerte + "a largura (larg) nao e positiva", 12},
      {"tipo desconhecido",
       [&](const fs::path&, auto& m) { area_ruim(m, [](auto& a) { a["tipo"] = "adesivo"; }); }, 0,
       inerte + "o tipo da area e desconhecido", 12},
      {"nenhuma area aplica nada", [](const fs::path&, auto& m) { m["areas"][0]["x1"] = 0.1; }, 1,
       "Nada pra gerar: Nao deu pra montar nenhuma imagem.\nNenhuma area aplica nada", -1},
      {"nenhum mockup encontrado",
       [](const fs::path& dir, auto& m) {
         // Every mockup points at the same missing file, so nothing can be made and the output
         // folder must not exist.
         for (auto& p : m["mockups"]) p = (dir / "sumiu.jpg").string();
       },
       1, "Nada pra gerar: Nao deu pra montar nenhuma imagem.\nNenhum mockup foi encontrado", -1},
      {"qualidade -5", [](const fs::path&, auto& m) { m["qualidade"] = -5; }, 2,
       "'qualidade' esta fora dos limites (de 1 a 100)", -1},
      {"qualidade 0", [](const fs::path&, auto& m) { m["qualidade"] = 0; }, 2,
       "'qualidade' esta fora dos limites (de 1 a 100)", -1},
      {"qualidade 1000", [](const fs::path&, auto& m) { m["qualidade"] = 1000; }, 2,
       "'qualidade' esta fora dos limites (de 1 a 100)", -1},
      {"arquivo de modelo fundo demais",
       [](const fs::path& dir, auto&) {
         // 100000 nested brackets. args_extra points the command at this file instead of
         // modelo.json.
         std::ofstream(dir / "fundo.json") << std::string(100000, '[') << std::string(100000, ']');
       },
       2,
       "nao e um modelo: o conteudo tem mais de 100 niveis de aninhamento.",
       -1,
       {"--arquivo", "fundo.json"}},
  };
  // Real inputs of every family, each said in words of ours with its real cause: fonts that are no
  // font files, a text the text library will not draw, logos and folders that are not what the
  // model says, spreadsheets without rows or with a column twice, what a killed run leaves, a
  // stepped job array.
  auto com_texto = [](const fs::path& dir, auto& m, const std::string& csv,
                      const std::string& fonte) {
    // Adds a spreadsheet and a text area that draws its "nome" column with the given font. An
    // empty font string is passed on as it is.
    std::ofstream(dir / "p.csv") << csv;
    m["planilha"] = (dir / "p.csv").string();
    nlohmann::ordered_json a = m["areas"][0];
    a["nome"] = "Nome";
    a["tipo"] = "texto";
    a["coluna"] = "nome";
    a["fonte"] = fonte;
    m["areas"].push_back(a);
  };
  // Two data rows. With three mockups the table rows give 2 x 3 = 6 images, as the
  // duplicate-column row expects.
  const std::string duas_linhas = "id;nome\n1;Ana\n2;Bia\n";
  // `como` is captured by value because the returned lambda is stored in a row and runs after this
  // call has returned.
  auto fonte_ruim = [&](const std::string& como) {
    return [&, como](const fs::path& dir, auto& m) {
      const fs::path f = dir / "fonte.ttf";
      if (como == "fifo") {
        ASSERT_EQ(mkfifo(f.c_str(), 0600), 0);
      }
      if (como == "pasta") fs::create_directories(f);
      if (como == "zero") fs::create_symlink("/dev/zero", f);
      com_texto(dir, m, duas_linhas, f.string());
    };
  };
  const std::string sem_imagem = "Nada pra gerar: Nao deu pra montar nenhuma imagem.\n";
  // A temporary name that carries this machine's mark. Though only two seconds old, the row
  // expects it gone: the loop fails on any .marvessa- leftover and counts exactly 12 files.
  const std::string morto =
      ".marvessa-2000000000-" + plataforma::marca_da_maquina() + "0000000a.tmp";
  // The last row runs as task 7 of a job array with ids 5, 7 and 9 (min 5, max 9, step 2). With
  // --parte auto/3 it expects a third of the 12 images, which is 4.
  const std::vector<Caso> reais = {
      {"fonte que e um FIFO", fonte_ruim("fifo"), 1,
       "fonte.ttf': nao e um arquivo comum (e um FIFO).", -1},
      {"fonte que e uma pasta", fonte_ruim("pasta"), 1, "fonte.ttf': e uma pasta, nao um arquivo.",
       -1},
      {"fonte em /dev/zero", fonte_ruim("zero"), 1,
       "fonte.ttf': nao e um arquivo comum (e um dispositivo).", -1},
      {"nome de 500 caracteres",
       [&](const fs::path& dir, auto& m) {
         // The first data row is 500 characters long and cannot be drawn, so its 3 images fail and
         // the second row's 3 remain.
         com_texto(dir, m, "id;nome\n1;" + std::string(500, 'W') + "\n2;Bia\n", "");
       },
       1, "(texto longo demais para desenhar (500 caracteres))\n", 3},
      {"logo que e uma pasta",
       [&](const fs::path& dir, auto& m) {
         // A folder with an image's name stands in for the logo; the images are still made,
         // without it.
         fs::create_directories(dir / "logo.png");
         com_logo(m, (dir / "logo.png").string());
       },
       0,
       "  !! Logo nao pode ser usado (e uma pasta, nao um arquivo), as imagens saem sem ele: ", 12},
      {"pasta de artes que nao existe",
       [](const fs::path& dir, auto& m) { m["areas"][0]["caminho"] = (dir / "sumiu").string(); },
       1,
       "/sumiu': nao encontrado.",
       -1,
       {},
       {sem_imagem + "A pasta de artes '"}},
      {"planilha so com o cabecalho",
       [&](const fs::path& dir, auto& m) { com_texto(dir, m, "id;nome\n", ""); }, 1,
       sem_imagem + "A planilha so tem o cabecalho: nenhuma linha pra gerar.", -1},
      {"planilha com duas colunas do mesmo nome",
       [&](const fs::path& dir, auto& m) {
         // Two columns with the same name: the first one is used and a warning says so. Both rows
         // give 6 images.
         com_texto(dir, m, "nome;nome\nAna;Bia\nCid;Duda\n", "");
       },
       0, "  !! a planilha tem 2 colunas 'nome': vale a primeira (coluna 1)\n", 6},
      {"pulando saidas vazias ou cortadas",
       [&](const fs::path& dir, auto&) {
         // Three outputs exist before the run: an empty file, a truncated JPEG and a whole JPEG.
         // With -p only the whole one is skipped; the other two are written again.
         fs::create_directories(dir / "saida");
         const std::string inteira = teste::salvar_jpeg(teste::detalhe(48, 64), dir / "i.jpg");
         std::ofstream(dir / "saida" / "arte0 1.jpg");
         teste::cortar(inteira, (dir / "saida" / "arte1 1.jpg").string(), 0.6);
         fs::copy_file(inteira, dir / "saida" / "arte2 1.jpg");
       },
       0,
       "  ja existe, pulou -> arte2 1.jpg\n",
       12,
       {},
       {"  ok -> arte0 1.jpg\n", "  ok -> arte1 1.jpg\n", "Resumo: 11 gravada(s), 1 pulada(s)"},
       {"-p"}},
      {"temporario de uma execucao morta agora ha pouco",
       [&](const fs::path& dir, auto&) {
         // Only the output folder and the fresh temporary file are prepared here; the model is
         // left unchanged.
         fs::create_directories(dir / "saida");
         std::ofstream(dir / "saida" / morto) << "meia imagem";
         fs::last_write_time(dir / "saida" / morto,
                             fs::file_time_type::clock::now() - std::chrono::seconds(2));
       },
       0, "Resumo: 12 gravada(s)", 12},
      {"arte JPEG sem o marcador de fim",
       [&](const fs::path& d, auto& m) {
         // The artwork loses its last two bytes, which hold the JPEG end marker. The row expects
         // no warning and no failure.
         trocar_arte(d, m, "arte1.jpg", [](const std::string& de, const std::string& para) {
           const std::string b = teste::ler_bytes(de);
           teste::escrever_texto(para, b.substr(0, b.size() - 2));
         });
       },
       0, "Resumo: 12 gravada(s), 0 pulada(s) por ja existir, 0 com falha\n", 12},
      {"array do SLURM em passos",
       [](const fs::path&, auto&) {},
       0,
       "Resumo: 4 gravada(s)",
       4,
       {},
       {},
       {"--parte", "auto/3"},
       {{"SLURM_ARRAY_TASK_ID", "7"},
        {"SLURM_ARRAY_TASK_MIN", "5"},
        {"SLURM_ARRAY_TASK_MAX", "9"},
        {"SLURM_ARRAY_TASK_STEP", "2"}}},
  };
  // The second table is appended, so both tables share one loop and one set of checks.
  casos.insert(casos.end(), reais.begin(), reais.end());
  for (std::size_t i = 0; i < casos.size(); ++i) {
    const Caso& c = casos[i];
    SCOPED_TRACE(c.nome);
    // Each row gets its own folder, named by its index in the table.
    const fs::path dir = raiz_ / ("caso" + std::to_string(i));
    fs::create_directories(dir);
    // A fresh model for each row, whose output folder lies inside the row's folder.
    nlohmann::ordered_json modelo = snapshot(raiz_ / "artes");
    modelo["saida"] = (dir / "saida").string();
    c.preparar(dir, modelo);
    // The model is written only after preparar, so the row's edits are in the file the child
    // reads.
    std::ofstream(dir / "modelo.json") << modelo.dump(2);
    std::vector<std::string> args = {"--arquivo", (dir / "modelo.json").string()};
    if (!c.args_extra.empty()) args = {c.args_extra[0], (dir / c.args_extra[1]).string()};
    args.insert(args.end(), c.opcoes.begin(), c.opcoes.end());
    std::map<std::string, std::string> ambiente = env_;
    // insert does not replace existing keys, so a row can add variables but never change HOME,
    // APPDATA or USERPROFILE.
    ambiente.insert(c.ambiente.begin(), c.ambiente.end());

    std::optional<teste::LimiteTamanhoArquivo> disco_cheio;
    // For "disco cheio", a 100-byte file size limit is set while the child is started, so the
    // child inherits it when it begins. The limit is lifted before the test process writes or
    // reads anything else.
    if (std::string(c.nome) == "disco cheio") disco_cheio.emplace(100);
    Filho f(args, ambiente);
    disco_cheio.reset();
    const int codigo = f.terminar();
    const std::string tudo = f.out() + f.err();
    EXPECT_EQ(codigo, c.codigo) << tudo;
    EXPECT_NE(tudo.find(c.texto), std::string::npos) << tudo;
    for (const std::string& t : c.tambem) EXPECT_NE(tudo.find(t), std::string::npos) << tudo;
    // Read back from the model, because a row's preparar may have moved the output folder.
    const fs::path saida = modelo["saida"].get<std::string>();
    // A negative count means the run must stop before creating the output folder as a directory.
    if (c.imagens < 0) {
      EXPECT_FALSE(fs::is_directory(saida));
      continue;
    }
    int imagens = 0;
    // Walks the output tree counting regular files only, so subfolders are not counted.
    for (const auto& e : fs::recursive_directory_iterator(saida)) {
      const std::string n = e.path().filename().string();
      if (!e.is_regular_file()) continue;
      // No temporary file of the command may be left behind, except the user's look-alike file.
      EXPECT_FALSE(n.starts_with(".marvessa-") && n != ".marvessa-notas.tmp") << "sobrou " << n;
      ++imagens;
    }
    EXPECT_EQ(imagens, c.imagens) << tudo;
  }
}

#endif  // _WIN32

// A command that only reads never renames the library, whatever is wrong with it.
TEST_F(MarvessaLote, BibliotecaRuimFicaOndeEsta) {
  // A broken library file must make --listar and a model run both exit with 2, while the data
  // folder still holds only modelos.json, with nothing renamed or added.
  const fs::path dados = raiz_ / "appdata" / std::string(config::PASTA_DADOS);
  const fs::path arquivo = dados / "modelos.json";
  // Each case names itself, puts a bad library in place and gives the text that must appear in the
  // error output.
  const struct {
    const char* nome;
    std::function<void()> criar;
    const char* texto;
  } casos[] = {
      {"fundo demais",
       [&] { std::ofstream(arquivo) << "{\"modelos\": " << std::string(100000, '[') << "}"; },
       "(o conteudo tem mais de 100 niveis de aninhamento). Nada foi alterado."},
      {"pasta no lugar", [&] { fs::create_directory(arquivo); }, "e uma pasta, nao um arquivo"},
      {"UTF-8 invalido", [&] { std::ofstream(arquivo) << "{\"modelos\": {\"Jos\xe9\": {}}}"; },
       "(o conteudo nao e UTF-8 valido"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    // The data folder is rebuilt for each case, so one case's bad file cannot reach the next.
    fs::remove_all(dados);
    fs::create_directories(dados);
    c.criar();
    // Both a listing and a run of a model name exit with 2, because the library cannot be read.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--listar"}, std::vector<std::string>{"Algum"}}) {
      Filho f(args, env_);
      EXPECT_EQ(f.terminar(), 2) << f.out() << f.err();
      EXPECT_NE(f.err().find(c.texto), std::string::npos) << f.err();
      // Only the original file remains: nothing was renamed, backed up or added.
      EXPECT_EQ(teste::entradas(dados), std::vector<std::string>{"modelos.json"});
    }
  }
}

// Two designs that would share a file name: both files are written, the second numbered, and the
// summary counts what is really on disk.
TEST_F(MarvessaLote, NomesRepetidosNaoSeSobrescrevem) {
  // Two artworks whose names the command turns into the same output name. Both must be written,
  // the second with (2), and the summary must count both.
  const fs::path artes = raiz_ / "fim";
  fs::create_directories(artes);
  for (const char* nome : {"fim de semana.png", "fim de semana...png"}) {
    vips::VImage::black(16, 16, vips::VImage::option()->set("bands", 4))
        .linear(1.0, 200.0)
        .cast(VIPS_FORMAT_UCHAR)
        .pngsave((artes / nome).string().c_str());
  }
  auto modelo = snapshot(artes);
  // With a single mockup, each run makes exactly 2 images.
  modelo["mockups"] = nlohmann::ordered_json::array({mockups_[0]});
  const fs::path arq = raiz_ / "modelo.json";
  std::ofstream(arq) << modelo.dump(2);

  // The second run, with -p, must pick the same numbered name and so skip both files, instead of
  // writing a third.
  for (const bool repetir : {false, true}) {
    SCOPED_TRACE(repetir ? "de novo, pulando as que existem" : "primeira vez");
    std::vector<std::string> args = {"--arquivo", arq.string()};
    if (repetir) args.push_back("-p");
    Filho f(args, env_);
    ASSERT_EQ(f.terminar(), 0) << f.out() << f.err();
    EXPECT_NE(f.out().find("Nomes repetidos: 1 imagem(ns) ganham (2), (3)... no nome"),
              std::string::npos)
        << f.out();
    // The same two names appear in both runs; only the verb before them changes.
    const std::string visto = repetir ? "  ja existe, pulou -> " : "  ok -> ";
    EXPECT_NE(f.out().find(visto + "fim de semana 1.jpg\n"), std::string::npos) << f.out();
    EXPECT_NE(
        f.out().find(visto + "fim de semana 1 (2).jpg  (nome repetido no lote: ganhou (2))\n"),
        std::string::npos)
        << f.out();
    EXPECT_NE(f.out().find(repetir ? "Resumo: 0 gravada(s), 2 pulada(s)" : "Resumo: 2 gravada(s)"),
              std::string::npos)
        << f.out();
    if (repetir) {
      EXPECT_NE(f.out().find("Ja existem: 2 imagem(ns) serao puladas."), std::string::npos)
          << f.out();
    }
    EXPECT_NE(f.out().find("Nomes repetidos: 1 imagem(ns) ganharam um numero"), std::string::npos)
        << f.out();
    // After each run the folder holds exactly 2 files.
    EXPECT_EQ(contar_imagens(raiz_ / "saida"), 2);
  }
  EXPECT_TRUE(fs::exists(raiz_ / "saida" / "fim de semana 1.jpg"));
  EXPECT_TRUE(fs::exists(raiz_ / "saida" / "fim de semana 1 (2).jpg"));
}

// An output folder that cannot be made stops the command before its first image, in one line.
TEST_F(MarvessaLote, PastaDeSaidaQueNaoAceitaArquivo) {
  // A plain file stands in the path as the parent of the output folder, so the folder cannot be
  // created.
  const fs::path arq = raiz_ / "modelo.json";
  std::ofstream(arq) << snapshot(raiz_ / "artes").dump(2);
  std::ofstream(raiz_ / "arquivo") << "um arquivo, nao uma pasta";
  const fs::path saida = raiz_ / "arquivo" / "saida";
  Filho f({"--arquivo", arq.string(), "--saida", saida.string()}, env_);
  EXPECT_EQ(f.terminar(), 1) << f.out() << f.err();
  // rfind(..., 0) == 0 means the error output begins with this message.
  EXPECT_EQ(f.err().rfind("Nao deu pra criar a pasta de saida '" + saida.string() + "': ", 0), 0u)
      << f.err();
  // One copy: the Windows child hands its output back by value.
  const std::string erros = f.err();
  // The whole error is a single line.
  EXPECT_EQ(std::count(erros.begin(), erros.end(), '\n'), 1) << erros;
  // The command stops before starting generation.
  EXPECT_EQ(f.out().find("Gerando..."), std::string::npos) << f.out();
}

// SIGINT during a run stops it with status 130 and a summary. Every image reported as done is on
// disk, and no more than that.
TEST_F(MarvessaLote, CtrlCParaOLoteComResumo) {
  models::Modelos modelos = models::Modelos::object();
  modelos["Lento"] = snapshot(raiz_ / "artes");
  salvar_biblioteca(modelos);

  // This build holds its batch after the first counted image until the signal has arrived.
  Filho f({"Lento"}, env_, MARVESSA_LOTE_RETIDO_EXE);
  // Waits until the first "ok" line shows that generation has started.
  ASSERT_TRUE(f.esperar_na_saida("  ok -> ")) << f.out() << f.err();
  // Wine's console without a terminal delivers no control events: nothing to test there.
  if (!f.sinal(SIGINT)) GTEST_SKIP() << "o console nao entrega Ctrl+Break";
  // 130 is 128 plus SIGINT's number 2, the usual shell status for a run ended by Ctrl+C.
  ASSERT_EQ(f.terminar(), 130) << f.out() << f.err();
  const auto pos = f.out().find("\nParado. ");
  ASSERT_NE(pos, std::string::npos) << f.out();
  EXPECT_EQ(f.out().find("Pronto!"), std::string::npos);
  // The 9 skipped characters are "\nParado. "; std::stoi then reads the count that follows.
  const int feitos = std::stoi(f.out().substr(pos + 9));
  EXPECT_GE(feitos, 1);
  // At least the first image and fewer than all 12, so the run really stopped partway.
  EXPECT_LT(feitos, 12);
  // The images in flight when the signal came finish and are renamed into place: each one is in
  // the log and in the count.
  int linhas_ok = 0;
  // Counts the "ok" lines, starting each search one past the last match.
  for (std::size_t p = f.out().find("  ok -> "); p != std::string::npos;
       p = f.out().find("  ok -> ", p + 1)) {
    ++linhas_ok;
  }
  // The count in the summary matches the log line for line.
  EXPECT_EQ(linhas_ok, feitos) << f.out();
  // The files on disk match that count too, so no image was left half-written and no extra one was
  // written.
  EXPECT_EQ(contar_imagens(raiz_ / "saida"), feitos) << f.out();
  EXPECT_NE(f.out().find(" gerado(s) em '" + (raiz_ / "saida").string() + "'\n"),
            std::string::npos);
}

#ifdef _WIN32

// Photos, artworks, model and output folder with accents, CJK and emoji (a device name such as
// CON.png cannot even exist as an input there), written into a desktop
// folder with a Portuguese name twice: the second run, with -p, skips every image and leaves each
// one as it was.
TEST_F(MarvessaLote, WindowsNomesLargosDuasRodadas) {
  using plataforma::caminho_fs;
  // Every path here is built from UTF-8 text with plataforma::caminho_fs.
  const fs::path fotos = raiz_ / caminho_fs("Fotos ç 漢字");
  const fs::path artes = raiz_ / caminho_fs("Artes ã õ 😀");
  fs::create_directories(fotos);
  fs::create_directories(artes);
  std::vector<std::string> nomes_fotos;
  const char* const nomes[] = {"camisa ção.jpg", "caneca 漢字.jpg", "😀 emoji.jpg"};
  for (int i = 0; i < 3; ++i) {
    const fs::path p = fotos / caminho_fs(nomes[i]);
    // The three fixture mockups are copied under wide names; the model stores their paths as UTF-8
    // text.
    fs::copy_file(mockups_[static_cast<std::size_t>(i)], p);
    nomes_fotos.push_back(plataforma::texto_utf8(p));
  }
  // Two artworks with three mockups give the 6 images expected below.
  for (const char* nome : {"arte é 😀.png", "ações 漢.png"}) {
    fs::copy_file(raiz_ / "artes" / "arte0.png", artes / caminho_fs(nome));
  }
  // A nested output folder with accented names, created by the command itself.
  const fs::path saida = raiz_ / caminho_fs("Área de Trabalho") / caminho_fs("saída ç");
  nlohmann::ordered_json modelo = snapshot(raiz_ / "artes");
  modelo["areas"][0]["caminho"] = plataforma::texto_utf8(artes);
  modelo["mockups"] = nomes_fotos;
  modelo["saida"] = plataforma::texto_utf8(saida);
  models::Modelos modelos = models::Modelos::object();
  // The model name itself has accents, CJK and an emoji, and the command must find it by that
  // name.
  modelos["Camisetas ação 漢字 😀"] = modelo;
  salvar_biblioteca(modelos);

  Filho f({"Camisetas ação 漢字 😀"}, env_);
  ASSERT_EQ(f.terminar(), 0) << f.out() << f.err();
  EXPECT_NE(f.out().find("Pronto! 6 em '" + plataforma::texto_utf8(saida) + "'"), std::string::npos)
      << f.out();
  EXPECT_TRUE(fs::exists(saida / caminho_fs("arte é 😀 2.jpg"))) << f.out();
  EXPECT_TRUE(fs::exists(saida / caminho_fs("ações 漢 1.jpg"))) << f.out();
  // Each output's modification time is kept, to prove the -p run rewrites nothing.
  std::map<fs::path, fs::file_time_type> primeiras;
  for (const auto& e : fs::directory_iterator(saida)) {
    const auto img = vips::VImage::new_from_file(plataforma::texto_utf8(e.path()).c_str());
    // Width 48 matches the mockups, so each file opens as a real image the size of its mockup.
    EXPECT_EQ(img.width(), 48) << plataforma::texto_utf8(e.path());
    primeiras[e.path()] = e.last_write_time();
  }
  EXPECT_EQ(primeiras.size(), 6u);

  // With -p, all 6 images are skipped and their modification times stay the same.
  Filho de_novo({"-p", "Camisetas ação 漢字 😀"}, env_);
  ASSERT_EQ(de_novo.terminar(), 0) << de_novo.out() << de_novo.err();
  EXPECT_NE(de_novo.out().find("6 pulada(s) por ja existir"), std::string::npos) << de_novo.out();
  for (const auto& [p, t] : primeiras) EXPECT_EQ(fs::last_write_time(p), t);

  // Without -p the same folder is written again over its own images.
  Filho sobre({"Camisetas ação 漢字 😀"}, env_);
  ASSERT_EQ(sobre.terminar(), 0) << sobre.out() << sobre.err();
  EXPECT_EQ(contar_imagens(saida), 6);
}

#endif  // _WIN32

}  // namespace
