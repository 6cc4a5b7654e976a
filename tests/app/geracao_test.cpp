// Runs from the window's buttons on a small real batch: states of the three buttons, pause and
// cancel, the one-image test and its preview, and a window closed mid-run.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

#include "app/painel_geracao.h"
#include "app/painel_mockups.h"
#include "app/painel_modelos.h"
#include "app_teste.h"
#include "engine/entrada/imagem.h"
#include "plataforma/plataforma.h"
#include "tests/engine/fixtures.h"

namespace {

using app_teste::interp;
namespace fs = std::filesystem;

class Geracao : public app_teste::Janela {
 protected:
  // `n_mockups` photos of w x h and `n_artes` artworks, one art area, output into "saida".
  app::App& preparar(int n_mockups, int n_artes, int w = 60, int h = 40) {
    auto& a = abrir();
    std::vector<std::string> mockups;
    for (int i = 0; i < n_mockups; ++i) {
      mockups.push_back(teste::salvar_cor(
          plataforma::texto_utf8(pasta / "fotos" / ("m" + std::to_string(i) + ".jpg")), w, h,
          {200, 200, 200, 255}));
    }
    for (int i = 0; i < n_artes; ++i) {
      teste::salvar_cor(
          plataforma::texto_utf8(pasta / "artes" / ("Arte " + std::to_string(i) + ".png")), 20, 20,
          {0, 0, 200, 255});
    }
    a.lista_mockups.caminhos = mockups;
    a.mockups()._atualiza_mockups();
    a.lista_areas.carregar({teste::nova_area(
        engine::TipoArea::arte, plataforma::texto_utf8(pasta / "artes"), 0.2, 0.2, 0.8, 0.8)});
    a.geracao().pasta_saida.set(saida());
    return a;
  }
  std::string saida() const { return plataforma::texto_utf8(pasta / "saida"); }
  std::string texto(const tk::Widget& w, const char* opcao = "-text") {
    return w.cget(opcao).text();
  }
  // Caption and state of the three run buttons.
  std::vector<std::string> botoes() {
    auto& g = app->geracao();
    return {texto(g.btn_gerar), texto(g.btn_gerar, "-state"), texto(g.btn_teste, "-state"),
            texto(g.btn_pausar), texto(g.btn_pausar, "-state")};
  }
  void clicar(const tk::Widget& botao) { interp().eval({botao, "invoke"}); }
  // Runs the event loop until the run buttons are idle again (or a generous time runs out).
  void ate_ficar_ocioso() {
    for (int i = 0; i < 6000; ++i) {
      interp().update();
      if (botoes() == OCIOSO) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ADD_FAILURE() << "a execucao nao terminou";
  }
  std::string log() { return app->geracao().log.call({"get", "1.0", "end-1c"}).text(); }
  std::vector<std::string> arquivos_de_saida() {
    std::vector<std::string> v;
    std::error_code ec;
    for (const auto& e : fs::recursive_directory_iterator(pasta / "saida", ec)) {
      if (e.is_regular_file()) v.push_back(plataforma::texto_utf8(e.path().filename()));
    }
    return v;
  }

  const std::vector<std::string> OCIOSO = {"GERAR MOCKUPS", "normal", "normal", "Pausar",
                                           "disabled"};
};

TEST_F(Geracao, LoteCompletoPeloBotao) {
  auto& a = preparar(2, 3);
  EXPECT_EQ(botoes(), OCIOSO);
  dialogos->resposta = "ok";
  clicar(a.geracao().btn_gerar);
  EXPECT_EQ(botoes(),
            (std::vector<std::string>{"CANCELAR", "normal", "disabled", "Pausar", "normal"}));
  ate_ficar_ocioso();
  EXPECT_EQ(arquivos_de_saida().size(), 6u);
  ASSERT_EQ(dialogos->mensagens.size(), 2u);
  EXPECT_EQ(dialogos->mensagens[0].titulo, "Confirmar geracao");
  EXPECT_EQ(dialogos->mensagens[0].texto,
            "Vou gerar 6 imagem(ns).\n2 mockup(s) x 3 arte(s) por mockup.\nPasta: " + saida() +
                "\nFormato: JPG (qualidade 92)\n\nContinuar?");
  EXPECT_EQ(dialogos->mensagens[1].titulo, "Pronto");
  EXPECT_EQ(dialogos->mensagens[1].texto, "Mockups gerados! Abrir a pasta?");
  EXPECT_TRUE(abertos.empty());  // answered no
  const std::string l = log();
  EXPECT_EQ(l.rfind("Gerando...\n", 0), 0u) << l;
  EXPECT_TRUE(l.ends_with("\nPronto! 6 em '" + saida() + "'\n")) << l;
  EXPECT_NE(l.find("  ok -> Arte 2 2.jpg\n"), std::string::npos) << l;
  EXPECT_EQ(a.geracao().prog.cget("-value").to_double(), 6.0);
  EXPECT_EQ(texto(a.geracao().lbl_prog), "");

  // Asked again with the folder now full: the overwrite warning, and "yes" opens the folder.
  dialogos->mensagens.clear();
  dialogos->resposta = "cancel";
  clicar(a.geracao().btn_gerar);
  EXPECT_EQ(botoes(), OCIOSO);
  ASSERT_EQ(dialogos->mensagens.size(), 1u);
  EXPECT_NE(dialogos->mensagens[0].texto.find(
                "\n\nATENCAO:\n- 6 imagem(ns) deste lote ja existem na pasta"),
            std::string::npos);
}

// A quality below the arrows' steps, as a model or the command may hold it, runs from the window.
TEST_F(Geracao, QualidadeAbaixoDasSetasRoda) {
  auto& a = preparar(1, 1);
  a.geracao().qualidade.set("50");
  dialogos->resposta = "ok";
  clicar(a.geracao().btn_gerar);
  ate_ficar_ocioso();
  ASSERT_EQ(dialogos->mensagens.size(), 2u);
  EXPECT_NE(dialogos->mensagens[0].texto.find("Formato: JPG (qualidade 50)"), std::string::npos)
      << dialogos->mensagens[0].texto;
  EXPECT_EQ(dialogos->mensagens[1].titulo, "Pronto");
  EXPECT_EQ(arquivos_de_saida().size(), 1u);
}

// PNG has no quality: "Qual" is disabled and what it holds never refuses the run.
TEST_F(Geracao, PngNaoLeAQualidade) {
  auto& a = preparar(1, 1);
  a.geracao().qualidade.set("abc");
  a.geracao().formato.set("png");
  EXPECT_EQ(texto(a.geracao().spin_qualidade, "-state"), "disabled");
  dialogos->resposta = "ok";
  clicar(a.geracao().btn_gerar);
  ate_ficar_ocioso();
  EXPECT_EQ(arquivos_de_saida(), std::vector<std::string>{"Arte 0 1.png"});
  a.geracao().formato.set("jpg");
  EXPECT_EQ(texto(a.geracao().spin_qualidade, "-state"), "normal");
}

// The size field: a typed size makes WebP outputs of that long side; one below the smallest, or
// no size at all, starts nothing and says so.
TEST_F(Geracao, TamanhoEWebp) {
  auto& a = preparar(1, 1, 300, 200);
  a.geracao().formato.set("webp");
  for (const char* t : {"63", "grande"}) {
    dialogos->mensagens.clear();
    a.geracao().tamanho.set(t);
    clicar(a.geracao().btn_gerar);
    EXPECT_EQ(botoes(), OCIOSO);
    ASSERT_EQ(dialogos->mensagens.size(), 1u) << t;
    EXPECT_EQ(dialogos->mensagens[0].titulo, "Tamanho invalido");
  }
  a.geracao().tamanho.set("150 px");
  dialogos->resposta = "ok";
  clicar(a.geracao().btn_gerar);
  ate_ficar_ocioso();
  ASSERT_EQ(arquivos_de_saida(), std::vector<std::string>{"Arte 0 1.webp"});
  const auto img = engine::abrir_imagem(plataforma::texto_utf8(pasta / "saida" / "Arte 0 1.webp"));
  EXPECT_EQ(img.largura(), 150);
  EXPECT_EQ(img.altura(), 100);
}

// Confirms every run and answers yes to the question at its end.
struct DialogosSim : app_teste::DialogosGravados {
  std::string message(tk::Icon i, tk::Buttons b, const std::string& t, const std::string& x,
                      const std::string& p) override {
    DialogosGravados::message(i, b, t, x, p);
    return b == tk::Buttons::okcancel ? "ok" : "yes";
  }
};

TEST_F(Geracao, PerguntaFinalAbreAPasta) {
  dialogos = std::make_shared<DialogosSim>();
  auto& a = preparar(1, 1);
  clicar(a.geracao().btn_gerar);
  ate_ficar_ocioso();
  EXPECT_EQ(abertos, std::vector<std::string>{saida()});
}

TEST_F(Geracao, PausarDepoisCancelar) {
  auto& a = preparar(2, 6);
  dialogos->resposta = "ok";
  clicar(a.geracao().btn_gerar);
  clicar(a.geracao().btn_pausar);
  EXPECT_EQ(botoes(),
            (std::vector<std::string>{"CANCELAR", "normal", "disabled", "Continuar", "normal"}));
  clicar(a.geracao().btn_gerar);  // cancels while paused
  EXPECT_EQ(botoes(), (std::vector<std::string>{"Cancelando...", "disabled", "disabled",
                                                "Continuar", "disabled"}));
  ate_ficar_ocioso();
  const auto feitos = arquivos_de_saida().size();
  EXPECT_LT(feitos, 12u);
  const std::string l = log();
  EXPECT_NE(l.find("Pausado.\n"), std::string::npos) << l;
  EXPECT_TRUE(
      l.ends_with("\nParado. " + std::to_string(feitos) + " gerado(s) em '" + saida() + "'\n"))
      << l;
  EXPECT_EQ(dialogos->mensagens.size(), 1u);  // the confirmation only: a cancelled run asks nothing
}

TEST_F(Geracao, PausarERetomar) {
  auto& a = preparar(1, 2);
  dialogos->resposta = "ok";
  clicar(a.geracao().btn_gerar);
  clicar(a.geracao().btn_pausar);
  clicar(a.geracao().btn_pausar);
  EXPECT_EQ(botoes(),
            (std::vector<std::string>{"CANCELAR", "normal", "disabled", "Pausar", "normal"}));
  ate_ficar_ocioso();
  // Said at once, before the run's own first line has come through the queue.
  EXPECT_EQ(log().rfind("Pausado.\nRetomando...\nGerando...\n", 0), 0u) << log();
  EXPECT_EQ(arquivos_de_saida().size(), 2u);
}

// The test image goes to the program's temporary folder: an output of the same name in the output
// folder is left as it was, and nothing is added there.
TEST_F(Geracao, TesteAbreAPrevia) {
  auto& a = preparar(2, 3, 1200, 800);
  teste::escrever_texto(saida() + "/Arte 0 1.jpg", "pronta");
  clicar(a.geracao().btn_teste);
  EXPECT_EQ(botoes(), (std::vector<std::string>{"GERAR MOCKUPS", "disabled", "disabled", "Pausar",
                                                "disabled"}));
  ate_ficar_ocioso();
  EXPECT_TRUE(dialogos->mensagens.empty());  // no confirmation for a test
  EXPECT_EQ(arquivos_de_saida(), std::vector<std::string>{"Arte 0 1.jpg"});
  EXPECT_EQ(teste::ler_bytes(saida() + "/Arte 0 1.jpg"), "pronta");
  EXPECT_TRUE(log().ends_with(
      "Gerando 1 teste...\n  m0.jpg: a foto inteira e gravada de novo (imagem inteira "
      "recodificada: uma imagem so)\n "
      " ok -> Arte 0 1.jpg\n\nTeste "
      "gerado. Abrindo pra conferir...\n"))
      << log();
  const auto& top = a.geracao().janela_teste;
  ASSERT_TRUE(top.exists());
  EXPECT_EQ(interp().eval({"wm", "title", top}).text(), "Previa do teste - Arte 0 1.jpg");
  const auto rotulos = textos(top.path());
  EXPECT_NE(std::find(rotulos.begin(), rotulos.end(), "Arte 0 1.jpg  (1200x800)"), rotulos.end());
  EXPECT_EQ(a.geracao()._preview_ph.width(), 900);  // fitted in 900 x 680
  EXPECT_EQ(a.geracao()._preview_ph.height(), 600);
  // "Abrir no visualizador" hands the file to the desktop; the window stays.
  for (const auto& b : interp().eval({"winfo", "children", top}).elements()) {
    for (const auto& w : interp().eval({"winfo", "children", b}).elements()) {
      if (interp().eval({"winfo", "class", w}).text() == "TButton" &&
          interp().eval({w, "cget", "-text"}).text() == "Abrir no visualizador") {
        interp().eval({w, "invoke"});
      }
    }
  }
  ASSERT_EQ(abertos.size(), 1u);
  const fs::path imagem = plataforma::caminho_fs(abertos[0]);
  EXPECT_EQ(imagem.filename(), "Arte 0 1.jpg");
  // In the program's own temporary folder (Wine may name the system's temporary folder in another
  // form than the one the program was given, so the folder is known by its name).
  EXPECT_EQ(plataforma::texto_utf8(imagem.parent_path().filename()).rfind("marvessa-teste-", 0),
            0u);
  EXPECT_TRUE(fs::exists(imagem));
  abertos.clear();
  interp().eval({"focus", "-force", top});
  interp().eval({"event", "generate", top, "<Escape>"});
  interp().update();
  EXPECT_FALSE(top.exists());

  // A file that cannot be read is handed to the desktop instead.
  teste::escrever_texto(saida() + "/quebrada.jpg", "nao e jpeg");
  a.geracao()._preview_teste(saida() + "/quebrada.jpg");
  EXPECT_EQ(abertos, std::vector<std::string>{saida() + "/quebrada.jpg"});
}

TEST_F(Geracao, NadaComecaSemValidarOuComQualidadeInvalida) {
  auto& a = preparar(1, 1);
  // A quality that is no whole number of the batch's range starts nothing, and says so.
  for (const char* q : {"abc", "150", "0"}) {
    a.geracao().qualidade.set(q);
    for (const auto* b : {&a.geracao().btn_gerar, &a.geracao().btn_teste}) {
      dialogos->mensagens.clear();
      clicar(*b);
      EXPECT_EQ(botoes(), OCIOSO);
      ASSERT_EQ(dialogos->mensagens.size(), 1u) << q;
      EXPECT_EQ(dialogos->mensagens[0].titulo, "Qualidade invalida");
      EXPECT_EQ(dialogos->mensagens[0].texto,
                "O campo \"Qual\" da aba \"2. Gerar\" (qualidade do JPG) aceita so numeros "
                "inteiros de 1 a 100.\n"
                "Agora ele tem '" +
                    std::string(q) + "'.");
    }
  }
  EXPECT_FALSE(fs::exists(pasta / "saida"));
  dialogos->mensagens.clear();

  a.lista_areas.selecionar(0);
  a.lista_areas.definir_fonte("");
  clicar(a.geracao().btn_teste);
  ASSERT_EQ(dialogos->mensagens.size(), 1u);
  EXPECT_EQ(dialogos->mensagens[0].titulo, "Faltou");
  EXPECT_EQ(dialogos->mensagens[0].texto, "A area 'Area' nao tem imagem/pasta.");

  // An empty art folder: nothing to make.
  a.geracao().qualidade.set(90);
  fs::create_directories(pasta / "vazia");
  a.lista_areas.selecionar(0);
  a.lista_areas.definir_fonte(plataforma::texto_utf8(pasta / "vazia"));
  clicar(a.geracao().btn_gerar);
  ASSERT_EQ(dialogos->mensagens.size(), 2u);
  EXPECT_EQ(dialogos->mensagens[1].titulo, "Nada pra gerar");
  // The real cause, with the folder's name.
  EXPECT_EQ(dialogos->mensagens[1].texto, "Nao deu pra montar nenhuma imagem.\nA pasta de artes '" +
                                              plataforma::texto_utf8(pasta / "vazia") +
                                              "' nao tem imagens.");
  EXPECT_EQ(botoes(), OCIOSO);

  // Not one mockup where the list says: the reason is the mockups, not the art folders.
  a.lista_areas.selecionar(0);
  a.lista_areas.definir_fonte(plataforma::texto_utf8(pasta / "artes"));
  a.lista_mockups.caminhos = {plataforma::texto_utf8(pasta / "sumiu.jpg")};
  clicar(a.geracao().btn_gerar);
  ASSERT_EQ(dialogos->mensagens.size(), 3u);
  EXPECT_EQ(dialogos->mensagens[2].titulo, "Nada pra gerar");
  EXPECT_EQ(dialogos->mensagens[2].texto,
            "Nao deu pra montar nenhuma imagem.\nNenhum mockup foi encontrado: confira os caminhos "
            "dos mockups.");
  EXPECT_EQ(botoes(), OCIOSO);
}

// A folder that cannot be made (here: under a regular file, which needs no missing privilege) is
// refused before any image, as the batch command refuses it: a box with the reason, no failed
// batch; a run where images failed warns, never "Mockups gerados!".
TEST_F(Geracao, FalhaNuncaEChamadaDeSucesso) {
  auto& a = preparar(1, 2);
  teste::escrever_texto(plataforma::texto_utf8(pasta / "arquivo"), "nao e pasta");
  const std::string ruim = plataforma::texto_utf8(pasta / "arquivo" / "saida");
  a.geracao().pasta_saida.set(ruim);
  // ("Testar 1" never writes into the output folder.)
  {
    dialogos->mensagens.clear();
    dialogos->resposta = "ok";
    clicar(a.geracao().btn_gerar);
    ate_ficar_ocioso();
    ASSERT_EQ(dialogos->mensagens.size(), 2u);
    const auto& recusa = dialogos->mensagens.back();
    EXPECT_EQ(recusa.titulo, "Pasta de saida recusada");
    EXPECT_EQ(recusa.texto.rfind("Nao deu pra criar a pasta de saida '" + ruim + "': ", 0), 0u)
        << recusa.texto;
    EXPECT_EQ(log().find("Gerando"), std::string::npos) << log();
    EXPECT_EQ(texto(a.geracao().lbl_prog), "");
  }

  // One artwork that is no image: one written, one failed, and the warning says both.
  teste::escrever_texto(plataforma::texto_utf8(pasta / "artes" / "Arte 1.png"), "nao e png");
  a.geracao().pasta_saida.set(saida());
  dialogos->mensagens.clear();
  dialogos->resposta = "ok";
  clicar(a.geracao().btn_gerar);
  ate_ficar_ocioso();
  ASSERT_EQ(dialogos->mensagens.size(), 2u);
  EXPECT_EQ(dialogos->mensagens[1].titulo, "Lote com falhas");
  const std::string& aviso = dialogos->mensagens[1].texto;
  EXPECT_EQ(aviso.rfind("1 imagem(ns) gravada(s), 1 com falha.\nPrimeira falha: Arte 1 1.jpg: ", 0),
            0u)
      << aviso;
  EXPECT_TRUE(aviso.ends_with("\n\nAbrir a pasta?")) << aviso;
  EXPECT_EQ(arquivos_de_saida(), std::vector<std::string>{"Arte 0 1.jpg"});
  // The log's last line counts the file on disk, as the box does.
  EXPECT_TRUE(
      log().ends_with("\nTerminou com falhas: 1 gravada(s), 1 com falha, em '" + saida() + "'\n"))
      << log();
  // The bar and its count stay where the run stopped.
  EXPECT_EQ(a.geracao().prog.cget("-value").to_double(), 2.0);
  EXPECT_EQ(texto(a.geracao().lbl_prog), "2 / 2");
}

// Enough images that a run cannot end between the first counted image and the close, even when
// the poll that counts it comes late (the Windows timer under load).
constexpr int kArtesLongas = 100;
constexpr std::size_t kImagensLongas = 2 * kArtesLongas;

TEST_F(Geracao, FecharNoMeioPerguntaAntes) {
  auto& a = preparar(2, kArtesLongas, 1600, 1200);
  a.modelos()._marcar_limpo();
  dialogos->resposta = "ok";
  clicar(a.geracao().btn_gerar);
  dialogos->mensagens.clear();
  dialogos->resposta = "no";
  EXPECT_FALSE(a._pode_fechar());
  ASSERT_EQ(dialogos->mensagens.size(), 1u);
  EXPECT_EQ(dialogos->mensagens[0].titulo, "Gerando");
  EXPECT_EQ(botoes()[0], "CANCELAR");  // the run goes on
  dialogos->resposta = "yes";
  EXPECT_TRUE(a._pode_fechar());
  EXPECT_EQ(botoes()[0], "Cancelando...");
  ate_ficar_ocioso();
  EXPECT_LT(arquivos_de_saida().size(), kImagensLongas);
}

TEST_F(Geracao, RodadaNaoVeEdicoesDepoisDoInicio) {
  auto& a = preparar(2, 2);
  dialogos->resposta = "ok";
  clicar(a.geracao().btn_gerar);
  a.lista_mockups.caminhos.clear();
  a.lista_areas.carregar({});
  a.geracao().pasta_saida.set(plataforma::texto_utf8(pasta / "outra"));
  ate_ficar_ocioso();
  EXPECT_EQ(arquivos_de_saida().size(), 4u);
  EXPECT_FALSE(fs::exists(pasta / "outra"));
}

TEST_F(Geracao, FecharNoMeioNaoDeixaMeiaImagem) {
  auto& a = preparar(2, kArtesLongas, 1600, 1200);
  dialogos->resposta = "ok";
  clicar(a.geracao().btn_gerar);
  // Wait for the first counted image, then close the window.
  for (int i = 0; i < 4000 && a.geracao().prog.cget("-value").to_double() == 0; ++i) {
    interp().update();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  app.reset();
  const auto arquivos = arquivos_de_saida();
  EXPECT_FALSE(arquivos.empty());
  EXPECT_LT(arquivos.size(), kImagensLongas);
  for (const auto& nome : arquivos) {
    EXPECT_TRUE(nome.starts_with("Arte ") && nome.ends_with(".jpg"))
        << nome;  // no temporary file left
    const auto img = engine::abrir_imagem(saida() + "/" + nome).decodificar();
    EXPECT_EQ(img.largura(), 1600) << nome;
  }
}

}  // namespace
