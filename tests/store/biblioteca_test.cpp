// The model library file: exact layout, round trips, unreadable files set aside, interrupted
// writes.
#include <gtest/gtest.h>

#include <chrono>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "ambiente_teste.h"
#include "logica/falhas_texto.h"
#include "store/arquivo_seguro.h"
#include "store/models.h"

namespace {

namespace fs = teste::fs;
using models::Modelos;

// What the log says of the library file: its warning's words, "" for none.
std::string texto(const std::optional<plataforma::Falha>& aviso) {
  // An empty string stands for no warning, so the tests compare against "" directly.
  return aviso ? logica::texto_falha(*aviso) : "";
}

// Keys come back in the library's own order, so equality checks on this vector also check
// ordering.
std::vector<std::string> chaves(const Modelos& m) {
  std::vector<std::string> k;
  for (const auto& [nome, _] : m.items()) k.push_back(nome);
  return k;
}

// Each test gets an empty data folder under its isolated root. modelos.json is named but not
// created.
class Biblioteca : public teste::AmbienteIsolado {
 protected:
  void SetUp() override {
    AmbienteIsolado::SetUp();
    pasta_dados_ = pasta_.raiz() / "dados";
    fs::create_directories(pasta_dados_);
    arquivo_ = (pasta_dados_ / "modelos.json").string();
  }
  fs::path pasta_dados_;
  std::string arquivo_;
};

// "Kit" and "kit" are separate models, so names are case-sensitive, and members keep their file
// order instead of being sorted.
TEST_F(Biblioteca, LayoutByteAByteIgualAoDosArquivosExistentes) {
  const fs::path exemplo = fs::path(DADOS_TESTE_STORE) / "modelos_exemplo.json";
  const auto lida = models::carregar_biblioteca(exemplo.string());
  ASSERT_EQ(texto(lida.aviso), "");
  EXPECT_EQ(chaves(lida.modelos),
            (std::vector<std::string>{"Oversized B\u00e1sica", "Kit", "kit"}));
  EXPECT_EQ(lida.ultimo, "Oversized B\u00e1sica");
  EXPECT_EQ(chaves(lida.modelos["Oversized B\u00e1sica"]),
            (std::vector<std::string>{"mockups", "saida", "formato", "qualidade", "nomeacao",
                                      "template", "areas"}));

  // salvar_biblioteca returns an optional warning; "" means the save raised none.
  EXPECT_EQ(texto(models::salvar_biblioteca(arquivo_, lida.modelos, lida.ultimo)), "");
  EXPECT_EQ(teste::ler(arquivo_), teste::ler(exemplo));
}

// The names and values mix accents, an emoji, backslashes, a tab, leading spaces, quotes, -0.0 and
// an empty object, so that each one is checked to survive the file.
TEST_F(Biblioteca, GravadaELidaDeVoltaFicaIgualNaMesmaOrdem) {
  Modelos modelos = Modelos::object();
  modelos["Zebra"] = Modelos::object();
  auto& acento = modelos["Cole\u00e7\u00e3o Ver\u00e3o \U0001F455"];
  acento["mockups"] = {"/fotos/camis\u00e9ta \u00e1gua.jpg", "C:\\Usu\u00e1rios\\Jo\u00e3o\\m.png"};
  acento["saida"] = "  /sa\u00edda relativa\t";
  acento["qualidade"] = 80;
  acento["areas"] = Modelos::array();
  acento["areas"].push_back({{"nome", "\u00c1rea \"1\""},
                             {"x0", 0.1},
                             {"x1", 1.0},
                             {"angulo", -0.0},
                             {"por_mockup", {{"camis\u00e9ta \u00e1gua", "/logos/\u00e7.png"}}}});
  modelos["arte"] = {{"qualidade", 92.0}, {"vazio", Modelos::object()}};

  models::salvar_biblioteca(arquivo_, modelos, "arte");
  const auto lida = models::carregar_biblioteca(arquivo_);
  EXPECT_EQ(texto(lida.aviso), "");
  EXPECT_EQ(lida.ultimo, "arte");
  EXPECT_EQ(chaves(lida.modelos), chaves(modelos));
  EXPECT_EQ(lida.modelos, modelos);
  // 92.0 must not come back as the integer 92.
  EXPECT_TRUE(lida.modelos["arte"]["qualidade"].is_number_float()) << "92.0 stays a real number";
  // Writing what was read gives the same bytes again.
  const auto antes = teste::ler(arquivo_);
  models::salvar_biblioteca(arquivo_, lida.modelos, lida.ultimo);
  // A second save of what was read gives the same bytes, so the layout is stable.
  EXPECT_EQ(teste::ler(arquivo_), antes);
  EXPECT_NE(antes.find("Cole\u00e7\u00e3o"), std::string::npos)
      << "UTF-8 as itself, not \\u escapes";
}

// Content that is still an object loads with no warning and nothing moved. A missing or non-string
// ultimo becomes "", a UTF-8 byte order mark is skipped, and models of odd type are kept.
TEST_F(Biblioteca, LeituraToleranteDoQueAindaEUmaBiblioteca) {
  struct Caso {
    const char* nome;
    std::string conteudo;
    std::vector<std::string> nomes;
    std::string ultimo;
  };
  const Caso casos[] = {
      {"objeto vazio", "{}", {}, ""},
      {"sem ultimo", R"({"modelos": {"A": {}}})", {"A"}, ""},
      {"ultimo nao e texto", R"({"modelos": {"A": {}}, "ultimo": 7})", {"A"}, ""},
      {"marca de ordem de bytes", "\xEF\xBB\xBF{\"modelos\": {}, \"ultimo\": \"A\"}", {}, "A"},
      // A snapshot of odd type is kept as it is: applying it is refused later, saving keeps it.
      {"modelo que nao e objeto",
       R"({"modelos": {"A": [1], "B": "x"}, "ultimo": "A"})",
       {"A", "B"},
       "A"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    teste::escrever(arquivo_, c.conteudo);
    const auto lida = models::carregar_biblioteca(arquivo_);
    EXPECT_EQ(texto(lida.aviso), "");
    EXPECT_EQ(chaves(lida.modelos), c.nomes);
    EXPECT_EQ(lida.ultimo, c.ultimo);
    // A single entry shows that nothing was set aside.
    EXPECT_EQ(teste::entradas(pasta_dados_), std::vector<std::string>{"modelos.json"});
  }
  fs::remove(arquivo_);
  // A missing file is not an error: it gives an empty object and no warning.
  const auto sem_arquivo = models::carregar_biblioteca(arquivo_);
  EXPECT_TRUE(sem_arquivo.modelos.is_object() && sem_arquivo.modelos.empty());
  EXPECT_EQ(texto(sem_arquivo.aviso), "");
}

// Unreadable content loads as an empty library. The warning names a copy whose name starts with
// modelos.json.ilegivel- and gives the reason, and after a later save both files exist.
TEST_F(Biblioteca, ArquivoIlegivelEGuardadoAntesDeQualquerGravacao) {
  struct Caso {
    const char* nome;
    std::string conteudo;
    const char* motivo;  // how the log line explains it
  };
  const Caso casos[] = {
      {"nao e JSON", "modelos: nenhum", "(o conteudo nao e JSON valido, erro perto do byte 1)"},
      {"vazio", "", "(o arquivo esta vazio)"},
      {"so brancos", " \r\n", "(o arquivo esta vazio)"},
      {"cortado no meio", "{\n  \"modelos\": {\n    \"Kit\": {",
       "(o conteudo nao e JSON valido, erro perto do byte 30)"},
      {"numero fora do alcance", R"({"modelos": {"A": {"qualidade": 1e400}}})",
       "(o conteudo tem um numero grande demais)"},
      {"lista", "[]", "(o conteudo nao e um objeto)"},
      {"modelos lista", R"({"modelos": [], "ultimo": ""})", "('modelos' nao e um objeto)"},
      {"UTF-8 invalido", "{\"modelos\": {}, \"ultimo\": \"Jos\xe9\"}",
       "(o conteudo nao e UTF-8 valido, erro perto do byte 32)"},
      {"fundo demais", "{\"modelos\": " + std::string(100000, '[') + std::string(100000, ']') + "}",
       "(o conteudo tem mais de 100 niveis de aninhamento)"},
  };
  for (const auto& [nome, conteudo, motivo] : casos) {
    SCOPED_TRACE(nome);
    // A fresh folder in each case means exactly one copy is counted.
    fs::remove_all(pasta_dados_);
    fs::create_directories(pasta_dados_);
    teste::escrever(arquivo_, conteudo);

    const auto lida = models::carregar_biblioteca(arquivo_);
    EXPECT_TRUE(lida.modelos.is_object() && lida.modelos.empty());
    EXPECT_EQ(lida.ultimo, "");
    EXPECT_NE(texto(lida.aviso).find("modelos.json.ilegivel-"), std::string::npos)
        << texto(lida.aviso);
    EXPECT_NE(texto(lida.aviso).find(motivo), std::string::npos) << texto(lida.aviso);

    Modelos novos = Modelos::object();
    novos["Novo"] = Modelos::object();
    EXPECT_EQ(texto(models::salvar_biblioteca(arquivo_, novos, "Novo")), "");
    const auto nomes = teste::entradas(pasta_dados_);
    // The test relies on entries coming back sorted, which puts modelos.json before its copy.
    ASSERT_EQ(nomes.size(), 2u);
    EXPECT_EQ(nomes[0], "modelos.json");
    EXPECT_EQ(nomes[1].rfind("modelos.json.ilegivel-", 0), 0u);
    EXPECT_EQ(teste::ler(pasta_dados_ / nomes[1]), conteudo) << "kept byte for byte";
  }
}

// Corruption between saves is caught by salvar_biblioteca itself, which sets the file aside with a
// warning and still writes the library.
TEST_F(Biblioteca, ArquivoEstragadoDuranteOUsoTambemEGuardado) {
  Modelos modelos = Modelos::object();
  modelos["A"] = Modelos::object();
  models::salvar_biblioteca(arquivo_, modelos, "A");
  // Broken twice in the same second: the second copy set aside must not replace the first.
  for (const std::string estrago : {"{quebrado", "{quebrado de novo"}) {
    teste::escrever(arquivo_, estrago);
    const auto aviso = models::salvar_biblioteca(arquivo_, modelos, "A");
    EXPECT_NE(texto(aviso).find("modelos.json.ilegivel-"), std::string::npos);
    EXPECT_EQ(models::carregar_biblioteca(arquivo_).modelos, modelos);
  }
  const auto nomes = teste::entradas(pasta_dados_);
  ASSERT_EQ(nomes.size(), 3u);
  std::vector<std::string> guardados = {teste::ler(pasta_dados_ / nomes[1]),
                                        teste::ler(pasta_dados_ / nomes[2])};
  // Sorted because the test does not fix which copy's name sorts first.
  std::sort(guardados.begin(), guardados.end());
  EXPECT_EQ(guardados, (std::vector<std::string>{"{quebrado", "{quebrado de novo"}));
}

// With AoLerIlegivel::deixar the load reports the reason and says nothing was altered, and the
// file stays the only entry.
TEST_F(Biblioteca, SoLeituraNaoMudaNadaDeLugar) {
  teste::escrever(arquivo_, "{quebrado");
  const auto lida = models::carregar_biblioteca(arquivo_, models::AoLerIlegivel::deixar);
  EXPECT_TRUE(lida.modelos.empty());
  // In "{quebrado" the 'q' at byte 2 is where a quoted key was expected.
  EXPECT_NE(texto(lida.aviso)
                .find("(o conteudo nao e JSON valido, erro perto do byte 2). Nada foi alterado."),
            std::string::npos)
      << texto(lida.aviso);
  EXPECT_EQ(teste::entradas(pasta_dados_), std::vector<std::string>{"modelos.json"});
}

#ifndef _WIN32
// A library that cannot be opened says nothing of its content: it is neither set aside nor
// replaced.
TEST_F(Biblioteca, ArquivoQueNaoAbreFicaOndeEsta) {
  // A folder, a FIFO and a link to itself cannot be read as a file. The load warns, and the save
  // throws without moving or replacing the entry.
  const struct {
    const char* nome;
    void (*criar)(const fs::path&);
    const char* motivo;
  } casos[] = {
      {"pasta", [](const fs::path& p) { fs::create_directory(p); }, "e uma pasta, nao um arquivo"},
      {"FIFO", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); },
       "nao e um arquivo comum (e um FIFO)"},
      {"laco", [](const fs::path& p) { fs::create_symlink(p.filename(), p); },
       "laco de links simbolicos"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    fs::remove_all(pasta_dados_);
    fs::create_directories(pasta_dados_);
    c.criar(arquivo_);
    const auto lida = models::carregar_biblioteca(arquivo_);
    EXPECT_TRUE(lida.modelos.empty());
    EXPECT_NE(texto(lida.aviso).find("nao pode ser aberta"), std::string::npos)
        << texto(lida.aviso);
    EXPECT_NE(texto(lida.aviso).find(c.motivo), std::string::npos) << texto(lida.aviso);
    EXPECT_THROW(models::salvar_biblioteca(arquivo_, Modelos::object(), ""), std::exception);
    EXPECT_EQ(teste::entradas(pasta_dados_), std::vector<std::string>{"modelos.json"});
  }
}

// Only regular files named like our temporaries and written a while ago are removed. A name such
// as tmp-nota, a symbolic link and a file written just now are left alone.
TEST_F(Biblioteca, TemporariosOrfaosSaoRemovidosSoOsNossos) {
  const fs::path& dados = pasta_dados_;
  // A dead process's temporaries, an older version's, and what is not ours (a link, a user's file).
  const std::vector<std::string> orfaos = {"modelos.json.tmp-2000000000-00aa11bb22cc33dd",
                                           "modelos.json.tmp-123456789",
                                           "prefs.json.tmp-2000000000-0f"};
  const std::vector<std::string> alheios = {"modelos.json.tmp-nota", "prefs.json.bak",
                                            "modelos.json.tmp-1-link"};
  for (const auto& n : orfaos) teste::escrever(dados / n, "x");
  teste::escrever(dados / alheios[0], "x");
  teste::escrever(dados / alheios[1], "x");
  fs::create_symlink("prefs.json.bak", dados / alheios[2]);
  const auto antes = fs::file_time_type::clock::now() - std::chrono::minutes(5);
  for (const auto& n : orfaos) fs::last_write_time(dados / n, antes);
  teste::escrever(dados / "modelos.json.tmp-2000000000-1234",
                  "escrito agora: pode ser de outra maquina");
  // One call per target file; the second call is what removes the prefs.json temporary.
  for (const char* alvo : {"modelos.json", "prefs.json"})
    models::remover_temporarios_de(dados / alvo);
  std::vector<std::string> esperadas = alheios;
  esperadas.push_back("modelos.json.tmp-2000000000-1234");
  std::sort(esperadas.begin(), esperadas.end());
  EXPECT_EQ(teste::entradas(dados), esperadas);
}
#endif

TEST_F(Biblioteca, BibliotecaQueNaoEObjetoNaoEGravada) {
  // Anything but an object is refused with std::invalid_argument before any file is created.
  EXPECT_THROW(models::salvar_biblioteca(arquivo_, Modelos::array(), ""), std::invalid_argument);
  EXPECT_FALSE(fs::exists(arquivo_));
}

TEST_F(Biblioteca, FalhaDeGravacaoSobeParaQuemChamou) {
  // The library path does not create the data folder again: a removed folder fails the save.
  fs::remove_all(pasta_dados_);
  EXPECT_ANY_THROW(models::salvar_biblioteca(arquivo_, Modelos::object(), ""));
}

#ifndef _WIN32
TEST_F(Biblioteca, GravacaoInterrompidaDeixaABibliotecaAntigaIntacta) {
  Modelos antigos = Modelos::object();
  antigos["Antigo"] = {{"qualidade", 92}};
  models::salvar_biblioteca(arquivo_, antigos, "Antigo");
  const auto antes = teste::ler(arquivo_);

  Modelos grandes = Modelos::object();
  // 200 models make the new text far longer than the limit of the old size plus 100 bytes.
  for (int i = 0; i < 200; ++i)
    grandes["Modelo " + std::to_string(i)] = {{"saida", "/uma/pasta/longa"}};
  {
    // Fails mid-write, as a full disk would: the new text is far longer than the limit.
    teste::LimiteTamanhoArquivo limite(antes.size() + 100);
    EXPECT_ANY_THROW(models::salvar_biblioteca(arquivo_, grandes, "Modelo 1"));
  }
  // After the failed save the old bytes are intact, and no temporary remains beside them.
  EXPECT_EQ(teste::ler(arquivo_), antes);
  EXPECT_EQ(teste::entradas(pasta_dados_), std::vector<std::string>{"modelos.json"})
      << "no temporary file left behind";
  EXPECT_EQ(models::carregar_biblioteca(arquivo_).modelos, antigos);
}
#endif

}  // namespace
