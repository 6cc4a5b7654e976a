// The windows' sizes on the display: the scale of a DPI, a window fitted into a work area, and the
// saved place of the main window brought back inside the screens.
#include "logica/geometria_janela.h"

#include <gtest/gtest.h>

#include <ostream>

namespace plataforma {

// A rectangle as a failed expectation shows it.
void PrintTo(const Retangulo& r, std::ostream* os) {
  *os << r.largura << "x" << r.altura << "+" << r.x << "+" << r.y;
}

}  // namespace plataforma

namespace {

using logica::Retangulo;
using logica::Tamanho;

// Scales go in quarter steps: 105.6 DPI is 1.1 times 96 and rounds to 1.0, and anything below 96,
// zero and negatives included, stays at 1.0.
TEST(GeometriaJanela, EscalaDaTelaEmQuartos) {
  const std::pair<double, double> casos[] = {
      {96, 1.0},   {100, 1.0},  // an X server's 100 stays at 100%
      {120, 1.25}, {144, 1.5},   {168, 1.75},
      {192, 2.0},  {105.6, 1.0},  // a custom 110% rounds to the nearest step
      {72, 1.0},   {0, 1.0},     {-5, 1.0},
  };
  for (const auto& [ppp, escala] : casos)
    EXPECT_DOUBLE_EQ(logica::escala_da_tela(ppp), escala) << ppp;
  // 1120 at 150% is exactly 1680, while 5 at 125% is 6.25 and comes back as 6.
  EXPECT_EQ(logica::escalar(1120, 1.5), 1680);
  EXPECT_EQ(logica::escalar(5, 1.25), 6);
  EXPECT_EQ(logica::moldura_da_janela(1.5), (Tamanho{24, 60}));
}

// The frame is taken off the work area and the window is centred in what remains: at 100% the
// frame is 16 by 40, so the laptop gives x = (1366 - 1120 - 16) / 2 = 115 and height 728 - 40 =
// 688.
TEST(GeometriaJanela, JanelaCabeNaAreaDeTrabalho) {
  const Tamanho m100 = logica::moldura_da_janela(1.0);
  const Tamanho m150 = logica::moldura_da_janela(1.5);
  const struct {
    const char* nome;
    Tamanho desejado;
    Retangulo area;
    Tamanho moldura;
    Retangulo esperado;
  } casos[] = {
      {"laptop a 100%", {1120, 740}, {0, 0, 1366, 728}, m100, {115, 0, 1120, 688}},
      {"laptop a 150%", {1680, 1110}, {0, 0, 1366, 728}, m150, {0, 0, 1342, 668}},
      {"1920 a 150% com a barra", {1680, 1110}, {0, 0, 1920, 1032}, m150, {108, 0, 1680, 972}},
      {"previa que cabe", {900, 743}, {0, 0, 1920, 1040}, m100, {502, 128, 900, 743}},
      {"segunda tela", {800, 600}, {1920, 0, 1280, 1024}, m100, {2152, 192, 800, 600}},
      {"tela minuscula", {800, 600}, {0, 0, 10, 20}, m100, {0, 0, 1, 1}},
  };
  // A window too big is cut to the area, and an area smaller than the frame still yields a 1 by 1
  // window at its corner.
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    EXPECT_EQ(logica::janela_na_area(c.desejado, c.area, c.moldura), c.esperado);
  }
}

// The window goes to the area it overlaps most and is pushed back inside: 1500 + 1000 passes 1920,
// so x becomes 1920 - 16 - 1000 = 904, and no overlap or no areas gives nothing.
TEST(GeometriaJanela, LugarSalvoVoltaDentroDasTelas) {
  const Tamanho m = logica::moldura_da_janela(1.0);
  const Retangulo a{0, 0, 1920, 1040};
  const Retangulo b{1920, 0, 1280, 984};
  const struct {
    const char* nome;
    Retangulo salvo;
    std::vector<Retangulo> areas;
    std::optional<Retangulo> esperado;
  } casos[] = {
      {"dentro fica", {100, 50, 1200, 800}, {a, b}, Retangulo{100, 50, 1200, 800}},
      {"meio fora volta inteiro", {1500, 100, 1000, 700}, {a}, Retangulo{904, 100, 1000, 700}},
      {"entre duas vai para a que tem mais",
       {1700, 100, 1000, 700},
       {a, b},
       Retangulo{1920, 100, 1000, 700}},
      {"tela que saiu: tamanho inicial", {2500, 100, 800, 600}, {a}, std::nullopt},
      {"maior que a tela encolhe", {-8, -8, 2400, 1400}, {a}, Retangulo{0, 0, 1904, 1000}},
      {"acima do topo desce", {100, -500, 1200, 600}, {a}, Retangulo{100, 0, 1200, 600}},
      {"sem telas", {100, 50, 800, 600}, {}, std::nullopt},
      {"menor que o minimo cresce", {1400, 100, 300, 200}, {a}, Retangulo{904, 100, 1000, 560}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    // The 1000 by 560 minimum grows a smaller saved window before it is placed.
    EXPECT_EQ(logica::restaurar_na_tela(c.salvo, c.areas, m, {1000, 560}), c.esperado);
  }
}

// Only offsets counted from the left and top are read; a minus sign, missing offsets, a zero size
// or trailing text give no rectangle.
TEST(GeometriaJanela, TextoDoWmGeometry) {
  const std::pair<const char*, std::optional<Retangulo>> casos[] = {
      {"1120x740+10+20", Retangulo{10, 20, 1120, 740}},
      {"1120x740+-8+-8", Retangulo{-8, -8, 1120, 740}},
      {"1120x740-10+20", std::nullopt},  // from the right edge
      {"1120x740", std::nullopt},
      {"0x740+1+1", std::nullopt},
      {"1120x740+1+1 ", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& [texto, esperado] : casos)
    EXPECT_EQ(logica::ler_geometria(texto), esperado) << texto;
  // Negative offsets are written after the plus sign, the same form the reader accepts.
  EXPECT_EQ(logica::texto_geometria({-8, 20, 1500, 900}), "1500x900+-8+20");
}

}  // namespace
