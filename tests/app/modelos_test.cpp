// The models bar: save with its prompt and overwrite question, load with missing photos, delete,
// "+ Novo", the start-up restore, models refused whole, failed writes, and names that stay text.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/painel_canvas.h"
#include "app/painel_geracao.h"
#include "app/painel_mockups.h"
#include "app/painel_modelos.h"
#include "app_teste.h"
#include "plataforma/plataforma.h"
#include "store/catalogo.h"
#include "store/config.h"
#include "store/models.h"
#include "store/snapshot.h"
#include "tests/engine/fixtures.h"

namespace {

using app_teste::interp;
using Json = nlohmann::ordered_json;
namespace fs = std::filesystem;

class Modelos : public app_teste::Janela {
 protected:
  std::string arquivo() const { return plataforma::texto_utf8(dados / "modelos.json"); }
  // The library file's bytes ("" when missing).
  std::string bytes() const {
    std::ifstream f(dados / "modelos.json", std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
  }
  void escrever(const std::string& texto) const {
    std::ofstream(dados / "modelos.json", std::ios::binary) << texto;
  }
  void gravar(const Json& modelos, const std::string& ultimo) const {
    models::salvar_biblioteca(arquivo(), modelos, ultimo);
  }
  // The stored form of the window's model `nome` (null when there is none).
  Json guardado_em(const std::string& nome) const {
    const auto* m = app->modelos().modelos.achar(nome);
    return m ? m->json() : Json();
  }
  std::string log() const {
    return app->geracao().log.call({"get", "1.0", "end - 1 chars"}).text();
  }
  std::vector<std::string> entradas() const {
    std::vector<std::string> v;
    for (const auto& e : app->modelos().cb_modelo.cget("-values").elements()) v.push_back(e.text());
    return v;
  }
  std::string foto(const std::string& nome) const {
    const std::string c = plataforma::texto_utf8(pasta / "fotos" / plataforma::caminho_fs(nome));
    teste::salvar_cor(c, 30, 20, {200, 0, 0, 255});
    return c;
  }
  std::string falta(const std::string& nome) const {
    return plataforma::texto_utf8(pasta / "sumiu" / nome);
  }
  // A stored model with these photos and one art area.
  Json modelo(const std::vector<std::string>& mockups,
              const std::string& template_atual = "") const {
    models::Snapshot s;
    s.mockups = mockups;
    s.saida = plataforma::texto_utf8(pasta / "saida");
    s.formato = models::Formato::de_texto("png");
    s.qualidade = 80;
    s.nomeacao = engine::Nomeacao::arte_mockup;
    s.template_atual = template_atual;
    s.areas = {teste::nova_area(engine::TipoArea::arte, plataforma::texto_utf8(pasta / "artes"),
                                0.1, 0.2, 0.6, 0.7)};
    return models::montar_snapshot(s);
  }
  Json biblioteca(std::initializer_list<std::pair<std::string, Json>> itens) const {
    Json m = Json::object();
    for (const auto& [nome, snap] : itens) m[nome] = snap;
    return m;
  }
};

TEST_F(Modelos, SalvarPerguntaONomeEPerguntaAntesDeSobrescrever) {
  auto& a = abrir();
  const std::string f = foto("a.png");
  a.lista_mockups.caminhos = {f};
  a.mockups()._atualiza_mockups();
  a.lista_areas.carregar({teste::nova_area(engine::TipoArea::arte, "/artes", 0.1, 0.1, 0.5, 0.5)});
  a.geracao().qualidade.set("87");

  // Cancelled, or blanks only: nothing is saved or written.
  for (const std::optional<std::string>& resposta :
       {std::optional<std::string>{}, std::optional<std::string>{" \t "}}) {
    dialogos->digitado = resposta;
    a.modelos()._salvar_modelo();
  }
  EXPECT_FALSE(fs::exists(arquivo()));
  EXPECT_EQ(log(), "");

  dialogos->digitado = "  Oversized ";
  a.modelos()._salvar_modelo();
  ASSERT_EQ(dialogos->perguntas.size(), 3u);
  EXPECT_EQ(dialogos->perguntas[2].titulo, "Salvar modelo");
  EXPECT_EQ(dialogos->perguntas[2].texto, "Nome do modelo (ex: Oversized, Moletom, Kit feminino):");
  EXPECT_EQ(dialogos->perguntas[2].inicial, "");
  EXPECT_EQ(dialogos->perguntas[2].pai, ".");
  EXPECT_TRUE(dialogos->mensagens.empty());  // a new name is not asked about
  EXPECT_EQ(a.modelos().modelo_atual.text(), "Oversized");
  EXPECT_EQ(entradas(), std::vector<std::string>{"Oversized"});
  EXPECT_EQ(log(), "Modelo 'Oversized' salvo.\n");
  const Json guardado = guardado_em("Oversized");
  EXPECT_EQ(guardado["qualidade"], 87);
  EXPECT_EQ(guardado["template"], "a.png");
  EXPECT_EQ(bytes(), models::texto_biblioteca(a.modelos().modelos.json(), "Oversized"));

  // Edits after the save do not reach the stored model.
  a.lista_areas.selecionar(0);
  a.lista_areas.editar(logica::CampoArea::x0, 0.3);
  a.lista_mockups.caminhos.push_back("/outra.png");
  EXPECT_EQ(guardado_em("Oversized"), guardado);

  // The current name is proposed; answering No to the overwrite keeps library and file.
  dialogos->digitado = "Kit";
  a.modelos()._salvar_modelo();
  dialogos->digitado = "Oversized";
  dialogos->resposta = "no";
  const std::string antes = bytes();
  a.modelos()._salvar_modelo();
  EXPECT_EQ(dialogos->perguntas.back().inicial, "Kit");
  ASSERT_EQ(dialogos->mensagens.size(), 1u);
  EXPECT_EQ(dialogos->mensagens[0].titulo, "Ja existe");
  EXPECT_EQ(dialogos->mensagens[0].texto, "Sobrescrever o modelo 'Oversized'?");
  EXPECT_EQ(bytes(), antes);
  EXPECT_EQ(guardado_em("Oversized"), guardado);
  EXPECT_EQ(a.modelos().modelo_atual.text(), "Kit");

  // Yes overwrites in place: the order of the library stays.
  dialogos->resposta = "yes";
  a.modelos()._salvar_modelo();
  EXPECT_EQ(guardado_em("Oversized")["areas"][0]["x0"], 0.3);
  EXPECT_EQ(a.modelos().modelos.nomes().front(), "Oversized");
  EXPECT_EQ(bytes(), models::texto_biblioteca(a.modelos().modelos.json(), "Oversized"));

  // A quality out of the batch's range saves nothing, and says so before the name is asked.
  const std::string depois = bytes();
  for (const char* q : {"abc", "150"}) {
    a.geracao().qualidade.set(q);
    dialogos->mensagens.clear();
    const auto perguntas = dialogos->perguntas.size();
    a.modelos()._salvar_modelo();
    EXPECT_EQ(bytes(), depois);
    EXPECT_EQ(dialogos->perguntas.size(), perguntas);
    ASSERT_EQ(dialogos->mensagens.size(), 1u);
    EXPECT_EQ(dialogos->mensagens[0].titulo, "Qualidade invalida");
    EXPECT_NE(dialogos->mensagens[0].texto.find("de 1 a 100.\nAgora ele tem '" + std::string(q)),
              std::string::npos);
  }
}

TEST_F(Modelos, CarregarAvisaDosMockupsAusentesAntesDaLinhaDeCarga) {
  const std::string f = foto("a.png");
  Json pasta_mockups = modelo({});
  pasta_mockups["mockups"] = plataforma::texto_utf8(pasta / "fotos");
  pasta_mockups["saida"] = "  relativa/x ";
  pasta_mockups["nomeacao"] = "mockup";
  gravar(biblioteca(
             {{"kit", modelo({})},
              {"Kit", modelo({falta("sumiu 1.jpg"), f, falta("sumiu 2.png")}, "nao listada.jpg")},
              {"Pasta", pasta_mockups},
              {"Zebra", modelo({})},
              {"arte", modelo({})}}),
         "");
  auto& a = abrir();
  EXPECT_EQ(entradas(), (std::vector<std::string>{"Kit", "Pasta", "Zebra", "arte", "kit"}));
  EXPECT_TRUE(a.lista_mockups.caminhos.empty());
  a.lista_areas.selecionar(0);

  a.modelos().modelo_atual.set("Kit");
  a.modelos()._carregar_modelo();
  EXPECT_EQ(log(),
            "Atencao: 2 mockup(s) nao encontrado(s) (movidos/apagados): sumiu 1.jpg, sumiu 2.png\n"
            "Modelo 'Kit' carregado.\n");
  EXPECT_EQ(a.lista_mockups.caminhos.size(), 3u);  // the missing ones stay listed
  EXPECT_EQ(a.lista_areas.slots.size(), 1u);
  EXPECT_EQ(a.lista_areas.sel, std::nullopt);
  EXPECT_EQ(a.geracao().formato.text(), "png");
  EXPECT_EQ(a.geracao().qualidade.text(), "80");
  EXPECT_EQ(a.geracao().nomeacao.text(), "Arte + nome do mockup");
  // A stored choice that no listed photo has is kept: the canvas shows its start hint.
  EXPECT_EQ(a.mockups().template_atual.text(), "nao listada.jpg");
  EXPECT_EQ(a.mockups()._template_path(), std::nullopt);
  EXPECT_EQ(bytes(), models::texto_biblioteca(a.modelos().modelos.json(), "Kit"));

  // An edit after loading does not reach the stored model.
  const Json guardado = guardado_em("Kit");
  a.lista_areas.selecionar(0);
  a.lista_areas.editar(logica::CampoArea::nome, "Mudou");
  EXPECT_EQ(guardado_em("Kit"), guardado);

  // A folder stands for its images now; saida relative -> default; an old naming value -> its
  // label. The edit above is asked about first, and discarded.
  dialogos->resposta = "no";
  a.modelos().modelo_atual.set("Pasta");
  a.modelos()._carregar_modelo();
  EXPECT_EQ(dialogos->mensagens.back().texto, "Salvar as alteracoes no modelo 'Kit'?");
  EXPECT_EQ(a.lista_mockups.caminhos, std::vector<std::string>{f});
  EXPECT_EQ(a.mockups().template_atual.text(), "a.png");
  EXPECT_EQ(a.geracao().pasta_saida.text(), config::pasta_saida_padrao());
  EXPECT_EQ(a.geracao().nomeacao.text(), "Mockup + nome da arte");
  EXPECT_TRUE(log().ends_with("Modelo 'Kit' carregado.\nModelo 'Pasta' carregado.\n"));
}

TEST_F(Modelos, ExcluirPedeConfirmacaoEDeixaAConfiguracao) {
  const std::string f = foto("a.png");
  gravar(biblioteca({{"A", modelo({f})}, {"B", modelo({})}}), "A");
  auto& a = abrir();
  ASSERT_EQ(a.modelos().modelo_atual.text(), "A");
  dialogos->resposta = "no";
  a.modelos()._excluir_modelo();
  ASSERT_EQ(dialogos->mensagens.size(), 1u);
  EXPECT_EQ(dialogos->mensagens[0].titulo, "Excluir");
  EXPECT_EQ(dialogos->mensagens[0].texto, "Apagar o modelo 'A'?");
  EXPECT_EQ(entradas(), (std::vector<std::string>{"A", "B"}));

  dialogos->resposta = "yes";
  a.modelos()._excluir_modelo();
  EXPECT_EQ(entradas(), std::vector<std::string>{"B"});
  EXPECT_EQ(a.modelos().modelo_atual.text(), "");
  EXPECT_EQ(bytes(), models::texto_biblioteca(a.modelos().modelos.json(), ""));
  EXPECT_EQ(log(), "Modelo 'A' excluido.\n");
  EXPECT_EQ(a.lista_mockups.caminhos, std::vector<std::string>{f});

  // No model chosen: nothing at all; the next save proposes no name.
  a.modelos()._excluir_modelo();
  EXPECT_EQ(dialogos->mensagens.size(), 2u);
  dialogos->digitado.reset();
  a.modelos()._salvar_modelo();
  EXPECT_EQ(dialogos->perguntas.back().inicial, "");
}

TEST_F(Modelos, NovoNaoGravaEOUltimoVoltaNaProximaAbertura) {
  const std::string f = foto("a.png");
  // Written by hand in another layout: any rewrite would show.
  const std::string texto = "{\"modelos\":{\"Kit\":" + modelo({f}).dump() + "},\"ultimo\":\"Kit\"}";
  escrever(texto);
  {
    auto& a = abrir();
    EXPECT_EQ(a.modelos().modelo_atual.text(), "Kit");
    EXPECT_EQ(a.lista_mockups.caminhos, std::vector<std::string>{f});
    EXPECT_EQ(a.lista_areas.slots.size(), 1u);
    EXPECT_EQ(a.mockups().template_atual.text(), "a.png");
    EXPECT_EQ(log(), "");  // the restore logs no load line

    // An edit is asked about: Cancelar keeps it, Descartar clears.
    a.lista_areas.selecionar(0);
    a.lista_areas.editar(logica::CampoArea::x1, 0.7);
    dialogos->resposta = "cancel";
    a.modelos()._novo_modelo();
    EXPECT_EQ(a.lista_mockups.caminhos.size(), 1u);
    EXPECT_EQ(a.lista_areas.slots[0].x1, 0.7);
    dialogos->resposta = "no";
    a.modelos()._novo_modelo();
    ASSERT_EQ(dialogos->mensagens.size(), 2u);
    EXPECT_EQ(dialogos->mensagens[1].titulo, "Alteracoes nao salvas");
    EXPECT_EQ(dialogos->mensagens[1].texto, "Salvar as alteracoes no modelo 'Kit'?");
    EXPECT_TRUE(a.lista_mockups.caminhos.empty());
    EXPECT_TRUE(a.lista_areas.slots.empty());
    EXPECT_EQ(a.modelos().modelo_atual.text(), "");
    EXPECT_EQ(a.mockups().resumo_mockups.text(), "nenhum mockup");
    EXPECT_EQ(a.geracao().formato.text(), "png");  // output settings stay
    // With nothing loaded it asks nothing and only logs.
    a.modelos()._novo_modelo();
    EXPECT_EQ(dialogos->mensagens.size(), 2u);
    EXPECT_EQ(log(),
              "Modelo novo (em branco). Escolha os mockups e desenhe as areas.\n"
              "Modelo novo (em branco). Escolha os mockups e desenhe as areas.\n");
  }
  EXPECT_EQ(bytes(), texto);
  app.reset();
  auto& b = abrir();
  EXPECT_EQ(b.modelos().modelo_atual.text(), "Kit");
  EXPECT_EQ(b.lista_mockups.caminhos, std::vector<std::string>{f});
  EXPECT_EQ(bytes(), texto);
}

TEST_F(Modelos, UltimoQueNaoExisteComecaVazio) {
  gravar(biblioteca({{"A", modelo({foto("a.png")})}}), "Sumiu");
  auto& a = abrir();
  EXPECT_EQ(a.modelos().modelo_atual.text(), "");
  EXPECT_TRUE(a.lista_mockups.caminhos.empty());
  EXPECT_TRUE(a.lista_areas.slots.empty());
  EXPECT_EQ(entradas(), std::vector<std::string>{"A"});
  EXPECT_EQ(log(), "");
}

TEST_F(Modelos, ModeloDeTiposErradosNaoEAplicadoNemPelaMetade) {
  const std::string f = foto("a.png");
  Json ruim = modelo({f});
  ruim["areas"][0]["x0"] = "esquerda";
  Json qualidade_zero = modelo({f});
  qualidade_zero["qualidade"] = 0;
  gravar(biblioteca({{"Bom", modelo({})}, {"Ruim", ruim}, {"Qualidade 0", qualidade_zero}}),
         "Ruim");
  const std::string texto = bytes();
  {
    // At start-up: the window opens empty and the log says why.
    auto& a = abrir();
    EXPECT_EQ(a.modelos().modelo_atual.text(), "");
    EXPECT_TRUE(a.lista_mockups.caminhos.empty());
    EXPECT_TRUE(a.lista_areas.slots.empty());
    EXPECT_EQ(a.geracao().formato.text(), "jpg");
    EXPECT_NE(log().find("O modelo tem dados num formato inesperado e nao foi carregado"),
              std::string::npos)
        << log();
    EXPECT_EQ(bytes(), texto);

    // From the combo: the window keeps what it had, and the combo goes back to it.
    a.modelos().modelo_atual.set("Bom");
    a.modelos()._carregar_modelo();
    const std::string escrito = bytes();
    a.lista_areas.selecionar(0);
    a.modelos().modelo_atual.set("Ruim");
    a.modelos()._carregar_modelo();
    EXPECT_EQ(a.modelos().modelo_atual.text(), "Bom");
    EXPECT_TRUE(a.lista_mockups.caminhos.empty());
    EXPECT_EQ(a.lista_areas.slots.size(), 1u);
    EXPECT_EQ(a.lista_areas.sel, 0);
    EXPECT_EQ(a.geracao().formato.text(), "png");
    EXPECT_EQ(bytes(), escrito);
    EXPECT_FALSE(log().ends_with("Modelo 'Ruim' carregado.\n"));

    // A quality outside 1 to 100 is refused the same way, with its reason.
    a.modelos().modelo_atual.set("Qualidade 0");
    a.modelos()._carregar_modelo();
    EXPECT_EQ(a.modelos().modelo_atual.text(), "Bom");
    EXPECT_TRUE(a.lista_mockups.caminhos.empty());
    EXPECT_EQ(a.geracao().formato.text(), "png");
    EXPECT_NE(log().find("'qualidade' esta fora dos limites (de 1 a 100)"), std::string::npos)
        << log();
  }
}

TEST_F(Modelos, GravacaoQueFalhaDizPorqueEDeixaBibliotecaEComboComoEstavam) {
  gravar(biblioteca({{"A", modelo({})}}), "A");
  auto& a = abrir();
  fs::remove_all(dados);  // the data folder is gone during the run
  const models::Catalogo antes = a.modelos().modelos;

  dialogos->digitado = "B";
  a.modelos()._salvar_modelo();
  EXPECT_EQ(a.modelos().modelos, antes);
  EXPECT_EQ(entradas(), std::vector<std::string>{"A"});
  EXPECT_EQ(a.modelos().modelo_atual.text(), "A");
  EXPECT_NE(log().find("Nao deu pra gravar a biblioteca de modelos ("), std::string::npos);
  EXPECT_TRUE(log().ends_with("): o modelo 'B' nao foi salvo.\n")) << log();

  dialogos->resposta = "yes";
  a.modelos()._excluir_modelo();
  EXPECT_EQ(a.modelos().modelos, antes);
  EXPECT_EQ(a.modelos().modelo_atual.text(), "A");
  EXPECT_TRUE(log().ends_with("): o modelo 'A' nao foi excluido.\n")) << log();

  // Loading still puts the model into the window; the log says it will not come back at the next
  // start.
  a.geracao().formato.set("jpg");
  dialogos->resposta = "no";  // the edit of the format is discarded
  a.modelos()._carregar_modelo();
  EXPECT_EQ(a.geracao().formato.text(), "png");
  EXPECT_TRUE(
      log().ends_with("): o modelo 'A' foi carregado, mas nao sera o aberto na proxima vez.\n"))
      << log();
  EXPECT_FALSE(fs::exists(dados));
}

TEST_F(Modelos, RodaSobreOComboNaoCarregaNemGrava) {
  gravar(biblioteca({{"A", modelo({})}, {"B", modelo({})}}), "");
  const std::string texto = bytes();
  auto& a = abrir();
  for (int delta : {120, -120, 240}) {
    interp().eval({"event", "generate", a.modelos().cb_modelo, "<MouseWheel>", "-delta", delta});
  }
  for (const char* seq : {"<Button-4>", "<Button-5>"})
    interp().eval({"event", "generate", a.modelos().cb_modelo, seq});
  interp().update();
  EXPECT_EQ(a.modelos().modelo_atual.text(), "");
  EXPECT_TRUE(a.lista_areas.slots.empty());
  EXPECT_EQ(bytes(), texto);
}

TEST_F(Modelos, CtrlSAbreAPerguntaDeQualquerLugar) {
  auto& a = abrir();
  interp().update();
  for (const char* tecla : {"s", "S"}) {
    interp().eval({"focus", "-force", a.canvas().canvas});
    interp().eval({"event", "generate", a.canvas().canvas, "<Control-" + std::string(tecla) + ">"});
    interp().update();
  }
  EXPECT_EQ(dialogos->perguntas.size(), 2u);
}

TEST_F(Modelos, NomesECaminhosHostisSaoTextoDoComecoAoFim) {
  const std::string hostil = "[exec touch pwned] {a} \"b\" $c 50%x";
  const std::string hostil_arquivo = app_teste::nome_de_arquivo(hostil);
  const std::string f = foto("foto " + hostil_arquivo + ".png");
  const std::string logo = foto("logo " + hostil_arquivo + ".png");
  models::Snapshot s;
  s.mockups = {f};
  s.saida = plataforma::texto_utf8(pasta / plataforma::caminho_fs("saida " + hostil_arquivo));
  s.template_atual = engine::nome_arquivo(f);
  auto area = teste::nova_area(engine::TipoArea::fixo, logo, 0.2, 0.2, 0.8, 0.8);
  area.nome = "Area " + hostil;
  area.por_mockup = engine::LogosPorMockup{{engine::nome_curto(f), logo}};
  s.areas = {area};
  const std::string nome = "Kit " + hostil;
  gravar(biblioteca({{nome, models::montar_snapshot(s)}}), nome);
  const std::string texto = bytes();

  auto& a = abrir();
  interp().update();
  EXPECT_EQ(a.modelos().modelo_atual.text(), nome);
  EXPECT_EQ(entradas(), std::vector<std::string>{nome});
  EXPECT_EQ(a.lista_mockups.caminhos, std::vector<std::string>{f});
  EXPECT_EQ(a.geracao().pasta_saida.text(), s.saida);
  EXPECT_EQ(a.mockups()._template_path(), f);
  bool rotulo = false;
  for (const auto& i : a.canvas().canvas.call({"find", "all"}).elements()) {
    if (a.canvas().canvas.call({"type", i}).text() == "text") {
      rotulo = rotulo || a.canvas().canvas.call({"itemcget", i, "-text"}).text() == area.nome;
    }
  }
  EXPECT_TRUE(rotulo);  // drawn on the photo, name as text

  dialogos->digitado = nome;  // the proposed name, kept
  dialogos->resposta = "yes";
  a.modelos()._salvar_modelo();
  EXPECT_EQ(dialogos->perguntas.at(0).inicial, nome);
  EXPECT_EQ(dialogos->mensagens.at(0).texto, "Sobrescrever o modelo '" + nome + "'?");
  EXPECT_EQ(bytes(), texto);
  EXPECT_EQ(log(), "Modelo '" + nome + "' salvo.\n");
  EXPECT_FALSE(fs::exists(pasta / "pwned"));
  EXPECT_FALSE(fs::exists("pwned"));
}

// The "*" in the title while the configuration differs from its model, and the three-way question
// before an edit is lost: on closing, on choosing another model and on "+ Novo".
TEST_F(Modelos, AlteracoesPerguntamAntesDeSePerder) {
  const std::string f = foto("a.png");
  gravar(biblioteca({{"A", modelo({f})}, {"B", modelo({})}}), "A");
  auto& a = abrir();
  const std::string nome(config::NOME_APP);
  auto titulo = [&] {
    a._atualizar_titulo();
    return interp().eval({"wm", "title", "."}).text();
  };
  EXPECT_NE(interp().eval({"wm", "protocol", ".", "WM_DELETE_WINDOW"}).text(), "");
  EXPECT_EQ(titulo(), nome);
  a.mockups().template_atual.set("outra.png");  // looking at another photo is no edit
  EXPECT_EQ(titulo(), nome);
  a.lista_areas.selecionar(0);
  a.lista_areas.editar(logica::CampoArea::x0, 0.3);
  EXPECT_EQ(titulo(), "* " + nome);

  // Closing: Cancelar keeps the window; Descartar lets it go; Salvar saves under the model's name.
  const std::string antes = bytes();
  dialogos->resposta = "cancel";
  EXPECT_FALSE(a._pode_fechar());
  ASSERT_EQ(dialogos->mensagens.size(), 1u);
  EXPECT_EQ(dialogos->mensagens[0].titulo, "Alteracoes nao salvas");
  EXPECT_EQ(dialogos->mensagens[0].texto, "Salvar as alteracoes no modelo 'A'?");
  dialogos->resposta = "no";
  EXPECT_TRUE(a._pode_fechar());
  EXPECT_EQ(bytes(), antes);
  EXPECT_TRUE(a.modelos().modificado());
  dialogos->resposta = "yes";
  EXPECT_TRUE(a._pode_fechar());
  EXPECT_EQ(guardado_em("A")["areas"][0]["x0"], 0.3);
  EXPECT_EQ(bytes(), models::texto_biblioteca(a.modelos().modelos.json(), "A"));
  EXPECT_EQ(titulo(), nome);
  EXPECT_TRUE(a._pode_fechar());  // nothing to ask any more
  EXPECT_EQ(dialogos->mensagens.size(), 3u);

  // Another model in the combo: Cancelar puts the combo back and keeps the edit; Descartar loads.
  a.geracao().pasta_saida.set("/outra");
  EXPECT_EQ(titulo(), "* " + nome);
  dialogos->resposta = "cancel";
  a.modelos().modelo_atual.set("B");
  a.modelos()._carregar_modelo();
  EXPECT_EQ(a.modelos().modelo_atual.text(), "A");
  EXPECT_EQ(a.geracao().pasta_saida.text(), "/outra");
  EXPECT_EQ(dialogos->mensagens.back().texto, "Salvar as alteracoes no modelo 'A'?");
  dialogos->resposta = "no";
  a.modelos().modelo_atual.set("B");
  a.modelos()._carregar_modelo();
  EXPECT_EQ(a.modelos().modelo_atual.text(), "B");
  EXPECT_EQ(a.geracao().pasta_saida.text(), plataforma::texto_utf8(pasta / "saida"));
  EXPECT_EQ(guardado_em("A")["saida"], plataforma::texto_utf8(pasta / "saida"));
  EXPECT_EQ(titulo(), nome);
  // Salvar first saves the model being left, then loads the chosen one.
  a.geracao().formato.set("jpg");
  dialogos->resposta = "yes";
  a.modelos().modelo_atual.set("A");
  a.modelos()._carregar_modelo();
  EXPECT_EQ(guardado_em("B")["formato"], "jpg");
  EXPECT_EQ(a.modelos().modelo_atual.text(), "A");
  EXPECT_EQ(a.lista_mockups.caminhos, std::vector<std::string>{f});

  // "+ Novo" with an unnamed edit: Salvar opens the name prompt; a cancelled prompt keeps all.
  dialogos->resposta = "no";
  a.modelos()._novo_modelo();  // A is unchanged: nothing asked
  a.lista_mockups.caminhos = {f};
  EXPECT_EQ(titulo(), "* " + nome);
  const auto n = dialogos->mensagens.size();
  dialogos->resposta = "yes";
  dialogos->digitado.reset();
  a.modelos()._novo_modelo();
  EXPECT_EQ(dialogos->mensagens.size(), n + 1);
  EXPECT_EQ(dialogos->mensagens.back().texto, "Salvar as alteracoes no modelo novo?");
  EXPECT_EQ(a.lista_mockups.caminhos, std::vector<std::string>{f});
  EXPECT_FALSE(a.modelos().modelos.contem("C"));
  dialogos->digitado = "C";
  a.modelos()._novo_modelo();
  EXPECT_EQ(guardado_em("C")["mockups"], Json::array({f}));
  EXPECT_TRUE(a.lista_mockups.caminhos.empty());
  EXPECT_EQ(titulo(), nome);
}

}  // namespace
