// The area list, editor and canvas gestures driven through the real widgets and real pointer
// events.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numbers>

#include "app/painel_areas.h"
#include "app/painel_canvas.h"
#include "app/painel_geracao.h"
#include "app/painel_mockups.h"
#include "app_teste.h"
#include "engine/colocacao/mapa_cantos.h"
#include "plataforma/plataforma.h"
#include "tests/engine/fixtures.h"

namespace {

using app_teste::interp;

class Areas : public app_teste::Janela {
 protected:
  // Opens the window with a 300 x 200 photo on show (drawn at its own size, centred).
  app::App& com_foto() {
    auto& a = abrir();
    teste::salvar_cor(arquivo("foto.png"), 300, 200, {90, 90, 90, 255});
    dialogos->arquivos = {arquivo("foto.png")};
    a.mockups()._add_arquivos();
    interp().update();
    return a;
  }
  std::string arquivo(const std::string& nome) const {
    return plataforma::texto_utf8(pasta / nome);
  }
  // Canvas point of photo fractions (fx, fy).
  std::pair<int, int> ponto(double fx, double fy) {
    const auto& v = app->canvas().vista;
    return {static_cast<int>(v.ox + fx * v.dw), static_cast<int>(v.oy + fy * v.dh)};
  }
  void evento(const char* tipo, std::pair<int, int> p, bool botao = false) {
    std::vector<tk::TclObj> palavras{"event", "generate", app->canvas().canvas, tipo, "-x", p.first,
                                     "-y",    p.second};
    if (botao) palavras.insert(palavras.end(), {"-state", 0x100});
    interp().eval(palavras);
    interp().update();
  }
  void arrastar(std::pair<int, int> de, std::pair<int, int> para) {
    evento("<ButtonPress-1>", de);
    evento("<Motion>", {(de.first + para.first) / 2, (de.second + para.second) / 2}, true);
    evento("<Motion>", para, true);
    evento("<ButtonRelease-1>", para);
  }
  void tecla(const char* seq) {
    interp().eval({"focus", "-force", app->canvas().canvas});
    interp().update();
    interp().eval({"event", "generate", app->canvas().canvas, seq});
    interp().update();
  }
  std::string linha(int i) { return app->areas().lista.call({"get", i}).text(); }
};

TEST_F(Areas, DesenharArrastarPuxarCantoEDesfazer) {
  auto& a = com_foto();
  auto& areas = a.lista_areas;

  // Draw mode says so in the hint; Escape leaves it without an area.
  const std::string dica_normal(app::PainelCanvas::DICA_NORMAL);
  EXPECT_EQ(a.canvas().dica_.cget("-text").text(), dica_normal);
  a.areas()._novo_modo();
  EXPECT_EQ(a.canvas().dica_.cget("-text").text(),
            "Desenhando: arraste no quadro pra criar a area (Esc cancela).");
  interp().eval({"focus", "-force", a.canvas().canvas});
  interp().update();
  interp().eval({"event", "generate", a.canvas().canvas, "<Escape>"});
  EXPECT_EQ(a.canvas().canvas.cget("-cursor").text(), "");
  EXPECT_EQ(a.canvas().dica_.cget("-text").text(), dica_normal);
  EXPECT_EQ(a.canvas().gestos.estado.modo, logica::ModoCanvas::selecao);

  // A band under 8 pixels makes nothing but ends draw mode.
  a.areas()._novo_modo();
  EXPECT_EQ(a.canvas().canvas.cget("-cursor").text(), "crosshair");
  arrastar(ponto(0.1, 0.1), {ponto(0.1, 0.1).first + 7, ponto(0.1, 0.1).second + 50});
  EXPECT_TRUE(areas.slots.empty());
  EXPECT_EQ(a.canvas().canvas.cget("-cursor").text(), "");

  // Drawn from bottom-right to top-left, past the photo's edge: cut at the edge.
  a.areas()._novo_modo();
  arrastar(ponto(0.5, 0.6), {ponto(0.2, 0.2).first, 0});
  ASSERT_EQ(areas.slots.size(), 1u);
  EXPECT_NEAR(areas.slots[0].x0, 0.2, 0.01);
  EXPECT_DOUBLE_EQ(areas.slots[0].y0, 0.0);
  EXPECT_NEAR(areas.slots[0].x1, 0.5, 0.01);
  EXPECT_NEAR(areas.slots[0].y1, 0.6, 0.01);
  EXPECT_EQ(areas.sel, 0);
  EXPECT_EQ(linha(0), "Area 1  [pasta]");
  EXPECT_TRUE(a.areas().btn_fonte.call({"instate", "!disabled"}).to_bool());
  const auto desenhada = areas.slots[0];

  // Dragged right by 0.2 of the photo: same size, moved.
  arrastar(ponto(0.35, 0.3), ponto(0.55, 0.3));
  EXPECT_NEAR(areas.slots[0].x0, desenhada.x0 + 0.2, 0.01);
  EXPECT_NEAR(areas.slots[0].x1 - areas.slots[0].x0, desenhada.x1 - desenhada.x0, 1e-9);
  const auto movida = areas.slots[0];

  // The bottom-right handle pulled out: the top-left corner stays.
  arrastar(ponto(movida.x1, movida.y1), ponto(0.95, 0.9));
  EXPECT_DOUBLE_EQ(areas.slots[0].x0, movida.x0);
  EXPECT_DOUBLE_EQ(areas.slots[0].y0, movida.y0);
  EXPECT_NEAR(areas.slots[0].x1, 0.95, 0.01);
  EXPECT_NEAR(areas.slots[0].y1, 0.9, 0.01);
  EXPECT_DOUBLE_EQ(a.areas().e_x1.to_double(),
                   areas.slots[0].x1);  // the editor reloaded at release

  tecla("<Control-z>");
  EXPECT_EQ(areas.slots[0], movida);
  EXPECT_EQ(areas.sel, 0);  // the area the step changed
  tecla("<Control-z>");
  EXPECT_EQ(areas.slots[0], desenhada);
}

// Redo by its two keys, one step per undone step, forgotten at the next edit; the selection stays
// on the area each step changed.
TEST_F(Areas, RefazerPelasTeclas) {
  auto& a = com_foto();
  auto& areas = a.lista_areas;
  a.areas()._novo_modo();
  arrastar(ponto(0.1, 0.1), ponto(0.4, 0.4));
  const auto desenhada = areas.slots;
  a.areas()._novo_modo();
  arrastar(ponto(0.6, 0.6), ponto(0.9, 0.9));
  arrastar(ponto(0.75, 0.75), ponto(0.65, 0.7));
  const auto movida = areas.slots;
  areas.selecionar(0);

  tecla("<Control-z>");  // the move of the second area
  EXPECT_EQ(areas.sel, 1);
  tecla("<Control-z>");  // the second area drawn
  EXPECT_EQ(areas.slots, desenhada);
  EXPECT_EQ(areas.sel, 0);
  tecla("<Control-y>");
  EXPECT_EQ(areas.slots.size(), 2u);
  EXPECT_EQ(areas.sel, 1);
  tecla("<Control-Shift-Z>");
  EXPECT_EQ(areas.slots, movida);
  EXPECT_EQ(areas.sel, 1);
  tecla("<Control-y>");  // nothing left to redo
  EXPECT_EQ(areas.slots, movida);

  tecla("<Control-z>");
  tecla("<Right>");  // a new edit: the undone move cannot come back
  const auto empurrada = areas.slots;
  EXPECT_NE(empurrada, movida);
  tecla("<Control-Shift-Z>");
  EXPECT_EQ(areas.slots, empurrada);
}

// The largest inside angle of a quadrilateral, in degrees, measured as the corner rule measures it.
double maior_angulo(const engine::Cantos& q) {
  double maior = 0;
  for (int k = 0; k < 4; ++k) {
    const auto& v = q[k];
    const auto& p = q[(k + 3) % 4];
    const auto& n = q[(k + 1) % 4];
    const double ax = p[0] - v[0], ay = p[1] - v[1], bx = n[0] - v[0], by = n[1] - v[1];
    maior = std::max(maior, std::atan2(std::abs(ax * by - ay * bx), ax * bx + ay * by));
  }
  return maior * 180 / std::numbers::pi;
}

// A corner dragged by real pointer events towards the opposite one stops where the quadrilateral
// would turn into a triangle: at the widest angle the rule allows, the other corners in place.
TEST_F(Areas, CantoArrastadoParaNoLimiteDoAngulo) {
  auto& a = com_foto();
  auto& areas = a.lista_areas;
  a.areas()._novo_modo();
  arrastar(ponto(0.2, 0.2), ponto(0.6, 0.7));
  a.areas().chk_perspectiva.call({"invoke"});
  ASSERT_TRUE(areas.slots[0].cantos);
  const engine::Cantos c = *areas.slots[0].cantos;

  arrastar(ponto(c[2][0], c[2][1]), ponto(c[0][0], c[0][1]));
  const engine::Cantos d = *areas.slots[0].cantos;
  EXPECT_TRUE(engine::cantos_validos(d));
  EXPECT_NEAR(maior_angulo(d), 180 - engine::ANGULO_MINIMO_CANTOS, 0.5);
  for (int k : {0, 1, 3}) EXPECT_EQ(d[k], c[k]) << k;
  // Past the limit the pointer pulls no further.
  arrastar(ponto(d[2][0], d[2][1]), ponto(0.05, 0.05));
  EXPECT_EQ(*areas.slots[0].cantos, d);
}

TEST_F(Areas, EditorSlidersTipoFonteEListaDeBotoes) {
  auto& a = com_foto();
  auto& areas = a.lista_areas;
  a.areas()._novo_modo();
  arrastar(ponto(0.1, 0.1), ponto(0.6, 0.5));
  ASSERT_EQ(areas.slots.size(), 1u);

  // The size entry: "95,5" stores 0.955 and shows 96; letters put the shown number back.
  auto& tamanho = *a.areas()._sliders[0];
  auto digitar = [&](const std::string& texto) {
    tamanho.entrada.call({"delete", 0, "end"});
    tamanho.entrada.call({"insert", 0, texto});
    interp().eval({"focus", "-force", tamanho.entrada});
    interp().update();
    interp().eval({"event", "generate", tamanho.entrada, "<Return>"});
    interp().update();
  };
  digitar("95,5");
  EXPECT_DOUBLE_EQ(areas.slots[0].larg, 0.955);
  EXPECT_EQ(tamanho.entrada.call({"get"}).text(), "96");
  digitar("abc");
  EXPECT_EQ(tamanho.entrada.call({"get"}).text(), "96");
  EXPECT_DOUBLE_EQ(areas.slots[0].larg, 0.955);
  EXPECT_NE(a.geracao()
                .log.call({"get", "1.0", "end"})
                .text()
                .find("'abc' nao e um numero: Tamanho ficou como estava.\n"),
            std::string::npos);
  digitar("150");
  EXPECT_DOUBLE_EQ(areas.slots[0].larg, 1.0);

  // The name entry renames on every change and the list follows.
  a.areas().e_nome.set("Peito [x] {y}");
  EXPECT_EQ(areas.slots[0].nome, "Peito [x] {y}");
  EXPECT_EQ(linha(0), "Peito [x] {y}  [pasta]");

  // A fixed logo: its source from the chooser, "Logo por mockup..." shown beside it.
  teste::salvar_cor(arquivo("logo.png"), 20, 20, {255, 0, 0, 255});
  a.areas().e_tipo.set("fixo");
  a.areas()._troca_tipo();
  EXPECT_EQ(linha(0), "Peito [x] {y}  [fixo]");
  EXPECT_EQ(interp().eval({"winfo", "manager", a.areas().btn_logo_mk}).text(), "pack");
  dialogos->arquivos = {arquivo("logo.png")};
  a.areas()._escolher_fonte();
  EXPECT_EQ(areas.slots[0].caminho, arquivo("logo.png"));
  EXPECT_EQ(a.areas().lbl_fonte.cget("-text").text(), "logo.png");
  EXPECT_EQ(dialogos->titulos.back(), "Imagem do logo");

  // The per-mockup dialog: a logo for "foto", then Salvar.
  a.areas()._logo_por_mockup_dialog();
  ASSERT_TRUE(a.areas().janela_logos.exists());
  auto botao = [&](const std::string& texto) {
    for (const auto& w : interp().eval({"winfo", "children", a.areas().janela_logos}).elements()) {
      std::vector<tk::TclObj> pilha{w};
      while (!pilha.empty()) {
        auto x = pilha.back();
        pilha.pop_back();
        if (interp().eval({"winfo", "class", x}).text() == "TButton" &&
            interp().eval({x, "cget", "-text"}).text() == texto) {
          return x;
        }
        for (const auto& f : interp().eval({"winfo", "children", x}).elements()) pilha.push_back(f);
      }
    }
    return tk::TclObj("");
  };
  teste::salvar_cor(arquivo("especial.png"), 20, 20, {0, 255, 0, 255});
  dialogos->arquivos = {arquivo("especial.png")};
  interp().eval({botao("Escolher..."), "invoke"});
  interp().eval({botao("Salvar"), "invoke"});
  ASSERT_TRUE(areas.slots[0].por_mockup.has_value());
  EXPECT_EQ(*areas.slots[0].por_mockup,
            (engine::LogosPorMockup{{"foto", arquivo("especial.png")}}));
  EXPECT_FALSE(a.areas().janela_logos.exists());

  // Duplicate, nudge with Shift+Right, Delete; each an undo step. (The size entry commits once more
  // when it loses the focus to the canvas: that is an edit of its own.)
  interp().eval({"focus", "-force", a.canvas().canvas});
  interp().update();
  const std::size_t passos = areas.tamanho_undo();
  a.areas()._duplicar();
  ASSERT_EQ(areas.slots.size(), 2u);
  EXPECT_EQ(linha(1), "Peito [x] {y} copia  [fixo]");
  const double x0 = areas.slots[1].x0;
  tecla("<Shift-Right>");
  EXPECT_NEAR(areas.slots[1].x0, x0 + 0.05, 1e-9);
  tecla("<Delete>");
  EXPECT_EQ(areas.slots.size(), 1u);
  EXPECT_EQ(areas.tamanho_undo(), passos + 3);
  EXPECT_TRUE(a.areas().btn_fonte.call({"instate", "disabled"}).to_bool());
}

TEST_F(Areas, EditorMostraOsNumerosDaAreaEscolhidaNaLista) {
  auto& a = abrir();
  auto girada = teste::nova_area(engine::TipoArea::arte, "", 0.3, 0.3, 0.7, 0.6, 0.9, 12.0,
                                 engine::Ancora::centro);
  girada.nome = "Estampa";
  girada.realismo = 0.6;
  a.lista_areas.carregar(
      {teste::nova_area(engine::TipoArea::fixo, "", 0.1, 0.1, 0.2, 0.2), girada});
  a.lista_areas.recarregar.avisar();
  // Chosen in the list box while the editor was disabled: every number follows the record.
  a.areas().lista.call({"selection", "set", 1});
  interp().eval({"event", "generate", a.areas().lista, "<<ListboxSelect>>"});
  interp().update();
  EXPECT_EQ(a.lista_areas.sel, 1);
  EXPECT_EQ(a.areas().e_nome.text(), "Estampa");
  EXPECT_EQ(a.areas().e_ancora.text(), "centro");
  EXPECT_EQ(a.areas()._sliders[0]->texto.text(), "90");
  EXPECT_EQ(a.areas()._sliders[1]->texto.text(), "12");
  EXPECT_EQ(a.areas().btn_fonte.cget("-text").text(), "Escolher pasta...");
  EXPECT_EQ(a.areas().lbl_fonte.cget("-text").text(), "(nada)");
  EXPECT_EQ(interp().eval({"winfo", "manager", a.areas().btn_logo_mk}).text(), "");
  EXPECT_EQ(a.areas()._sliders[2]->texto.text(), "60");
  EXPECT_TRUE(a.lista_areas.tamanho_undo() == 0);  // filling the editor is no edit

  // "Realismo" is edited like the size: the entry in percent, one undo step.
  auto& realismo = *a.areas()._sliders[2];
  realismo.entrada.call({"delete", 0, "end"});
  realismo.entrada.call({"insert", 0, "35"});
  interp().eval({"focus", "-force", realismo.entrada});
  interp().update();
  interp().eval({"event", "generate", realismo.entrada, "<Return>"});
  interp().update();
  EXPECT_DOUBLE_EQ(a.lista_areas.slots[1].realismo, 0.35);
  EXPECT_EQ(a.lista_areas.tamanho_undo(), 1u);
  a.lista_areas.desfazer();
  EXPECT_DOUBLE_EQ(a.lista_areas.slots[1].realismo, 0.6);
}

TEST_F(Areas, PerspectivaMarcadaCantoArrastadoECurvatura) {
  auto& a = com_foto();
  auto& areas = a.lista_areas;
  a.areas()._novo_modo();
  arrastar(ponto(0.2, 0.2), ponto(0.6, 0.7));
  ASSERT_EQ(areas.slots.size(), 1u);
  const auto desenhada = areas.slots[0];

  // "Angulo" and the fine-adjust edges are disabled while the selected area has corners (they
  // hold its turn and place).
  auto desligado = [&](const std::string& rotulo) {
    for (const auto& s : a.areas()._sliders) {
      if (s->rotulo != rotulo) continue;
      const bool escala = s->escala.call({"instate", "disabled"}).to_bool();
      EXPECT_EQ(s->entrada.call({"instate", "disabled"}).to_bool(), escala);
      return escala;
    }
    ADD_FAILURE() << "sem o slider " << rotulo;
    return false;
  };
  auto angulo_desligado = [&] {
    for (const char* fino : {"Esquerda", "Direita", "Topo", "Base"})
      EXPECT_EQ(desligado(fino), desligado("Angulo")) << fino;
    return desligado("Angulo");
  };
  EXPECT_FALSE(angulo_desligado());

  // Ticked: the corners start on the box's corners, nothing else changes.
  a.areas().chk_perspectiva.call({"invoke"});
  ASSERT_TRUE(areas.slots[0].cantos);
  EXPECT_TRUE(angulo_desligado());
  const engine::Cantos c = *areas.slots[0].cantos;
  EXPECT_NEAR(c[2][0], desenhada.x1, 1e-4);
  EXPECT_NEAR(c[2][1], desenhada.y1, 1e-4);
  const std::size_t passos = areas.tamanho_undo();

  // The bottom-right corner dragged alone, by real pointer events: one undo step.
  arrastar(ponto(c[2][0], c[2][1]), ponto(0.8, 0.9));
  const engine::Cantos d = *areas.slots[0].cantos;
  EXPECT_NEAR(d[2][0], 0.8, 0.01);
  EXPECT_NEAR(d[2][1], 0.9, 0.01);
  EXPECT_EQ(d[0], c[0]);
  EXPECT_EQ(d[1], c[1]);
  EXPECT_EQ(d[3], c[3]);
  EXPECT_EQ(areas.tamanho_undo(), passos + 1);

  // "Curvatura" at 50: stored, and the canvas draws the bent outline.
  areas.selecionar(0);
  for (const auto& s : a.areas()._sliders) {
    if (s->rotulo != "Curvatura") continue;
    s->entrada.call({"delete", 0, "end"});
    s->entrada.call({"insert", 0, "50"});
    interp().eval({"focus", "-force", s->entrada});
    interp().update();
    interp().eval({"event", "generate", s->entrada, "<Return>"});
    interp().update();
  }
  EXPECT_DOUBLE_EQ(areas.slots[0].curvatura, 0.5);
  bool linha_curva = false;
  for (const auto& i : a.canvas().canvas.call({"find", "all"}).elements()) {
    linha_curva |= a.canvas().canvas.call({"type", i}).text() == "line";
  }
  EXPECT_TRUE(linha_curva);

  // Another area, without corners, chosen and back.
  a.areas()._novo_modo();
  arrastar(ponto(0.02, 0.02), ponto(0.12, 0.12));
  ASSERT_EQ(areas.slots.size(), 2u);
  EXPECT_FALSE(angulo_desligado());
  areas.selecionar(0);
  EXPECT_TRUE(angulo_desligado());

  // Unticked: the upright box round the corners.
  a.areas().chk_perspectiva.call({"invoke"});
  EXPECT_FALSE(areas.slots[0].cantos);
  EXPECT_NEAR(areas.slots[0].x1, 0.8, 0.01);
  EXPECT_FALSE(angulo_desligado());
}

}  // namespace
