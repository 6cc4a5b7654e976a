// The main window: its tabs, texts, sizes and defaults, the log pane, the wheel, and user text
// shown literally.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "app/painel_areas.h"
#include "app/painel_canvas.h"
#include "app/painel_geracao.h"
#include "app/painel_mockups.h"
#include "app/painel_modelos.h"
#include "app/painel_tema.h"
#include "app_teste.h"
#include "logica/geometria_janela.h"
#include "logica/medidas.h"
#include "plataforma/plataforma.h"
#include "store/config.h"
#include "store/models.h"

namespace {

using app_teste::interp;

// True when `s` is one of the strings in `v`.
bool contem(const std::vector<std::string>& v, const std::string& s) {
  return std::find(v.begin(), v.end(), s) != v.end();
}

class JanelaPrincipal : public app_teste::Janela {};

TEST_F(JanelaPrincipal, AbasTextosETamanhos) {
  auto& a = abrir();
  // The window's title is the application name from config.
  EXPECT_EQ(interp().eval({"wm", "title", "."}).text(), config::NOME_APP);
  // Tk's own dialogs speak Portuguese.
  EXPECT_EQ(interp().eval({"::msgcat::mclocale"}).text(), "pt");
  // msgcat looks a key up in the calling namespace, so Tk's own catalogue is only reached by
  // evaluating inside ::tk.
  EXPECT_EQ(
      interp()
          .eval({"namespace", "eval", "::tk", tk::TclObj::list({"::msgcat::mc", "All Files"})})
          .text(),
      "Todos os arquivos");
  EXPECT_EQ(interp().eval({"wm", "minsize", "."}).text(), "1000 560");
  // The notebook holds exactly the two tabs. Their captions keep the two spaces of padding on each
  // side.
  ASSERT_EQ(a.nb.call({"tabs"}).elements().size(), 2u);
  EXPECT_EQ(a.nb.call({"tab", 0, "-text"}).text(), "  1. Configurar  ");
  EXPECT_EQ(a.nb.call({"tab", 1, "-text"}).text(), "  2. Gerar  ");

  // Every string below must be among the texts shown in the window. A missing one is named in the
  // failure.
  const auto t = textos();
  for (const char* texto :
       {"Meus modelos (configuracoes salvas)",
        "Escolha um modelo na lista pra carregar. Ou:",
        "+ Novo",
        "Salvar modelo",
        "Excluir",
        "1. Mockups",
        "As imagens-base (ex: fotos das camisetas). A arte sera aplicada nelas.",
        "Adicionar pasta",
        "Adicionar arquivos",
        "Limpar tudo",
        "Ver no quadro:",
        "Remover este",
        "2. Areas",
        "\u21B6 Desfazer",
        "Remover",
        "Duplicar",
        "+ Nova area",
        "Area selecionada",
        "Nome:",
        "Tipo:",
        "Logo fixo",
        "Arte (pasta)",
        "(nada)",
        "Logo por mockup...",
        "Tamanho",
        "Ancora:",
        "Topo",
        "Centro",
        "Angulo",
        "\u25B8 Ajuste fino do quadro",
        "Esquerda",
        "Direita",
        "Base",
        "3. Gerar",
        "Salvar os mockups prontos na pasta:",
        "...",
        "Formato:",
        "Qual:",
        "Nome do arquivo:",
        "Pular arquivos que ja existem (continuar lote)",
        "Agrupar por arte (uma subpasta por arte)",
        "GERAR MOCKUPS",
        "Testar 1",
        "Pausar",
        "Abrir pasta",
        "Ver resultados",
        "Exportar CSV",
        "\"+ Nova area\" e arraste pra desenhar. Clique numa pra selecionar.",
        "\u2013",
        "+",
        "Ajustar",
        "100%"}) {
    EXPECT_TRUE(contem(t, texto)) << texto;
  }

  // A widget, an option and the value `cget` must report. Values compare as Tcl text, so numbers
  // are written as strings.
  struct Opcao {
    tk::Widget* w;
    const char* opcao;
    const char* valor;
  };
  const Opcao opcoes[] = {
      {&a.lcanvas, "-width", "545"},
      {&a.canvas().canvas, "-width", "400"},
      {&a.canvas().canvas, "-height", "560"},
      {&a.mockups().cb_template, "-width", "20"},
      {&a.tema().btn_tema, "-width", "14"},
      {&a.geracao().btn_teste, "-width", "8"},
      {&a.geracao().btn_pausar, "-width", "10"},
      {&a.geracao().btn_pausar, "-state", "disabled"},
      {&a.geracao().btn_gerar, "-style", "Primary.TButton"},
      {&a.areas().lista, "-height", "4"},
      {&a.geracao().log, "-height", "8"},
      {&a.geracao().log, "-state", "disabled"},
      {&a.geracao().lbl_prog, "-width", "20"},
      {&a.canvas().lbl_zoom, "-text", "100%"},
      {&a.modelos().cb_modelo, "-state", "readonly"},
      {&a.geracao().prog, "-mode", "determinate"},
  };
  // The failure names the widget path and the option that differ.
  for (const auto& o : opcoes)
    EXPECT_EQ(o.w->cget(o.opcao).text(), o.valor) << o.w->path() << " " << o.opcao;

  // Created but not placed: the editor shows them when needed.
  EXPECT_EQ(interp().eval({"winfo", "manager", a.areas().btn_logo_mk}).text(), "");
  EXPECT_EQ(interp().eval({"winfo", "manager", a.areas().box_fino}).text(), "");
  // No area selected: the editor starts disabled.
  EXPECT_TRUE(a.areas().btn_fonte.call({"instate", "disabled"}).to_bool());
}

TEST_F(JanelaPrincipal, EmpacotamentoDasPecasFixas) {
  auto& a = abrir();
  struct Pack {
    tk::Widget* w;
    const char* opcao;
    const char* valor;
  };
  // Expected `pack info` options. Two-sided paddings such as "6 0" come back as the two-element
  // list text.
  const Pack casos[] = {
      {&a.esquerda, "-side", "left"},
      {&a.esquerda, "-fill", "y"},
      {&a.nb, "-fill", "both"},
      {&a.nb, "-expand", "1"},
      {&a.lcanvas, "-side", "left"},
      {&a.lcanvas, "-expand", "1"},
      {&a.mockups().cb_template, "-padx", "4"},
      {&a.areas().lista, "-fill", "x"},
      {&a.areas().lista, "-pady", "4"},
      {&a.areas().btn_fino, "-anchor", "w"},
      {&a.areas().btn_fino, "-pady", "6 0"},
      {&a.geracao().btn_gerar, "-ipady", "6"},
      {&a.geracao().btn_gerar, "-expand", "1"},
      {&a.geracao().btn_teste, "-padx", "4 0"},
      {&a.geracao().btn_pausar, "-padx", "4 0"},
      {&a.geracao().lbl_prog, "-padx", "6 0"},
      {&a.geracao().log, "-fill", "both"},
      {&a.geracao().log, "-pady", "6 0"},
      {&a.canvas().lbl_zoom, "-padx", "8"},
      {&a.tema().btn_tema, "-side", "right"},
  };
  for (const auto& c : casos) {
    // `pack info` returns a dict of option and value, so each option is read with `dict get`.
    const auto info = interp().eval({"pack", "info", *c.w});
    EXPECT_EQ(interp().eval({"dict", "get", info, c.opcao}).text(), c.valor)
        << c.w->path() << " " << c.opcao;
  }
  // The preview canvas is gridded, not packed, so its placement is read from `grid info`.
  const auto grade = interp().eval({"grid", "info", a.canvas().canvas});
  EXPECT_EQ(interp().eval({"dict", "get", grade, "-sticky"}).text(), "nesw");
}

TEST_F(JanelaPrincipal, AtalhosGlobaisEDoCanvas) {
  // Tk binds a letter's two cases separately, so each Control key is checked in lower and upper
  // case.
  const char* globais[] = {"<Control-z>", "<Control-Z>", "<Control-s>", "<Control-S>",
                           "<MouseWheel>"};
  {
    auto& a = abrir();
    for (const char* seq : globais)
      EXPECT_NE(interp().eval({"bind", "all", seq}).text(), "") << seq;
    for (const char* seq : {"<ButtonPress-1>", "<B1-Motion>", "<ButtonRelease-1>", "<Configure>",
                            "<MouseWheel>", "<Left>", "<Shift-Down>", "<Delete>"}) {
      EXPECT_NE(interp().eval({"bind", a.canvas().canvas, seq}).text(), "") << seq;
    }
    // The canvas has to take focus for its arrow, Shift-arrow and Delete bindings to receive keys.
    EXPECT_TRUE(a.canvas().canvas.cget("-takefocus").to_bool());
  }
  // Destroying the window here lets the check below show that its "all" bindings are removed with
  // it.
  app.reset();
  // A window that goes takes its application-wide keys with it.
  for (const char* seq : globais) EXPECT_EQ(interp().eval({"bind", "all", seq}).text(), "") << seq;
}

TEST_F(JanelaPrincipal, VariaveisComSeusPadroes) {
  auto& a = abrir();
  struct Padrao {
    tk::Var* v;
    std::string valor;
  };
  const Padrao padroes[] = {
      {&a.mockups().resumo_mockups, "nenhum mockup"},
      {&a.geracao().pasta_saida, config::pasta_saida_padrao()},
      {&a.mockups().template_atual, ""},
      {&a.geracao().formato, "jpg"},
      {&a.geracao().qualidade, "92"},
      {&a.geracao().nomeacao, "Arte + numero (1, 2, 3)"},
      {&a.modelos().modelo_atual, ""},
      {&a.areas().e_nome, ""},
      {&a.areas().e_tipo, "arte"},
      {&a.areas().e_ancora, "topo"},
  };
  // On a failure the variable's Tcl name says which default differs.
  for (const auto& p : padroes) EXPECT_EQ(p.v->text(), p.valor) << p.v->name();
  EXPECT_FALSE(a.geracao().pular_existentes.to_bool());
  EXPECT_FALSE(a.geracao().agrupar_arte.to_bool());
  EXPECT_DOUBLE_EQ(a.areas().e_larg.to_double(), 0.95);
  EXPECT_DOUBLE_EQ(a.areas().e_angulo.to_double(), 0.0);
  EXPECT_DOUBLE_EQ(a.areas().e_realismo.to_double(), 0.0);
  EXPECT_FALSE(a.areas().e_perspectiva.to_bool());
  EXPECT_DOUBLE_EQ(a.areas().e_curvatura.to_double(), 0.0);
  for (auto* v : {&a.areas().e_x0, &a.areas().e_y0, &a.areas().e_x1, &a.areas().e_y1})
    EXPECT_DOUBLE_EQ(v->to_double(), 0.0);
  EXPECT_EQ(a.canvas().gestos.estado.modo, logica::ModoCanvas::selecao);
  EXPECT_FALSE(a.lista_areas.sel.has_value());
  EXPECT_DOUBLE_EQ(a.canvas().vista.zoom, 1.0);
  // The slider rows show their variable's number.
  ASSERT_EQ(a.areas()._sliders.size(), 8u);
  EXPECT_EQ(a.areas()._sliders[0]->entrada.call({"get"}).text(), "95");
  EXPECT_EQ(a.areas()._sliders[1]->entrada.call({"get"}).text(), "0");
  EXPECT_EQ(a.areas()._sliders[2]->entrada.call({"get"}).text(), "0");
}

TEST_F(JanelaPrincipal, InfoAcrescentaSemQuebrarLinha) {
  auto& a = abrir();
  // `_info` appends without adding a newline, so "a", "b\n" and "c" read back as "ab\nc". The log
  // stays disabled after each insert.
  a._info("a");
  a._info("b\n");
  a._info("c");
  EXPECT_EQ(a.geracao().log.call({"get", "1.0", "end-1c"}).text(), "ab\nc");
  EXPECT_EQ(a.geracao().log.cget("-state").text(), "disabled");
}

TEST_F(JanelaPrincipal, RodaRolaAColunaDeConfiguracao) {
  auto& a = abrir();
  // A short window so the column has somewhere to scroll; units of 10 pixels make steps exact.
  interp().eval({"wm", "geometry", ".", "1120x600"});
  // With 10-pixel scroll units, each wheel unit moves the column top by exactly 10.
  a.lcanvas.configure({"-yscrollincrement", 10});
  interp().update();
  auto topo = [&] { return a.lcanvas.call({"canvasy", 0}).to_double(); };
  auto rodar = [&](const tk::Widget& sobre, int delta) {
    interp().eval({"event", "generate", sobre, "<MouseWheel>", "-delta", delta});
    interp().update();
  };
  auto dentro = a.areas().lista;  // any widget of the column
  struct Passo {
    int delta;
    double topo;
  };
  // Each event moves whole 120-delta units and drops the fraction; negative deltas scroll down.
  // Traced: -120 goes 0 to 10; +60 moves nothing; -240 goes 10 to 30; +120 goes to 20; +240 is
  // clamped at 0; -60 moves nothing.
  const Passo passos[] = {{-120, 10}, {60, 10}, {-240, 30}, {120, 20}, {240, 0}, {-60, 0}};
  for (const auto& p : passos) {
    rodar(dentro, p.delta);
    EXPECT_DOUBLE_EQ(topo(), p.topo) << p.delta;
  }
  // X11's wheel buttons: 5 away from the user scrolls down, 4 up.
  interp().eval({"event", "generate", dentro, "<Button-5>"});
  interp().update();
  EXPECT_DOUBLE_EQ(topo(), 10);
  interp().eval({"event", "generate", dentro, "<Button-4>"});
  interp().update();
  EXPECT_DOUBLE_EQ(topo(), 0);
  // Over the preview canvas the wheel zooms and the column stays where it is.
  rodar(a.canvas().canvas, -120);
  EXPECT_DOUBLE_EQ(topo(), 0);
  // Also while the generation tab is shown.
  a.nb.call({"select", 1});
  interp().update();
  // The column's canvas scrolls even with the generation tab selected and the pointer over its
  // button.
  rodar(a.geracao().btn_gerar, -120);
  EXPECT_DOUBLE_EQ(topo(), 10);
}

TEST_F(JanelaPrincipal, RodaSobreCaixasDeEscolhaRolaAColunaENaoMudaValor) {
  auto& a = abrir();
  interp().eval({"wm", "geometry", ".", "1120x600"});
  a.lcanvas.configure({"-yscrollincrement", 10});
  a.modelos().cb_modelo.configure({"-values", tk::TclObj::list({"Kit", "Zebra"})});
  a.modelos().modelo_atual.set("Kit");
  interp().update();
  // Every combo and spin box of both columns, found by class: the format, quality, size and naming
  // fields are not kept by name.
  std::vector<tk::TclObj> caixas;
  // Both columns are walked with an explicit stack, collecting every TCombobox and TSpinbox at any
  // depth.
  std::vector<tk::TclObj> pilha{a.col, a.col2};
  while (!pilha.empty()) {
    auto w = pilha.back();
    pilha.pop_back();
    const auto classe = interp().eval({"winfo", "class", w}).text();
    if (classe == "TCombobox" || classe == "TSpinbox") caixas.push_back(w);
    for (const auto& f : interp().eval({"winfo", "children", w}).elements()) pilha.push_back(f);
  }
  // Model, photo shown, format, size, naming; quality; the spreadsheet's row and name column; a
  // text area's column and outline.
  ASSERT_EQ(caixas.size(), 10u);
  auto valores = [&] {
    std::vector<std::string> v;
    for (const auto& c : caixas) v.push_back(interp().eval({c, "get"}).text());
    return v;
  };
  // The values are snapshotted before any wheel event, for the comparison at the end.
  const auto antes = valores();
  a.nb.call({"select", 0});
  interp().update();
  const double topo0 = a.lcanvas.call({"canvasy", 0}).to_double();
  interp().eval({"event", "generate", a.modelos().cb_modelo, "<MouseWheel>", "-delta", -120});
  interp().update();
  // A wheel notch over a combo box scrolls the column by one 10-pixel unit.
  EXPECT_DOUBLE_EQ(a.lcanvas.call({"canvasy", 0}).to_double(), topo0 + 10);  // the column scrolled
  // Tk's stock ttk combobox and spinbox wheel bindings step the value. Every wheel form is sent to
  // each box, and none may change what it holds.
  for (const auto& c : caixas) {
    for (const char* seq : {"<Button-4>", "<Button-5>"}) {
      interp().eval({"event", "generate", c, seq});
    }
    interp().eval({"event", "generate", c, "<MouseWheel>", "-delta", 120});
    interp().eval({"event", "generate", c, "<MouseWheel>", "-delta", -240});
  }
  interp().update();
  EXPECT_EQ(valores(), antes);
  EXPECT_EQ(a.modelos().modelo_atual.text(), "Kit");
}

TEST_F(JanelaPrincipal, RodaComQuantiaEstranhaNaoFalha) {
  abrir();
  // The binding's script is the command and its field: call the command with what a platform might
  // send.
  const auto palavras = interp().eval({"bind", "all", "<MouseWheel>"}).elements();
  ASSERT_EQ(palavras.size(), 2u);
  // Non-numeric, fractional and empty deltas must not raise from the command.
  for (const char* delta : {"abc", "1.5", ""})
    EXPECT_NO_THROW(interp().eval({palavras[0], delta})) << delta;
}

TEST_F(JanelaPrincipal, AlturaSegueOConteudoEALargura1120) {
  auto& a = abrir();
  interp().update();
  const auto geo = interp().eval({"wm", "geometry", "."}).text();
  EXPECT_EQ(geo.rfind("1120x", 0), 0u) << geo;
  // The text after "1120x" begins with the height, and `stoi` stops at the "+" of the position.
  const int altura = std::stoi(geo.substr(5));
  const int tela = static_cast<int>(a.root.winfo("screenheight").to_int());
  // The expected height comes from the taller column's requested height, fitted to the screen
  // height by `altura_janela`.
  const int conteudo = static_cast<int>(
      std::max(a.col.winfo("reqheight").to_int(), a.col2.winfo("reqheight").to_int()));
  EXPECT_EQ(altura, logica::altura_janela(conteudo, tela));
}

TEST_F(JanelaPrincipal, LugarGuardadoVoltaDentroDaTelaEFicaAoFechar) {
  // Left half off the screen's right edge, and narrower than the window may be: it comes back
  // whole, at the least width; the theme stays.
  auto& a =
      abrir({}, R"({"tema": "claro", "janela": {"x": 1000, "y": 30, "larg": 900, "alt": 600}})");
  interp().update();
  const auto area = a.root.winfo("screenwidth").to_int();
  // The width is raised from 900 to the 1000 minimum, then x is pulled left so the window and its
  // frame fit. For a 1920-pixel screen with frame width f, x is 920 - f.
  const int x = static_cast<int>(area) - 1000 - logica::moldura_da_janela(1.0).largura;
  EXPECT_EQ(interp().eval({"wm", "geometry", "."}).text(), "1000x600+" + std::to_string(x) + "+30");
  a._guardar_lugar();
  // The corrected place and width are what get saved, and the unrelated "tema" key is kept.
  EXPECT_EQ(prefs(), R"({"tema": "claro", "janela": {"x": )" + std::to_string(x) +
                         R"(, "y": 30, "larg": 1000, "alt": 600}})");
}

TEST_F(JanelaPrincipal, MaximizadaVoltaMaximizadaEGuardaOLugarDeAntes) {
  // Left maximised: it opens maximised, and what it remembers again is the place it had before,
  // so "Restaurar" brings that back.
  const std::string janela = R"({"tema": "claro", "janela": {"x": 40, "y": 30, "larg": 1000, )"
                             R"("alt": 600, "maximizada": true}})";
  auto& a = abrir({}, janela);
  interp().update();
#ifndef _WIN32
  // An X server maximises through its window manager, and the test's server runs none.
  if (!a._maximizada()) GTEST_SKIP() << "sem gerenciador de janelas que maximize";
#endif
  EXPECT_TRUE(a._maximizada());
  a._guardar_lugar();
  // The stored place is still the one from before maximising, so the saved text equals what was
  // loaded.
  EXPECT_EQ(prefs(), janela);
}

TEST_F(JanelaPrincipal, NomesDeArquivoAparecemLiteralmenteENadaRoda) {
  auto& a = abrir();
  // Each name holds Tcl metacharacters: brackets for command substitution, braces, a dollar sign
  // and quotes. Each must pass through variables, lists, labels and the log as plain text.
  const std::string nomes[] = {"[exec touch pwned].png", "{a} $b \"c\".png", "50%x [pwd].jpg"};
  for (const auto& nome : nomes) {
    SCOPED_TRACE(nome);
    a.mockups().resumo_mockups.set(nome);
    a.mockups().template_atual.set(nome);
    a.mockups().cb_template.configure({"-values", tk::TclObj::list({nome})});
    a.areas().lbl_fonte.configure({"-text", nome});
    a.areas().lista.call({"insert", "end", nome});
    a.geracao().pasta_saida.set(nome);
    interp().update();
    EXPECT_TRUE(contem(textos(), nome));
    EXPECT_EQ(a.areas().lbl_fonte.cget("-text").text(), nome);
    EXPECT_EQ(a.mockups().cb_template.call({"get"}).text(), nome);
    // The values list must keep the name as one element, not split it at its spaces or braces.
    EXPECT_EQ(a.mockups().cb_template.cget("-values").elements().at(0).text(), nome);
    EXPECT_EQ(a.areas().lista.call({"get", "end"}).text(), nome);
    a._info(nome);
  }
  // `_info` adds no newline, so the log holds the three names run together.
  EXPECT_EQ(a.geracao().log.call({"get", "1.0", "end-1c"}).text(), nomes[0] + nomes[1] + nomes[2]);
  // No file named "pwned" may appear, either in the test folder or in the working directory.
  EXPECT_FALSE(std::filesystem::exists(pasta / "pwned"));
  EXPECT_FALSE(std::filesystem::exists("pwned"));
}

TEST_F(JanelaPrincipal, ComboDeModelosVemDaBibliotecaEmOrdemDeCodigo) {
  // A library file written before the window opens: names sorted by code point, no model applied
  // when `ultimo` names none of them.
  models::salvar_biblioteca(
      plataforma::texto_utf8(dados / "modelos.json"),
      nlohmann::ordered_json{{"kit", {}}, {"Zebra", {}}, {"Kit", {}}, {"arte", {}}}, "sumiu");
  auto& a = abrir();
  std::vector<std::string> nomes;
  for (const auto& v : a.modelos().cb_modelo.cget("-values").elements()) nomes.push_back(v.text());
  // Sorting is by code point, so capitals come before lower case: "Kit" < "Zebra" < "arte" <
  // "kit".
  EXPECT_EQ(nomes, (std::vector<std::string>{"Kit", "Zebra", "arte", "kit"}));
  // The saved last model names no entry in the library, so no model is selected.
  EXPECT_EQ(a.modelos().modelo_atual.text(), "");
}

}  // namespace
