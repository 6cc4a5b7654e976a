// An area's geometry: the turn's direction, the turned box's corners in pixels and fractions, the
// quadrilateral of an area in perspective, and the point-in-area test.
#include "engine/geometria_area.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/engine/fixtures.h"

namespace {

using engine::Area;
using engine::PontoP;

Area caixa(double x0, double y0, double x1, double y1, double angulo = 0) {
  return teste::nova_area(engine::TipoArea::arte, "", x0, y0, x1, y1, 0.95, angulo);
}

TEST(GeometriaArea, GiroAntiHorarioNaTela) {
  EXPECT_DOUBLE_EQ(engine::radianos(180), std::acos(-1.0));
  // A quarter turn counter-clockwise on screen (y down): a point right of the pivot goes above it.
  const PontoP p = engine::girar({10, 0}, {0, 0}, 90);
  EXPECT_NEAR(p.x, 0, 1e-12);
  EXPECT_NEAR(p.y, -10, 1e-12);
  const PontoP q = engine::girar({3, 4}, {1, 1}, 0);
  EXPECT_EQ(q.x, 3);
  EXPECT_EQ(q.y, 4);
}

TEST(GeometriaArea, CantosDaCaixaGirada) {
  // On a 100 x 100 photo: upright, then a quarter turn about the centre (50, 50).
  const auto c0 = engine::cantos_do_giro_px(caixa(0.2, 0.4, 0.8, 0.6), 100, 100);
  EXPECT_DOUBLE_EQ(c0[0].x, 20);
  EXPECT_DOUBLE_EQ(c0[0].y, 40);
  EXPECT_DOUBLE_EQ(c0[2].x, 80);
  EXPECT_DOUBLE_EQ(c0[2].y, 60);
  const auto c90 = engine::cantos_do_giro_px(caixa(0.2, 0.4, 0.8, 0.6, 90), 100, 100);
  EXPECT_NEAR(c90[0].x, 40, 1e-9);  // the top-left corner goes to the bottom left
  EXPECT_NEAR(c90[0].y, 80, 1e-9);
  EXPECT_NEAR(c90[1].x, 40, 1e-9);
  EXPECT_NEAR(c90[1].y, 20, 1e-9);
  // The turn happens in pixels: on a wide photo a quarter turn keeps the box's length in pixels.
  const auto largo = engine::cantos_do_giro_px(caixa(0.2, 0.4, 0.8, 0.6, 90), 400, 100);
  EXPECT_NEAR(std::hypot(largo[1].x - largo[0].x, largo[1].y - largo[0].y), 240, 1e-9);
  const engine::Cantos f = engine::cantos_do_giro(caixa(0.2, 0.4, 0.8, 0.6, 90), 400, 100);
  for (int k = 0; k < 4; ++k) {
    EXPECT_DOUBLE_EQ(f[k][0], largo[k].x / 400) << k;
    EXPECT_DOUBLE_EQ(f[k][1], largo[k].y / 100) << k;
  }
}

TEST(GeometriaArea, CantosNaFotoSaoOsDaPerspectivaQuandoHa) {
  Area a = caixa(0.1, 0.1, 0.9, 0.9, 30);
  a.cantos = engine::Cantos{{{0.1, 0.1}, {0.9, 0.3}, {0.9, 0.7}, {0.1, 0.9}}};
  const auto q = engine::cantos_na_foto(a, 200, 100);
  EXPECT_DOUBLE_EQ(q[1].x, 180);
  EXPECT_DOUBLE_EQ(q[1].y, 30);
  a.cantos.reset();
  const auto g = engine::cantos_na_foto(a, 200, 100);
  const auto d = engine::cantos_do_giro_px(a, 200, 100);
  for (int k = 0; k < 4; ++k) EXPECT_EQ(g[k].x, d[k].x) << k;
}

TEST(GeometriaArea, PontoDentroDaArea) {
  struct Caso {
    Area area;
    double x, y;
    bool dentro;
  };
  Area quad = caixa(0.1, 0.1, 0.9, 0.9);
  quad.cantos = engine::Cantos{{{0.1, 0.1}, {0.9, 0.3}, {0.9, 0.7}, {0.1, 0.9}}};
  const Caso casos[] = {
      {caixa(0.2, 0.2, 0.6, 0.6), 40, 40, true},
      {caixa(0.2, 0.2, 0.6, 0.6), 60, 40, true},  // on an edge
      {caixa(0.2, 0.2, 0.6, 0.6), 61, 40, false},
      {caixa(0.6, 0.6, 0.2, 0.2), 40, 40, false},       // edges the wrong way round: no inside
      {caixa(0.2, 0.45, 0.8, 0.55, 90), 50, 25, true},  // a wide box turned stands up
      {caixa(0.2, 0.45, 0.8, 0.55, 90), 25, 50, false},
      {quad, 50, 50, true},
      {quad, 85, 15, false},  // inside the box only
  };
  for (const Caso& c : casos) {
    EXPECT_EQ(engine::dentro_da_area(c.area, c.x, c.y, 100, 100), c.dentro) << c.x << "," << c.y;
  }
}

}  // namespace
