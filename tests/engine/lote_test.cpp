// The batch: plan, names, logos, failures that skip one image and failures that stop the run.
#include "engine/lote/lote.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <mutex>
#include <set>

#include "engine/psd/foto_psd.h"
#include "tests/engine/fixtures.h"
#include "tests/engine/psd_sintetico.h"

namespace {

namespace fs = std::filesystem;
using engine::Area;

Area arte(const std::string& pasta, double x0 = 0.25, double y0 = 0.25, double x1 = 0.75,
          double y1 = 0.75) {
  return teste::nova_area(engine::TipoArea::arte, pasta, x0, y0, x1, y1, 1.0);
}

Area fixo(const std::string& logo, double x0 = 0.0, double y0 = 0.0, double x1 = 0.5,
          double y1 = 0.5) {
  return teste::nova_area(engine::TipoArea::fixo, logo, x0, y0, x1, y1, 1.0);
}

// What a run said and made.
struct Execucao {
  int retorno = -1;  // the run's counter
  engine::ContagemLote contagem;
  std::vector<engine::EventoLote> eventos;  // all but progress
  std::vector<std::pair<int, int>> progresso;
  std::set<std::string> arquivos;  // relative to the output folder, files only

  // Events of that kind; only those about `arquivo` when it is given. Failures must say why.
  int contar(engine::TipoEvento tipo, const std::string& arquivo = "") const {
    return static_cast<int>(std::count_if(eventos.begin(), eventos.end(), [&](const auto& e) {
      const bool falha =
          e.tipo == engine::TipoEvento::falhou || e.tipo == engine::TipoEvento::mockup_defeituoso;
      EXPECT_EQ(falha, e.motivo != plataforma::Falha{}) << e.arquivo;
      return e.tipo == tipo && (arquivo.empty() || e.arquivo == arquivo);
    }));
  }
};

std::set<std::string> arquivos_em(const fs::path& pasta) {
  std::set<std::string> nomes;
  if (!fs::exists(pasta)) return nomes;
  for (const auto& e : fs::recursive_directory_iterator(pasta)) {
    if (e.is_regular_file()) nomes.insert(fs::relative(e.path(), pasta).generic_string());
  }
  return nomes;
}

// `so_a_primeira`: the plan of the one-image test.
Execucao rodar(const std::vector<std::string>& mockups, const std::vector<Area>& areas,
               const fs::path& saida, engine::OpcoesLote op = {}, bool so_a_primeira = false) {
  Execucao ex;
  std::mutex m;
  op.evento = [&](const engine::EventoLote& e) {
    std::lock_guard t(m);
    if (e.tipo == engine::TipoEvento::progresso) {
      ex.progresso.emplace_back(e.feito, e.total);
    } else {
      ex.eventos.push_back(e);
    }
  };
  if (so_a_primeira) {
    engine::Plano plano = engine::planejar(mockups, areas, op);
    plano.so_a_primeira();
    ex.contagem = engine::gerar_lote(plano, saida.string(), op);
  } else {
    ex.contagem = engine::gerar_lote(mockups, areas, saida.string(), op);
  }
  ex.retorno = ex.contagem.contadas();
  ex.arquivos = arquivos_em(saida);
  return ex;
}

// Mockups m1, m2, m3 (grey 40 x 40 JPEG) and art folders as asked. The mockups are as fine as the
// batch's default quality, so their outputs copy the photo's blocks outside the areas.
class Lote : public ::testing::Test {
 protected:
  std::string mockup(const std::string& nome) {
    return teste::salvar_jpeg(teste::cor_lisa(40, 40, {128, 128, 128, 255}),
                              pasta / ("mockups/" + nome));
  }
  std::string artes(const std::string& pasta_nome, const std::vector<std::string>& nomes,
                    teste::Cor cor = {0, 0, 255, 255}) {
    for (const auto& n : nomes) teste::salvar_cor(pasta / (pasta_nome + "/" + n), 8, 8, cor);
    fs::create_directories(pasta.caminho() / pasta_nome);
    return pasta / pasta_nome;
  }
  std::vector<std::string> numerados(int n) {
    std::vector<std::string> nomes;
    for (int i = 0; i < n; ++i) nomes.push_back("a" + std::to_string(10 + i) + ".png");
    return nomes;
  }
  fs::path saida() const { return pasta.caminho() / "saida"; }

  teste::PastaTemp pasta;
};

TEST_F(Lote, PlanoContaImagensPorMockup) {
  const auto dez = artes("dez", numerados(10));
  const auto sete = artes("sete", numerados(7));
  const auto zero = artes("zero", {});
  const auto cinco = artes("cinco", numerados(5));
  const Area outro = teste::nova_area(engine::TipoArea::outro, dez, 0, 0, 1, 1);
  const struct {
    const char* nome;
    std::vector<Area> areas;
    int N;
    std::size_t pastas;
  } casos[] = {
      {"10 e 7", {arte(dez), arte(sete)}, 7, 2},
      {"0 e 5", {arte(zero), arte(cinco)}, 0, 2},
      {"sem area de arte", {fixo("x.png")}, 1, 0},
      {"nenhuma area", {}, 1, 0},
      {"tipo desconhecido", {outro}, 1, 0},
      {"mesma pasta duas vezes", {arte(dez), arte(dez)}, 10, 1},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    const auto plano = engine::planejar_areas(c.areas);
    EXPECT_EQ(plano.N, c.N);
    EXPECT_EQ(plano.arts_por_pasta.size(), c.pastas);
  }
  Area sem_caminho = arte(dez);
  sem_caminho.caminho.reset();
  EXPECT_ANY_THROW(engine::planejar_areas({sem_caminho}));
}

TEST_F(Lote, ModosDeNomeEFormatos) {
  const std::vector<std::string> mockups = {mockup("m1.jpg"), mockup("m2.jpg"),
                                            mockup("camiseta-preta.jpg")};
  const auto leao = artes("leao", {"Leao.png"});
  using engine::FormatoSaida;
  using engine::Nomeacao;
  const struct {
    Nomeacao nomeacao;
    FormatoSaida fmt;
    std::set<std::string> arquivos;
  } casos[] = {
      {Nomeacao::numero, FormatoSaida::jpeg, {"Leao 1.jpg", "Leao 2.jpg", "Leao 3.jpg"}},
      {Nomeacao::numero, FormatoSaida::png, {"Leao 1.png", "Leao 2.png", "Leao 3.png"}},
      {Nomeacao::arte_mockup,
       FormatoSaida::png,
       {"Leao m1.png", "Leao m2.png", "Leao camiseta-preta.png"}},
      {Nomeacao::mockup,
       FormatoSaida::jpeg,
       {"m1_Leao.jpg", "m2_Leao.jpg", "camiseta-preta_Leao.jpg"}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(engine::extensao(c.fmt));
    fs::remove_all(saida());
    const auto ex = rodar(mockups, {arte(leao)}, saida(), {.fmt = c.fmt, .nomeacao = c.nomeacao});
    EXPECT_EQ(ex.retorno, 3);
    EXPECT_EQ(ex.arquivos, c.arquivos);
  }
}

// A layered mockup file is its stack composited: the design lands on it as on a photo, and what
// lies outside the area is the composite's own pixels. A damaged one is said and skipped; what one
// uses that is not drawn is said.
TEST_F(Lote, MockupEmCamadas) {
  const std::string psd = pasta / "mockups/camiseta [frente] $1.psd";
  fs::create_directories(pasta.caminho() / "mockups");
  fs::copy_file(fs::path(DADOS_TESTE_PSD) / "recorte.psd", plataforma::caminho_fs(psd));
  const auto ruim = pasta / "mockups/ruim.psd";
  teste::escrever_texto(ruim, "nao e psd");
  // What is not drawn is said once for its mockup.
  teste::PsdSintetico com_ajuste;
  com_ajuste.camada(teste::CamadaSintetica::pixels("Base", 4, 4));
  com_ajuste.camada(teste::CamadaSintetica::com_bloco("Curvas 1", "curv"));
  const auto ajuste = pasta / "mockups/ajuste.psd";
  const auto bytes = com_ajuste.bytes();
  std::ofstream(plataforma::caminho_fs(ajuste), std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  const auto a = artes("artes", {"A.png"});
  const auto ex = rodar({ruim, psd, ajuste}, {arte(a, 0, 0, 0.25, 0.25)}, saida(),
                        {.fmt = engine::FormatoSaida::png});
  EXPECT_EQ(ex.contar(engine::TipoEvento::mockup_defeituoso, "ruim.psd"), 1);
  EXPECT_EQ(ex.contar(engine::TipoEvento::aviso_psd), 1);
  for (const auto& e : ex.eventos)
    if (e.tipo == engine::TipoEvento::aviso_psd) {
      EXPECT_EQ(e.arquivo, "ajuste.psd");
      EXPECT_EQ(e.aviso,
                (engine::psd::Aviso{engine::psd::TipoAviso::camada_de_ajuste, "Curvas 1", "curv"}));
    }
  ASSERT_EQ(ex.arquivos, (std::set<std::string>{"A 2.png", "A 3.png"}));
  const engine::Imagem feita =
      engine::abrir_imagem(plataforma::texto_utf8(saida() / "A 2.png")).decodificar();
  const engine::Imagem composta = engine::psd::foto_psd(psd);
  ASSERT_EQ(feita.largura(), 32);
  ASSERT_EQ(feita.altura(), 24);
  EXPECT_EQ(teste::pixel(feita, 2, 2), (teste::Cor{0, 0, 255, 255}));
  for (auto [x, y] : {std::pair{20, 15}, {16, 12}, {31, 23}})
    EXPECT_EQ(teste::pixel(feita, x, y), teste::pixel(composta, x, y)) << x << "," << y;
}

// A batch split into parts: each part makes its share, a contiguous run of the plan, and together
// they make exactly the files of the whole batch, byte for byte (names, numbering, skipped photos).
TEST_F(Lote, PartesSomamOLoteInteiro) {
  const std::vector<std::string> mockups = {mockup("m1.jpg"), (pasta / "sumiu.jpg"),
                                            mockup("m3.jpg"), mockup("m4.jpg")};
  const auto pasta_artes = artes("artes", numerados(5));
  const std::vector<Area> areas = {arte(pasta_artes), fixo(pasta / "sumiu.png")};
  auto bytes = [](const fs::path& raiz) {
    std::map<std::string, std::string> b;
    for (const auto& nome : arquivos_em(raiz)) b[nome] = teste::ler_bytes(raiz / nome);
    return b;
  };
  for (const bool paralelo : {false, true}) {
    const fs::path inteiro = pasta.caminho() / "inteiro";
    fs::remove_all(inteiro);
    const engine::OpcoesLote base{.agrupar_por_arte = true, .paralelo = paralelo};
    rodar(mockups, areas, inteiro, base);
    for (const int n : {2, 3, 7}) {
      SCOPED_TRACE(std::to_string(n) + (paralelo ? " paralelo" : " sequencial"));
      const fs::path partes = pasta.caminho() / ("partes-" + std::to_string(n));
      std::vector<int> por_mockup(mockups.size());
      int sem_mockup = 0;
      for (int k = 1; k <= n; ++k) {
        engine::OpcoesLote op = base;
        op.parte = {k, n};
        const auto ex = rodar(mockups, areas, partes, op);
        // The photo that is missing counts its share of the part as never made (a part may fall
        // wholly on it, and then counts nothing else).
        EXPECT_EQ(ex.contagem.gravadas + ex.contagem.sem_mockup, op.parte.imagens(4, 5));
        if (ex.contagem.gravadas > 0) {
          ASSERT_FALSE(ex.progresso.empty());
          // The bar's total leaves out what the missing photo would have given.
          EXPECT_EQ(ex.progresso.back().second, op.parte.imagens(4, 5) - ex.contagem.sem_mockup);
        }
        sem_mockup += ex.contagem.sem_mockup;
      }
      EXPECT_EQ(sem_mockup, 5);
      EXPECT_EQ(bytes(partes), bytes(inteiro));
    }
  }
}

// The parts' runs follow one another, cover the plan once and differ in size by one image at most.
TEST(Parte, FaixasContiguasCobremOPlano) {
  for (const long long total : {0LL, 1LL, 7LL, 144LL, 1000003LL}) {
    for (const int n : {1, 2, 3, 7, 50}) {
      SCOPED_TRACE(std::to_string(total) + " em " + std::to_string(n));
      long long fim_anterior = 0, menor = total, maior = 0;
      for (int k = 1; k <= n; ++k) {
        const engine::Parte p{k, n};
        EXPECT_EQ(p.inicio(total), fim_anterior);
        fim_anterior = p.fim(total);
        menor = std::min(menor, p.fim(total) - p.inicio(total));
        maior = std::max(maior, p.fim(total) - p.inicio(total));
      }
      EXPECT_EQ(fim_anterior, total);
      EXPECT_LE(maior - menor, 1);
    }
  }
}

TEST_F(Lote, NomesDoDesignSemArte) {
  const std::vector<std::string> mockups = {mockup("m1.jpg"), mockup("m2.jpg"), mockup("m3.jpg")};
  const auto logo = teste::salvar_cor(pasta / "marca.png", 4, 4, {255, 0, 0, 255});
  EXPECT_EQ(rodar(mockups, {fixo(logo)}, saida()).arquivos,
            (std::set<std::string>{"marca 1.jpg", "marca 2.jpg", "marca 3.jpg"}));
  fs::remove_all(saida());
  // No fixed and no art area: one plain copy per mockup, named after it.
  const auto ex =
      rodar(mockups, {teste::nova_area(engine::TipoArea::outro, "", 0, 0, 1, 1)}, saida());
  EXPECT_EQ(ex.arquivos, (std::set<std::string>{"m1 1.jpg", "m2 2.jpg", "m3 3.jpg"}));
  // An artwork whose short name is only blanks and dots is named "arte".
  fs::remove_all(saida());
  EXPECT_EQ(rodar({mockups[0]}, {arte(artes("pontos", {" ...png"}))}, saida()).arquivos,
            (std::set<std::string>{"arte 1.jpg"}));
}

TEST_F(Lote, AgruparPorArtePulandoExistentes) {
  const std::vector<std::string> mockups = {mockup("m1.jpg"), mockup("m2.jpg")};
  const auto a = artes("artes", {"Gato.png", "Leao.png"});
  engine::OpcoesLote op{.agrupar_por_arte = true};
  const auto primeira = rodar(mockups, {arte(a)}, saida(), op);
  EXPECT_EQ(primeira.arquivos, (std::set<std::string>{"Gato/Gato 1.jpg", "Gato/Gato 2.jpg",
                                                      "Leao/Leao 1.jpg", "Leao/Leao 2.jpg"}));
  const auto antes = fs::last_write_time(saida() / "Gato/Gato 1.jpg");
  op.pular_existentes = true;
  for (bool paralelo : {true, false}) {
    op.paralelo = paralelo;
    const auto segunda = rodar(mockups, {arte(a)}, saida(), op);
    EXPECT_EQ(segunda.retorno, 4);
    EXPECT_EQ(segunda.contagem.puladas, 4);
    EXPECT_TRUE(segunda.contagem.tudo_certo());
    EXPECT_EQ(segunda.contar(engine::TipoEvento::ja_existia), 4);
    EXPECT_EQ(fs::last_write_time(saida() / "Gato/Gato 1.jpg"), antes);
  }
}

TEST_F(Lote, MockupFaltandoGastaSeuNumero) {
  const std::vector<std::string> mockups = {mockup("m1.jpg"), pasta / "mockups/sumiu.jpg",
                                            mockup("m3.jpg")};
  const auto a = artes("artes", {"A.png", "B.png"});
  for (bool paralelo : {true, false}) {
    SCOPED_TRACE(paralelo);
    fs::remove_all(saida());
    const auto ex = rodar(mockups, {arte(a)}, saida(), {.paralelo = paralelo});
    EXPECT_EQ(ex.arquivos, (std::set<std::string>{"A 1.jpg", "B 1.jpg", "A 3.jpg", "B 3.jpg"}));
    EXPECT_EQ(ex.retorno, 4);
    EXPECT_EQ(ex.contagem.gravadas, 4);
    EXPECT_EQ(ex.contagem.sem_mockup, 2);  // the two images the missing mockup would have given
    EXPECT_FALSE(ex.contagem.tudo_certo());
    EXPECT_EQ(ex.contar(engine::TipoEvento::mockup_ausente, "sumiu.jpg"), 1);
    EXPECT_EQ(ex.contar(engine::TipoEvento::gravada), 4);
    // The bar's total drops the images that will never be made, so the bar ends full.
    ASSERT_EQ(ex.progresso.size(), 5u);
    EXPECT_EQ(ex.progresso.back(), std::make_pair(4, 4));
  }
}

TEST_F(Lote, MockupComDefeitoETruncado) {
  const auto bom = mockup("bom.jpg");
  const auto texto = pasta / "mockups/texto.jpg";
  teste::escrever_texto(texto, "nao e imagem");
  // A JPEG cut in half gives no images: its lower half would be invented.
  const auto cortado = teste::cortar(teste::salvar(teste::detalhe(300, 200), pasta / "inteiro.jpg"),
                                     pasta / "mockups/cortado.jpg", 0.5);
  const auto a = artes("artes", {"A.png"});
  for (bool paralelo : {true, false}) {
    SCOPED_TRACE(paralelo);
    fs::remove_all(saida());
    const auto ex = rodar({texto, cortado, bom}, {arte(a)}, saida(), {.paralelo = paralelo});
    EXPECT_EQ(ex.contar(engine::TipoEvento::mockup_defeituoso, "texto.jpg"), 1);
    EXPECT_EQ(ex.contar(engine::TipoEvento::mockup_defeituoso, "cortado.jpg"), 1);
    EXPECT_EQ(ex.arquivos, (std::set<std::string>{"A 3.jpg"}));
    EXPECT_EQ(ex.retorno, 1);
    EXPECT_EQ(ex.contagem.sem_mockup, 2);
  }
}

TEST_F(Lote, FalhaDeUmaImagemNaoParaOLote) {
  const auto a = artes("artes", {"A.png", "B.png", "C.png"});
  // A box a thousand photos wide: placing into it is refused for every image.
  const Area enorme = arte(a, 0, 0, 1000, 1000);
  const struct {
    const char* nome;
    std::function<void()> preparar;
    Area area;
    bool agrupar;
    std::vector<std::string> falhas;
    std::set<std::string> arquivos;
  } casos[] = {
      {"arte que nao e imagem",
       [&] { teste::escrever_texto(pasta / "artes/B.png", "lixo"); },
       arte(a),
       false,
       {"B 1.jpg"},
       {"A 1.jpg", "C 1.jpg"}},
      {"area grande demais", [] {}, enorme, false, {"A 1.jpg", "B 1.jpg", "C 1.jpg"}, {}},
      {"pasta do grupo ocupada por um arquivo",
       [&] { teste::escrever_texto((saida() / "B").string(), "x"); },
       arte(a),
       true,
       {"B 1.jpg"},
       {"A/A 1.jpg", "B", "C/C 1.jpg"}},
      {"saida ocupada por uma pasta",
       [&] { fs::create_directories(saida() / "B 1.jpg"); },
       arte(a),
       false,
       {"B 1.jpg"},
       {"A 1.jpg", "C 1.jpg"}},
  };
  const auto m1 = mockup("m1.jpg");
  for (const auto& c : casos) {
    for (bool paralelo : {true, false}) {
      SCOPED_TRACE(std::string(c.nome) + (paralelo ? ", paralelo" : ", sequencial"));
      fs::remove_all(saida());
      artes("artes", {"A.png", "B.png", "C.png"});
      c.preparar();
      const auto ex =
          rodar({m1}, {c.area}, saida(), {.agrupar_por_arte = c.agrupar, .paralelo = paralelo});
      EXPECT_EQ(ex.retorno, 3);
      EXPECT_EQ(ex.contagem.falhas, static_cast<int>(c.falhas.size()));
      EXPECT_EQ(ex.contagem.gravadas, 3 - static_cast<int>(c.falhas.size()));
      for (const auto& f : c.falhas) {
        EXPECT_EQ(ex.contar(engine::TipoEvento::falhou, f), 1) << f;
      }
      EXPECT_EQ(ex.contar(engine::TipoEvento::falhou), static_cast<int>(c.falhas.size()));
      EXPECT_EQ(ex.contar(engine::TipoEvento::gravada), 3 - static_cast<int>(c.falhas.size()));
      EXPECT_EQ(ex.arquivos, c.arquivos);
      // The first failure is kept, with its file, for the message at the end of the run.
      ASSERT_TRUE(ex.contagem.primeira_falha);
      EXPECT_TRUE(std::any_of(c.falhas.begin(), c.falhas.end(), [&](const std::string& f) {
        return ex.contagem.primeira_falha->arquivo == f;
      })) << ex.contagem.primeira_falha->arquivo;
      EXPECT_NE(ex.contagem.primeira_falha->falha, plataforma::Falha{});
    }
  }
}

TEST_F(Lote, FalhasDaExecucaoInteira) {
  const std::vector<std::string> mockups = {mockup("m1.jpg")};
  const auto vazia = artes("vazia", {});
  try {
    rodar(mockups, {arte(artes("cheia", {"A.png"})), arte(vazia)}, saida());
    ADD_FAILURE();
  } catch (const plataforma::ErroFalha& e) {
    EXPECT_EQ(e.falha(), plataforma::Falha(plataforma::TipoFalha::pasta_de_artes_vazia, vazia));
  }
  EXPECT_TRUE(fs::is_directory(saida()));  // made before the plan
  teste::escrever_texto(pasta / "logo.png", "nao decodifica");
  EXPECT_THROW(rodar(mockups, {fixo(pasta / "logo.png")}, saida()), engine::ErroImagem);
  EXPECT_TRUE(arquivos_em(saida()).empty());
  teste::escrever_texto(pasta / "arquivo", "x");
  EXPECT_ANY_THROW(rodar(mockups, {}, pasta / "arquivo/saida"));
  EXPECT_THROW(engine::verificar_pasta_de_saida(pasta / "arquivo/saida"), std::runtime_error);
  // The probe of a folder that takes files leaves nothing in it.
  engine::verificar_pasta_de_saida((saida() / "sonda").string());
  EXPECT_TRUE(fs::is_directory(saida() / "sonda"));
  EXPECT_TRUE(arquivos_em(saida() / "sonda").empty());
  EXPECT_EQ(rodar({}, {}, saida() / "nova").retorno, 0);
  EXPECT_TRUE(fs::is_directory(saida() / "nova"));
}

// Colour of the output at (x, y).
teste::Cor cor_em(const fs::path& arquivo, int x, int y) {
  return teste::pixel(engine::abrir_imagem(arquivo.string()).decodificar(), x, y);
}

bool perto(teste::Cor a, teste::Cor b) {
  for (int k = 0; k < 3; ++k) {
    if (std::abs(a[k] - b[k]) > 12) return false;
  }
  return true;
}

TEST_F(Lote, LogoPorMockupEOrdemDeDesenho) {
  const auto m1 = mockup("m1.jpg");
  const auto m2 = mockup("m2.jpg");
  const auto vermelho = teste::salvar_cor(pasta / "vermelho.png", 8, 8, {255, 0, 0, 255});
  Area logo = fixo(vermelho, 0.0, 0.0, 0.5, 0.5);
  logo.por_mockup = engine::LogosPorMockup{{"m2", pasta / "apagado.png"}};
  // The art area comes first in the list and overlaps the logo; logos are drawn first anyway.
  const auto azul = artes("azul", {"A.png"}, {0, 0, 255, 255});
  const auto ex = rodar({m1, m2}, {arte(azul, 0.25, 0.25, 0.75, 0.75), logo}, saida());
  ASSERT_EQ(ex.retorno, 2);
  EXPECT_TRUE(perto(cor_em(saida() / "A 1.jpg", 5, 5), {255, 0, 0}));      // logo
  EXPECT_TRUE(perto(cor_em(saida() / "A 1.jpg", 15, 15), {0, 0, 255}));    // art over the logo
  EXPECT_TRUE(perto(cor_em(saida() / "A 2.jpg", 5, 5), {128, 128, 128}));  // deleted: no logo
  EXPECT_TRUE(perto(cor_em(saida() / "A 2.jpg", 25, 25), {0, 0, 255}));
}

TEST_F(Lote, AreasPareiamArtesPelaPosicao) {
  const auto a = artes("a", {"1.png", "2.png"}, {255, 0, 0, 255});
  const auto b = artes("b", {"x.png", "y.png", "z.png"}, {0, 255, 0, 255});
  const auto ex = rodar({mockup("m.jpg")}, {arte(a, 0, 0, 0.5, 1), arte(b, 0.5, 0, 1, 1)}, saida());
  EXPECT_EQ(ex.arquivos, (std::set<std::string>{"1 1.jpg", "2 1.jpg"}));
  EXPECT_TRUE(perto(cor_em(saida() / "2 1.jpg", 10, 10), {255, 0, 0}));
  EXPECT_TRUE(perto(cor_em(saida() / "2 1.jpg", 30, 10), {0, 255, 0}));
}

TEST_F(Lote, NomesIguaisNuncaSeSobrescrevem) {
  // "a.png" and "a.jpg" would give the same file name: the later one is numbered, both are whole.
  const auto a = artes("artes", {"a.png"});
  teste::salvar_cor(pasta / "artes/a.jpg", 8, 8, {0, 255, 0, 255});
  const auto ex = rodar({mockup("m.jpg")}, {arte(a)}, saida());
  EXPECT_EQ(ex.retorno, 2);
  EXPECT_EQ(ex.arquivos, (std::set<std::string>{"a 1.jpg", "a 1 (2).jpg"}));
  for (const char* nome : {"a 1.jpg", "a 1 (2).jpg"}) {
    EXPECT_NO_THROW(engine::abrir_imagem((saida() / nome).string()).decodificar()) << nome;
  }
}

TEST_F(Lote, UmaSoComPrimeiroMockupFaltando) {
  const auto ex = rodar({pasta / "mockups/sumiu.jpg", mockup("m2.jpg"), mockup("m3.jpg")},
                        {arte(artes("artes", {"A.png", "B.png"}))}, saida(), {}, true);
  EXPECT_EQ(ex.retorno, 1);
  EXPECT_EQ(ex.arquivos, (std::set<std::string>{"A 2.jpg"}));
}

TEST_F(Lote, BaseGrandeEReduzida) {
  const auto grande = teste::salvar_cor(pasta / "mockups/g.jpg", 200, 100, {128, 128, 128, 255});
  rodar({grande}, {arte(artes("artes", {"A.png"}))}, saida(), {.max_saida_mp = 5000});
  const auto img = engine::abrir_imagem((saida() / "A 1.jpg").string());
  EXPECT_EQ(img.largura(), 100);
  EXPECT_EQ(img.altura(), 50);
}

}  // namespace
