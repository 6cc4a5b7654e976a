// The preview's geometry and zoom, with the worked numbers of the window's behaviour.
#include "logica/vista.h"

#include <gtest/gtest.h>

#include <vector>

#include "logica/cantos_area.h"

namespace {

// A 1 by 0 canvas gets the fallback size of 400 by 560.
TEST(Vista, FotoPequenaCentradaEFracoesPresas) {
  logica::Vista v;
  const auto [cw, ch] = logica::tamanho_util(1, 0);  // not laid out yet
  EXPECT_EQ(cw, 400);
  EXPECT_EQ(ch, 560);
  const auto [w, h] = logica::com_zoom(300, 200, 1.0);
  // The photo is centred: ox = (400 − 300) / 2 = 50 and oy = (560 − 200) / 2 = 180.
  v.posicionar(w, h, cw, ch);
  EXPECT_EQ(v.ox, 50);
  EXPECT_EQ(v.oy, 180);
  struct Caso {
    double cx, cy, fx, fy;
  };
  // A fraction is the offset over the photo's size, clamped to 0..1: (200 − 50) / 300 = 0.5, while
  // (0, 0) and (399, 559) lie outside the photo and clamp to 0 and 1.
  const Caso casos[] = {{50, 180, 0, 0},
                        {200, 280, 0.5, 0.5},
                        {0, 0, 0, 0},
                        {399, 559, 1, 1},
                        {125, 230, 0.25, 0.25}};
  for (const auto& c : casos) {
    const auto [fx, fy] = v._to_frac(c.cx, c.cy);
    EXPECT_DOUBLE_EQ(fx, c.fx) << c.cx;
    EXPECT_DOUBLE_EQ(fy, c.fy) << c.cy;
  }
  // A photo larger than the canvas starts at 0.
  v.posicionar(900, 700, cw, ch);
  EXPECT_EQ(v.ox, 0);
  EXPECT_EQ(v.oy, 0);
}

TEST(Vista, SequenciasDeZoom) {
  // The Vista is taken by value, so each sequence starts from v's zoom and leaves v untouched.
  auto passos = [](logica::Vista v, void (logica::Vista::*passo)(), int n) {
    std::vector<std::string> textos;
    for (int i = 0; i < n; ++i) {
      (v.*passo)();
      textos.push_back(v.texto_zoom());
    }
    return textos;
  };
  logica::Vista v;
  EXPECT_EQ(v.texto_zoom(), "100%");
  // Each step multiplies by 1.25 and the text truncates: 1.953125 shows as 195%, about 4.768 as
  // 476%, and about 7.45 is capped at 600%.
  EXPECT_EQ(passos(v, &logica::Vista::_zoom_in, 10),
            (std::vector<std::string>{"125%", "156%", "195%", "244%", "305%", "381%", "476%",
                                      "596%", "600%", "600%"}));
  v.zoom = 6.0;
  EXPECT_EQ(passos(v, &logica::Vista::_zoom_out, 1), std::vector<std::string>{"480%"});
  v.zoom = 1.0;
  // Each step multiplies by 0.8, and about 0.262 would fall below the 30% floor, so the zoom stops
  // there.
  EXPECT_EQ(passos(v, &logica::Vista::_zoom_out, 7),
            (std::vector<std::string>{"80%", "64%", "51%", "40%", "32%", "30%", "30%"}));
  v.zoom = logica::ZOOM_MIN;
  EXPECT_EQ(passos(v, &logica::Vista::_zoom_in, 1), std::vector<std::string>{"37%"});
  v._zoom_fit();
  EXPECT_EQ(v.texto_zoom(), "100%");
}

TEST(Vista, CaberNuncaAumentaEZoomTrunca) {
  EXPECT_EQ(logica::caber(300, 200, 400, 560), (std::pair{300, 200}));
  // The size is scaled by the smaller ratio and never enlarged: min(0.35, 0.28) gives 1120 by
  // 1400, and a side of 0.8 still comes out as 1.
  EXPECT_EQ(logica::caber(4000, 5000, 1400, 1400), (std::pair{1120, 1400}));
  EXPECT_EQ(logica::caber(5000, 10, 400, 560), (std::pair{400, 1}));
  // The zoomed size is truncated: 585.9375 gives 585 and 390.625 gives 390, but 0.3 still gives 1.
  EXPECT_EQ(logica::com_zoom(300, 200, 1.953125), (std::pair{585, 390}));
  EXPECT_EQ(logica::com_zoom(1, 1, 0.3), (std::pair{1, 1}));
  EXPECT_DOUBLE_EQ(logica::zoom_da_chave(1.953125), 1.953);
  EXPECT_DOUBLE_EQ(logica::zoom_da_chave(0.0005), 0.0);  // half to even
}

TEST(Vista, CantosGiramNoSentidoAntiHorario) {
  logica::Vista v;
  v.posicionar(100, 100, 100, 100);
  engine::Area a;
  a.x0 = 0.2, a.y0 = 0.4, a.x1 = 0.8, a.y1 = 0.6;
  const auto c0 = logica::alcas_na_tela(v, a);
  EXPECT_DOUBLE_EQ(c0[0].x, 20);
  EXPECT_DOUBLE_EQ(c0[0].y, 40);
  EXPECT_DOUBLE_EQ(c0[2].x, 80);
  EXPECT_DOUBLE_EQ(c0[2].y, 60);
  // A quarter turn counter-clockwise on screen: the top-left corner goes to the bottom left.
  a.angulo = 90;
  // The corners turn about the centre (50, 50): corner 0, at offset (−30, −10), moves to (−10,
  // 30).
  const auto c90 = logica::alcas_na_tela(v, a);
  EXPECT_NEAR(c90[0].x, 40, 1e-9);
  EXPECT_NEAR(c90[0].y, 80, 1e-9);
  EXPECT_NEAR(c90[1].x, 40, 1e-9);
  EXPECT_NEAR(c90[1].y, 20, 1e-9);
}

TEST(Vista, SoRedimensionaQuandoOTamanhoMuda) {
  logica::Vista v;
  EXPECT_TRUE(v.tamanho_mudou(400, 560));
  EXPECT_FALSE(v.tamanho_mudou(400, 560));
  EXPECT_TRUE(v.tamanho_mudou(401, 560));
}

}  // namespace
