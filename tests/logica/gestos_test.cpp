// The canvas gestures: hit tests where the canvas draws the areas, move and resize, one undo step
// per gesture that changed something, and the drawing of a new area.
#include "logica/gestos.h"

#include <gtest/gtest.h>

#include "logica/cantos_area.h"
#include "logica/edicao_area.h"

namespace {

engine::Area caixa(double x0, double y0, double x1, double y1, double angulo = 0) {
  engine::Area a;
  a.x0 = x0, a.y0 = y0, a.x1 = x1, a.y1 = y1, a.angulo = angulo;
  return a;
}

logica::Vista vista(int dw, int dh) {
  logica::Vista v;
  v.ox = 0, v.oy = 0, v.dw = dw, v.dh = dh;
  return v;
}

// On a photo that is not square a turned handle is grabbed all round where it is drawn.
TEST(Gestos, AlcaGiradaPegaOndeEDesenhada) {
  const auto v = vista(400, 560);
  const auto s = caixa(0.4, 0.4, 0.6, 0.6, 30);
  const auto desenhado = logica::alcas_na_tela(v, s)[0];
  EXPECT_NEAR(desenhado.x, 137.36, 0.01);
  EXPECT_NEAR(desenhado.y, 251.50, 0.01);
  for (const double dx : {-7.9, 0.0, 7.9}) {
    for (const double dy : {-7.9, 0.0, 7.9}) {
      EXPECT_EQ(logica::_handle_em(v, s, desenhado.x + dx, desenhado.y + dy), 0) << dx << dy;
    }
  }
  EXPECT_EQ(logica::_handle_em(v, s, desenhado.x - 8.1, desenhado.y), std::nullopt);
  EXPECT_EQ(logica::_handle_em(v, s, desenhado.x + 8.1, desenhado.y), std::nullopt);
  EXPECT_EQ(logica::_handle_em(v, s, desenhado.x, desenhado.y + 8.1), std::nullopt);
}

// Grabbing a turned handle and letting go where it was grabbed leaves the box where it was: the
// corner that stays put is the one drawn opposite.
TEST(Gestos, RedimensionarGiradaSemMoverNaoMexe) {
  logica::ListaAreas areas([] { return 0.0; });
  areas.carregar({caixa(0.3, 0.35, 0.6, 0.55, 25)});
  areas.selecionar(0);
  const auto v = vista(400, 260);
  logica::Gestos g(areas, v);
  const auto alca = logica::alcas_na_tela(v, areas.slots[0])[2];
  ASSERT_EQ(g.pressionar(alca.x, alca.y), logica::Gestos::Inicio::resize);
  g.arrastar(alca.x, alca.y);
  EXPECT_EQ(g.soltar(alca.x, alca.y), logica::Gestos::Fim::edicao);
  EXPECT_NEAR(areas.slots[0].x0, 0.3, 1e-4);
  EXPECT_NEAR(areas.slots[0].y0, 0.35, 1e-4);
  EXPECT_NEAR(areas.slots[0].x1, 0.6, 1e-4);
  EXPECT_NEAR(areas.slots[0].y1, 0.55, 1e-4);
}

TEST(Gestos, AreaSobOPonto) {
  const auto v = vista(100, 100);
  const std::vector<engine::Area> slots = {caixa(0.1, 0.1, 0.9, 0.9), caixa(0.4, 0.4, 0.6, 0.6),
                                           caixa(0.45, 0.45, 0.65, 0.65),
                                           caixa(0.7, 0.7, 0.2, 0.2)};
  EXPECT_EQ(logica::_area_em(v, slots, 50, 50), 1);  // smallest wins; equal sizes: the earlier
  EXPECT_EQ(logica::_area_em(v, slots, 20, 20), 0);
  EXPECT_EQ(logica::_area_em(v, slots, 95, 95), std::nullopt);  // the inverted box is never picked
  // A point beside the photo is clamped onto it: the area touching that edge is found.
  const std::vector<engine::Area> borda = {caixa(0.8, 0.4, 1.0, 0.6)};
  EXPECT_EQ(logica::_area_em(v, borda, 130, 50), 0);
  // Turned 90 degrees a wide box stands up.
  const std::vector<engine::Area> girada = {caixa(0.2, 0.45, 0.8, 0.55, 90)};
  EXPECT_EQ(logica::_area_em(v, girada, 50, 25), 0);
  EXPECT_EQ(logica::_area_em(v, girada, 25, 50), std::nullopt);
}

TEST(Gestos, MoverPrendeEOffsetVemDoInicio) {
  const auto o = caixa(0.6, 0.1, 0.9, 0.3);
  const auto a = logica::movida(o, 0.5, 0.5, 0.9, 0.5);
  EXPECT_DOUBLE_EQ(a.x0, 0.7);
  EXPECT_DOUBLE_EQ(a.x1, 1.0);
  const auto largo = logica::movida(caixa(-0.1, 0.1, 1.2, 0.3), 0.5, 0.5, 0.5, 0.5);
  EXPECT_DOUBLE_EQ(largo.x0, 0.0);  // wider than the photo: its left edge ends at 0
}

TEST(Gestos, RedimensionarEspelhaENuncaInverte) {
  const auto a = caixa(0.2, 0.2, 0.4, 0.4);
  const auto passou =
      logica::redimensionada(a, 0.2, 0.2, 0.1, 0.05, 100, 100);  // past the fixed corner
  EXPECT_DOUBLE_EQ(passou.x0, 0.1);
  EXPECT_DOUBLE_EQ(passou.x1, 0.2);
  EXPECT_DOUBLE_EQ(passou.y0, 0.05);
  EXPECT_DOUBLE_EQ(passou.y1, 0.2);
  const auto minima = logica::redimensionada(a, 0.2, 0.2, 0.2, 0.2, 100, 100);
  EXPECT_DOUBLE_EQ(minima.x0, 0.18);
  EXPECT_DOUBLE_EQ(minima.x1, 0.22);
}

TEST(Gestos, UmPassoDeDesfazerSoQuandoMudou) {
  logica::ListaAreas areas([] { return 0.0; });
  areas.carregar({caixa(0.2, 0.2, 0.4, 0.4)});
  const auto v = vista(100, 100);
  logica::Gestos g(areas, v);
  // A click without moving: selected, no step.
  EXPECT_EQ(g.pressionar(30, 30), logica::Gestos::Inicio::mover);
  EXPECT_EQ(areas.sel, 0);
  EXPECT_EQ(g.soltar(), logica::Gestos::Fim::edicao);
  EXPECT_EQ(areas.tamanho_undo(), 0u);
  // A drag: one step holding the list from before it.
  g.pressionar(30, 30);
  EXPECT_TRUE(g.arrastar(40, 35));
  EXPECT_TRUE(g.arrastar(50, 40));
  g.soltar();
  EXPECT_DOUBLE_EQ(areas.slots[0].x0, 0.4);
  EXPECT_EQ(areas.tamanho_undo(), 1u);
  // The selected area's handle wins over anything under it; the release after a resize is one step.
  EXPECT_EQ(g.pressionar(60, 50),
            logica::Gestos::Inicio::resize);  // bottom-right corner, now at (0.6, 0.5)
  g.arrastar(70, 70);
  g.soltar();
  EXPECT_DOUBLE_EQ(areas.slots[0].x1, 0.7);
  EXPECT_EQ(areas.tamanho_undo(), 2u);
  // Empty space pans and keeps the selection.
  EXPECT_EQ(g.pressionar(5, 95), logica::Gestos::Inicio::pan);
  EXPECT_FALSE(g.arrastar(10, 90));
  EXPECT_EQ(g.soltar(), logica::Gestos::Fim::pan);
  EXPECT_EQ(areas.sel, 0);
  ASSERT_TRUE(areas.desfazer());
  EXPECT_DOUBLE_EQ(areas.slots[0].x1, 0.6);
}

TEST(Gestos, DesenhoFazUmaAreaQuandoABandaTemTamanho) {
  struct Caso {
    const char* descricao;
    double x0, y0, x1, y1;  // press and release, canvas points on a 200 x 100 photo
    bool faz;
  };
  const Caso casos[] = {
      {"para baixo e a direita", 20, 10, 120, 60, true},
      {"para cima e a esquerda", 120, 60, 20, 10, true},
      {"oito pixels cada lado", 50, 50, 58, 58, true},
      {"estreita", 50, 10, 57, 90, false},
      {"baixa", 10, 50, 190, 57.5, false},
      {"so um clique", 50, 50, 50, 50, false},
  };
  for (const auto& c : casos) {
    logica::ListaAreas areas([] { return 0.0; });
    areas.carregar({caixa(0.1, 0.1, 0.3, 0.3)});
    const auto v = vista(200, 100);
    logica::Gestos g(areas, v);
    int avisos = 0;
    areas.mudou.ouvir([&avisos] { ++avisos; });
    g.entrar_desenho();
    // Over an existing area a press in draw mode starts a band, never a move.
    EXPECT_EQ(g.pressionar(c.x0, c.y0), logica::Gestos::Inicio::desenho) << c.descricao;
    EXPECT_TRUE(g.arrastar(c.x1, c.y1)) << c.descricao;
    EXPECT_EQ(g.banda(), (std::array{c.x0, c.y0, c.x1, c.y1})) << c.descricao;
    EXPECT_EQ(g.soltar(c.x1, c.y1), logica::Gestos::Fim::desenho) << c.descricao;
    EXPECT_FALSE(g.desenhando()) << c.descricao;
    EXPECT_EQ(g.banda(), std::nullopt) << c.descricao;
    EXPECT_EQ(areas.slots.size(), c.faz ? 2u : 1u) << c.descricao;
    EXPECT_EQ(areas.tamanho_undo(), c.faz ? 1u : 0u) << c.descricao;
    EXPECT_EQ(avisos, c.faz ? 1 : 0) << c.descricao;
    if (!c.faz) continue;
    EXPECT_EQ(areas.sel, 1) << c.descricao;
    EXPECT_EQ(areas.slots[1],
              logica::area_desenhada(1, std::min(c.x0, c.x1) / 200, std::min(c.y0, c.y1) / 100,
                                     std::max(c.x0, c.x1) / 200, std::max(c.y0, c.y1) / 100))
        << c.descricao;
  }
}

TEST(Gestos, DesenhoSemApertoOuCanceladoNaoFazNada) {
  logica::ListaAreas areas([] { return 0.0; });
  const auto v = vista(100, 100);
  logica::Gestos g(areas, v);
  EXPECT_FALSE(g.sair_desenho());  // not drawing: nothing to leave
  g.entrar_desenho();
  EXPECT_TRUE(g.desenhando());
  // A release whose press came before draw mode ends nothing: the next press still draws.
  EXPECT_FALSE(g.arrastar(50, 50));
  EXPECT_EQ(g.soltar(50, 50), logica::Gestos::Fim::nada);
  EXPECT_TRUE(g.desenhando());
  // Escape in the middle of a band: no area, select mode again.
  g.pressionar(10, 10);
  g.arrastar(90, 90);
  EXPECT_TRUE(g.sair_desenho());
  EXPECT_EQ(g.estado.modo, logica::ModoCanvas::selecao);
  EXPECT_EQ(g.soltar(90, 90), logica::Gestos::Fim::nada);
  EXPECT_TRUE(areas.slots.empty());
  EXPECT_EQ(areas.tamanho_undo(), 0u);
  // Without a point of its own the release ends at the last motion.
  g.entrar_desenho();
  g.pressionar(10, 10);
  g.arrastar(60, 70);
  EXPECT_EQ(g.soltar(), logica::Gestos::Fim::desenho);
  ASSERT_EQ(areas.slots.size(), 1u);
  EXPECT_DOUBLE_EQ(areas.slots[0].x1, 0.6);
  EXPECT_DOUBLE_EQ(areas.slots[0].y1, 0.7);
}

}  // namespace
