// The area editor's rules: new and duplicated areas, the list line, the slider arithmetic, the
// nudge.
#include "logica/edicao_area.h"

#include <gtest/gtest.h>

namespace {

// An upright area with only its box set; every other field keeps its default.
engine::Area caixa(double x0, double y0, double x1, double y1) {
  engine::Area a;
  a.x0 = x0, a.y0 = y0, a.x1 = x1, a.y1 = y1;
  return a;
}

TEST(EdicaoArea, AreaDesenhadaENomeNaLista) {
  // The first argument counts the areas already there, so 1 names the new one "Area 2". Each
  // coordinate is rounded to four decimals: 0.123456 to 0.1235, 0.00005 to 0 and 0.99995 to 1. The
  // new area is an art area whose folder path is an empty text.
  const auto a = logica::area_desenhada(1, 0.123456, 0.00005, 0.5, 0.99995);
  EXPECT_EQ(a.nome, "Area 2");
  EXPECT_EQ(a.tipo, engine::TipoArea::arte);
  EXPECT_EQ(a.caminho, std::optional<std::string>(""));
  EXPECT_DOUBLE_EQ(a.x0, 0.1235);
  EXPECT_DOUBLE_EQ(a.y0, 0.0);  // half to even
  EXPECT_DOUBLE_EQ(a.y1, 1.0);
  EXPECT_DOUBLE_EQ(a.larg, 0.95);
  EXPECT_FALSE(a.por_mockup.has_value());
  // Only a fixo area is tagged "[fixo]"; arte and outro both show "[pasta]".
  EXPECT_EQ(logica::linha_da_lista(a), "Area 2  [pasta]");
  auto f = a;
  f.tipo = engine::TipoArea::fixo;
  EXPECT_EQ(logica::linha_da_lista(f), "Area 2  [fixo]");
  f.tipo = engine::TipoArea::outro;
  EXPECT_EQ(logica::linha_da_lista(f), "Area 2  [pasta]");
}

TEST(EdicaoArea, DuplicarDeslocaEPrendeCadaBorda) {
  struct Caso {
    double x0, x1, ex0, ex1;
  };
  // Each row gives x0 and x1, then the copy's expected edges. The copy moves 0.03 down and 0.03
  // right, unless its right edge would pass 1; then it moves 0.03 left. Each edge is held within
  // 0..1. So 0.98 would reach 1.01, and 0.5..0.98 becomes 0.47..0.95. 0.01..0.99 goes left, and
  // its left edge is held at 0. 0.97 + 0.03 lands exactly on 1, so that copy still moves right.
  const Caso casos[] = {{0.5, 0.98, 0.47, 0.95},
                        {0.01, 0.99, 0.0, 0.96},
                        {0.2, 0.97, 0.23, 1.0},
                        {0.1, 0.2, 0.13, 0.23}};
  for (const auto& c : casos) {
    auto a = caixa(c.x0, 0.1, c.x1, 0.2);
    a.nome = "Area 1";
    a.por_mockup = engine::LogosPorMockup{{"azul", "logo.png"}};
    const auto d = logica::duplicada(a);
    EXPECT_DOUBLE_EQ(d.x0, c.ex0) << c.x0;
    EXPECT_DOUBLE_EQ(d.x1, c.ex1) << c.x1;
    EXPECT_DOUBLE_EQ(d.y0, 0.13);
    EXPECT_EQ(d.por_mockup, a.por_mockup);
    // Each copy adds " copia" to the name it was made from, and carries the per-mockup logos
    // along.
    EXPECT_EQ(logica::duplicada(d).nome, "Area 1 copia copia");
  }
}

TEST(EdicaoArea, AritmeticaDoSlider) {
  const logica::RegraSlider tamanho{0.3, 1.0, 0.01, true};
  const logica::RegraSlider angulo{-180, 180, 1, false};
  struct Caso {
    const logica::RegraSlider* r;
    const char* texto;
    std::optional<double> valor;
    long long mostrado;
  };
  // tamanho reads and shows percent, angulo plain degrees. lido takes a comma as the decimal mark,
  // trims spaces, then clamps to the range: "150" gives 1.0, "10" gives 0.3 and "-200" gives -180.
  // mostrado rounds ties to even, so 95.5 shows 96 and 12.5 shows 12.
  const Caso casos[] = {
      {&tamanho, "95,5", 0.955, 96}, {&tamanho, "150", 1.0, 100}, {&tamanho, " 40 ", 0.4, 40},
      {&tamanho, "10", 0.3, 30},     {&tamanho, "96", 0.96, 96},  {&angulo, "-200", -180, -180},
      {&angulo, "37", 37.0, 37},     {&angulo, "12,5", 12.5, 12},
  };
  for (const auto& c : casos) {
    const auto v = c.r->lido(c.texto);
    ASSERT_EQ(v.has_value(), true) << c.texto;
    EXPECT_DOUBLE_EQ(*v, *c.valor) << c.texto;
    EXPECT_EQ(c.r->mostrado(*v), c.mostrado) << c.texto;
  }
  // Trailing letters, an empty text and a number too big for a double all read as nothing.
  for (const char* ruim : {"abc", "", "9x", "1e999"})
    EXPECT_FALSE(tamanho.lido(ruim).has_value()) << ruim;
  // passo_de moves one step and stays in range: 180 up stays 180, and 0.95 down gives 0.94.
  EXPECT_DOUBLE_EQ(angulo.passo_de(180, 1), 180);
  EXPECT_DOUBLE_EQ(tamanho.passo_de(0.95, -1), 0.94);
  // aplicado keeps four decimals of a size (0.95514 to 0.9551) and one of an angle (37.34 to
  // 37.3).
  EXPECT_DOUBLE_EQ(tamanho.aplicado(0.95514), 0.9551);
  EXPECT_DOUBLE_EQ(angulo.aplicado(37.34), 37.3);
  EXPECT_EQ(tamanho.mostrado(0.9551), 96);
}

// empurrada keeps the box's width and stops it at the photo's edge. 0.7..0.98 pushed 0.05 stops at
// 0.72..1.0. A push that cannot move the box returns no area.
TEST(EdicaoArea, EmpurraoPresoNaFoto) {
  auto a = caixa(0.7, 0.1, 0.98, 0.2);
  const auto um = logica::empurrada(a, 0.05, 0);
  ASSERT_TRUE(um);
  EXPECT_DOUBLE_EQ(um->x0, 0.72);
  EXPECT_DOUBLE_EQ(um->x1, 1.0);
  EXPECT_FALSE(logica::empurrada(*um, 0.05, 0));
  // A box past the edge is pulled back along that axis whichever way the key goes.
  const auto baixo = logica::empurrada(caixa(0.5, 0.1, 1.1, 0.2), 0, 0.01);
  ASSERT_TRUE(baixo);
  EXPECT_DOUBLE_EQ(baixo->x0, 0.4);
  EXPECT_DOUBLE_EQ(baixo->x1, 1.0);
  EXPECT_DOUBLE_EQ(baixo->y0, 0.11);
}

}  // namespace
