// Areas in perspective in the window: ticking and unticking, the corner drag that never folds the
// quadrilateral (one undo step), moving and nudging all corners, and the hit tests.
#include "logica/cantos_area.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/colocacao/mapa_cantos.h"
#include "logica/gestos.h"
#include "logica/lista_areas.h"

namespace {

engine::Area caixa(double x0, double y0, double x1, double y1, double angulo = 0) {
  engine::Area a;
  a.x0 = x0, a.y0 = y0, a.x1 = x1, a.y1 = y1, a.angulo = angulo;
  return a;
}

logica::Vista vista(int dw, int dh) {
  logica::Vista v;
  v.ox = 10, v.oy = 20, v.dw = dw, v.dh = dh;
  return v;
}

TEST(CantosArea, MarcarComecaNosCantosDesenhadosEDesmarcarVoltaACaixa) {
  const auto v = vista(400, 300);
  const engine::Area girada = caixa(0.3, 0.3, 0.7, 0.6, 25);
  const auto n = logica::com_perspectiva(girada, v.dw, v.dh);
  ASSERT_TRUE(n && n->cantos);
  // Nothing moves on screen: the handles stay where the turned box's corners were drawn.
  const auto antes = logica::alcas_na_tela(v, girada);
  const auto depois = logica::alcas_na_tela(v, *n);
  for (int k = 0; k < 4; ++k) {
    EXPECT_NEAR(depois[k].x, antes[k].x, 0.03) << k;
    EXPECT_NEAR(depois[k].y, antes[k].y, 0.03) << k;
  }
  const engine::Area volta = logica::sem_perspectiva(*n);
  EXPECT_FALSE(volta.cantos);
  EXPECT_EQ(volta.angulo, 0);
  double x0 = 1, x1 = 0;
  for (const auto& p : *n->cantos) x0 = std::min(x0, p[0]), x1 = std::max(x1, p[0]);
  EXPECT_DOUBLE_EQ(volta.x0, x0);
  EXPECT_DOUBLE_EQ(volta.x1, x1);
  EXPECT_FALSE(logica::com_perspectiva(caixa(0.3, 0.3, 0.3, 0.6), 400, 300));  // no width
}

TEST(CantosArea, CantoArrastadoParaAntesDeDobrar) {
  const engine::Cantos c{{{0.2, 0.2}, {0.8, 0.2}, {0.8, 0.8}, {0.2, 0.8}}};
  struct Caso {
    int k;
    double fx, fy;
    bool inteiro;  // reaches the pointer
  };
  const Caso casos[] = {
      {2, 0.9, 0.95, true},  // outwards
      {2, 0.5, 0.6, true},   // inwards, still convex
      {2, 0.1, 0.1, false},  // past the opposite corner
      {0, 0.9, 0.5, false},  // past the opposite edge
      {1, 0.5, 0.5, false},  // onto the line through its neighbours
  };
  for (const Caso& cs : casos) {
    const engine::Cantos n = logica::canto_movido(c, cs.k, cs.fx, cs.fy);
    EXPECT_TRUE(engine::cantos_validos(n)) << cs.k << " " << cs.fx;
    for (int j = 0; j < 4; ++j) {
      if (j != cs.k) {
        EXPECT_EQ(n[j], c[j]);  // the others stay
      }
    }
    const bool chegou = n[cs.k][0] == cs.fx && n[cs.k][1] == cs.fy;
    EXPECT_EQ(chegou, cs.inteiro) << cs.k << " " << cs.fx;
  }
}

TEST(CantosArea, GestoDeCantoEUmPassoEArrastarDentroMoveTudo) {
  const auto v = vista(400, 400);
  logica::ListaAreas lista([] { return 0.0; });
  lista.adicionar(caixa(0.25, 0.25, 0.75, 0.75));
  ASSERT_TRUE(lista.definir_perspectiva(true, v.dw, v.dh));
  EXPECT_EQ(lista.tamanho_undo(), 2u);  // the add and the tick
  logica::Gestos gestos(lista, v);
  // The bottom-right corner at (310, 320) on the canvas, dragged far past the top-left one.
  EXPECT_EQ(gestos.pressionar(310, 320), logica::Gestos::Inicio::resize);
  for (double t = 0; t <= 1.0; t += 0.1) gestos.arrastar(310 - 300 * t, 320 - 300 * t);
  EXPECT_EQ(gestos.soltar(), logica::Gestos::Fim::edicao);
  EXPECT_EQ(lista.tamanho_undo(), 3u);
  const engine::Cantos c = *lista.selecionada()->cantos;
  EXPECT_TRUE(engine::cantos_validos(c));
  EXPECT_EQ(c[0], (std::array<double, 2>{0.25, 0.25}));
  EXPECT_GT(c[2][0] + c[2][1], 0.99);  // stopped short of the diagonal through its neighbours

  // Inside the quadrilateral: the whole area moves, corners and box alike.
  const engine::Area antes = *lista.selecionada();
  EXPECT_EQ(gestos.pressionar(10 + 0.3 * 400, 20 + 0.3 * 400), logica::Gestos::Inicio::mover);
  gestos.arrastar(10 + 0.4 * 400, 20 + 0.35 * 400);
  gestos.soltar();
  const engine::Area depois = *lista.selecionada();
  for (int k = 0; k < 4; ++k) {
    EXPECT_NEAR((*depois.cantos)[k][0], (*antes.cantos)[k][0] + 0.1, 1e-9);
    EXPECT_NEAR((*depois.cantos)[k][1], (*antes.cantos)[k][1] + 0.05, 1e-9);
  }
  EXPECT_NEAR(depois.x0, antes.x0 + 0.1, 1e-9);
  EXPECT_EQ(lista.tamanho_undo(), 4u);
  // Arrows nudge all corners.
  ASSERT_TRUE(lista.empurrar(0, 0.01));
  EXPECT_NEAR((*lista.selecionada()->cantos)[3][1], (*depois.cantos)[3][1] + 0.01, 1e-9);
  // Unticking: one step, the upright box round the corners.
  ASSERT_TRUE(lista.definir_perspectiva(false, v.dw, v.dh));
  EXPECT_FALSE(lista.selecionada()->cantos);
  EXPECT_FALSE(lista.definir_perspectiva(false, v.dw, v.dh));
}

TEST(CantosArea, AcertoSegueOQuadrilatero) {
  const auto v = vista(100, 100);
  engine::Area q = caixa(0.1, 0.1, 0.9, 0.9);
  q.cantos = engine::Cantos{{{0.1, 0.1}, {0.9, 0.3}, {0.9, 0.7}, {0.1, 0.9}}};
  const std::vector<engine::Area> slots = {q};
  EXPECT_EQ(logica::_area_em(v, slots, 10 + 50, 20 + 50), 0);
  EXPECT_EQ(logica::_area_em(v, slots, 10 + 85, 20 + 15), std::nullopt);  // inside the box only
  EXPECT_EQ(logica::_handle_em(v, q, 10 + 90, 20 + 30), 1);
  EXPECT_EQ(logica::_handle_em(v, q, 10 + 90, 20 + 10), std::nullopt);
  // The outline: the quadrilateral, bent edges in between when curved.
  EXPECT_EQ(logica::contorno_na_tela(v, q).size(), 4u);
  q.curvatura = 0.5;
  EXPECT_GT(logica::contorno_na_tela(v, q).size(), 4u);
  EXPECT_TRUE(logica::contorno_na_tela(v, caixa(0.1, 0.1, 0.5, 0.5)).empty());
}

TEST(CantosArea, ContornoPorForaAfastaCadaLadoDaFolga) {
  using P = logica::Ponto;
  struct Caso {
    const char* nome;
    std::vector<P> pontos;
  };
  const Caso casos[] = {
      {"quadrado, um sentido", {{0, 0}, {100, 0}, {100, 100}, {0, 100}}},
      {"quadrado, o outro", {{0, 0}, {0, 100}, {100, 100}, {100, 0}}},
      {"faixa estreita e larga", {{0, 0}, {300, 0}, {300, 20}, {0, 20}}},
      {"perspectiva", {{10, 10}, {90, 30}, {90, 70}, {10, 90}}},
      {"ponto repetido", {{0, 0}, {100, 0}, {100, 0}, {100, 100}, {0, 100}}},
  };
  const double folga = 2.5;
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    const auto r = logica::contorno_por_fora(c.pontos, folga);
    ASSERT_EQ(r.size(), c.pontos.size());
    const std::size_t n = c.pontos.size();
    for (std::size_t i = 0; i < n; ++i) {
      const P a = c.pontos[i], b = c.pontos[(i + 1) % n];
      const double comp = std::hypot(b.x - a.x, b.y - a.y);
      if (comp == 0) continue;
      // Both ends of the moved edge lie `folga` from the edge's line, on the side away from the
      // middle of the shape.
      double mx = 0, my = 0;
      for (const P& p : c.pontos) mx += p.x / n, my += p.y / n;
      const auto lado = [&](P p) {
        return ((b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x)) / comp;
      };
      for (const P& p : {r[i], r[(i + 1) % n]}) {
        EXPECT_NEAR(std::abs(lado(p)), folga, 1e-9);
        EXPECT_LT(lado(p) * lado({mx, my}), 0);
      }
    }
  }
  // A line, or fewer than three points: as they are.
  const std::vector<P> reta = {{0, 0}, {50, 50}, {100, 100}};
  EXPECT_EQ(logica::contorno_por_fora(reta, folga).size(), 3u);
  EXPECT_EQ(logica::contorno_por_fora(reta, folga)[1].x, 50);
}

}  // namespace
