// Placement arithmetic, turns, clipping, edge colour and the size cap.
#include "engine/colocacao/encaixe.h"

#include <gtest/gtest.h>

#include <cstring>

#include "tests/engine/fixtures.h"

namespace {

using engine::Area;
using teste::Cor;

// By default the area has a width factor of 0.95, no turn and top anchoring, with type arte and an
// empty string. Coordinates are fractions of the base's size.
Area area(double x0, double y0, double x1, double y1, double larg = 0.95, double angulo = 0,
          engine::Ancora ancora = engine::Ancora::topo) {
  return teste::nova_area(engine::TipoArea::arte, "", x0, y0, x1, y1, larg, angulo, ancora);
}

constexpr auto TOPO = engine::Ancora::topo;
constexpr auto CENTRO = engine::Ancora::centro;

struct CasoColocacao {
  const char* nome;
  int aw, ah;
  engine::Ancora ancora;
  int nw, nh, x, y;
};

TEST(Encaixe, ExemplosDeColocacao) {
  // The area 0.1–0.5 × 0.2–0.6 on 1000 × 800 is a 400 × 320 box at (100, 160), and the image is
  // fitted within 380 × 320. A 500 × 250 image becomes 380 × 190 at x = 100 + (400 − 380)/2 = 110,
  // with y = 160 at the top or 160 + (320 − 190)/2 = 225 when centred. A 200 × 600 image is
  // limited by height to 320, with width ≈ 107 and x = 246, and fills the box's height, so both
  // anchors give y = 160. A 50 × 25 image is scaled up to 380 × 190.
  const CasoColocacao casos[] = {
      {"largura manda, topo", 500, 250, TOPO, 380, 190, 110, 160},
      {"largura manda, centro", 500, 250, CENTRO, 380, 190, 110, 225},
      {"altura manda, topo", 200, 600, TOPO, 107, 320, 246, 160},
      {"altura manda, centro", 200, 600, CENTRO, 107, 320, 246, 160},
      {"ancora desconhecida centraliza", 500, 250, engine::Ancora::outra, 380, 190, 110, 225},
      {"imagem menor que a caixa aumenta", 50, 25, TOPO, 380, 190, 110, 160},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    const auto posto = engine::colocar(teste::cor_lisa(c.aw, c.ah, {9, 9, 9, 255}),
                                       area(0.1, 0.2, 0.5, 0.6, 0.95, 0, c.ancora), 1000, 800);
    EXPECT_EQ(posto.largura(), c.nw);
    EXPECT_EQ(posto.altura(), c.nh);
    EXPECT_EQ(posto.x(), c.x);
    EXPECT_EQ(posto.y(), c.y);
  }
}

TEST(Encaixe, CaixaInvertidaOuVaziaTemUmPixel) {
  const struct {
    const char* nome;
    Area a;
    int cx0, cy0;
  } casos[] = {
      {"x invertido", area(0.5, 0.1, 0.2, 0.9, 1.0), 50, 10},
      {"x igual", area(0.5, 0.1, 0.5, 0.9, 1.0), 50, 10},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    // When x1 ≤ x0 the box is one pixel wide instead of empty or negative, and the placement
    // starts at x0 = 0.5 × 100 = 50.
    const auto caixa = engine::caixa_da_area(c.a, 100, 100);
    EXPECT_EQ(caixa.largura, 1);
    const auto posto = engine::colocar(teste::cor_lisa(40, 40, {1, 2, 3, 255}), c.a, 100, 100);
    EXPECT_EQ(posto.largura(), 1);
    EXPECT_EQ(posto.x(), c.cx0);
  }
  // The same happens vertically when y1 < y0.
  EXPECT_EQ(engine::caixa_da_area(area(0.1, 0.7, 0.9, 0.3), 100, 100).altura, 1);
  // Truncation toward zero, also below zero.
  EXPECT_EQ(engine::caixa_da_area(area(-0.123, 0, 0.5, 1), 100, 100).x0, -12);
}

TEST(Encaixe, RecorteNasBordasDaBase) {
  const struct {
    const char* nome;
    Area a;
    bool muda;
  } casos[] = {
      {"parte fora a esquerda e acima", area(-0.25, -0.25, 0.25, 0.25, 1.0), true},
      {"parte fora a direita e abaixo", area(0.75, 0.75, 1.25, 1.25, 1.0), true},
      {"toda fora", area(1.5, 1.5, 2.0, 2.0, 1.0), false},
      {"toda fora, negativa", area(-2.0, -2.0, -1.5, -1.5, 1.0), false},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    engine::Imagem base = engine::materializar(teste::cor_lisa(40, 40, {0, 0, 0, 255}));
    const engine::Imagem antes = engine::materializar(teste::cor_lisa(40, 40, {0, 0, 0, 255}));
    // A 20 × 20 white image goes into a 20 × 20 box at (−10, −10) or (30, 30), so only a 10 × 10
    // quarter lands on the 40 × 40 base. A box entirely outside leaves the base byte for byte as
    // it was.
    engine::encaixar(base, teste::cor_lisa(20, 20, {255, 255, 255, 255}), c.a);
    EXPECT_EQ(std::memcmp(base.linha(0), antes.linha(0), base.bytes()) != 0, c.muda);
    int brancos = 0;
    for (int y = 0; y < 40; ++y) {
      for (int x = 0; x < 40; ++x) brancos += teste::pixel(base, x, y)[0] == 255;
    }
    EXPECT_EQ(brancos, c.muda ? 100 : 0);  // a 10 x 10 quarter of the 20 x 20 image stays inside
  }
}

Cor px(const engine::Colocado& c, int x, int y) {
  const auto p = c.pixel(x, y);
  return {p[0], p[1], p[2], p[3]};
}

// A 4 x 2 image with a different colour in every pixel, placed at its own size (scale 1).
vips::VImage padrao() {
  // Red encodes the column (10, 50, 90, 130) and green encodes the row (10, 110), so every pixel
  // says where it came from.
  engine::Imagem img(4, 2);
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 4; ++x) {
      auto* p = img.linha(y) + x * 4;
      p[0] = static_cast<std::uint8_t>(10 + x * 40);
      p[1] = static_cast<std::uint8_t>(10 + y * 100);
      p[2] = 77;
      p[3] = 255;
    }
  }
  return teste::copia_vips(img);
}

TEST(Encaixe, GirosRetosSaoExatos) {
  const engine::Imagem fonte = engine::materializar(padrao());
  // Where source pixel (x, y) of a w x h image lands after each turn (counter-clockwise).
  const struct {
    double angulo;
    int rw, rh;
    int (*nx)(int x, int y);
    int (*ny)(int x, int y);
  } casos[] = {
      {0, 4, 2, [](int x, int) { return x; }, [](int, int y) { return y; }},
      {360, 4, 2, [](int x, int) { return x; }, [](int, int y) { return y; }},
      {-720, 4, 2, [](int x, int) { return x; }, [](int, int y) { return y; }},
      {90, 2, 4, [](int, int y) { return y; }, [](int x, int) { return 3 - x; }},
      {450, 2, 4, [](int, int y) { return y; }, [](int x, int) { return 3 - x; }},
      {-90, 2, 4, [](int, int y) { return 1 - y; }, [](int x, int) { return x; }},
      {180, 4, 2, [](int x, int) { return 3 - x; }, [](int, int y) { return 1 - y; }},
      {-180, 4, 2, [](int x, int) { return 3 - x; }, [](int, int y) { return 1 - y; }},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.angulo);
    // An area covering the whole 4 × 2 base with width factor 1 gives scale 1, so quarter turns
    // must be exact permutations of pixels with no resampling. At 90, source (0, 0) lands at (0,
    // 3). Turns of 360, −720, 450 and −180 reduce to 0, 0, 90 and 180.
    const auto posto = engine::colocar(padrao(), area(0, 0, 1, 1, 1.0, c.angulo), 4, 2);
    ASSERT_EQ(posto.largura(), c.rw);
    ASSERT_EQ(posto.altura(), c.rh);
    for (int y = 0; y < 2; ++y) {
      for (int x = 0; x < 4; ++x) {
        EXPECT_EQ(px(posto, c.nx(x, y), c.ny(x, y)), teste::pixel(fonte, x, y));
      }
    }
  }
}

TEST(Encaixe, GiroLivreAumentaATelaEPivotaNoCentro) {
  const auto posto = engine::colocar(teste::cor_lisa(100, 100, {0, 0, 255, 255}),
                                     area(0.1, 0.1, 0.9, 0.9, 1.0, 45), 200, 200);
  // 160 x 160 turned by 45 degrees needs about 226 pixels; its centre stays at (100, 100).
  EXPECT_NEAR(posto.largura(), 226, 3);
  EXPECT_NEAR(posto.x() + posto.largura() / 2.0, 100, 1);
  EXPECT_NEAR(posto.y() + posto.altura() / 2.0, 100, 1);
  // Corners of the turned canvas are transparent.
  EXPECT_EQ(px(posto, 0, 0)[3], 0);
}

TEST(Encaixe, CorDoTransparenteNaoVazaNaBorda) {
  // Opaque blue in the middle, fully transparent RED around it.
  engine::Imagem img(30, 30);
  for (int y = 0; y < 30; ++y) {
    for (int x = 0; x < 30; ++x) {
      auto* p = img.linha(y) + x * 4;
      const bool dentro = x >= 10 && x < 20 && y >= 10 && y < 20;
      p[0] = dentro ? 0 : 255;
      p[1] = 0;
      p[2] = dentro ? 255 : 0;
      p[3] = dentro ? 255 : 0;
    }
  }
  // The 30 × 30 image is scaled 2.5 times into 75 × 75, both straight and turned. If transparent
  // colour entered the filtering, red would appear in edge pixels with some alpha; the limit of 8
  // allows for rounding.
  for (double angulo : {0.0, 30.0, -12.5}) {
    SCOPED_TRACE(angulo);
    const auto posto = engine::colocar(img.como_vips(), area(0, 0, 1, 1, 1.0, angulo), 75, 75);
    for (int y = 0; y < posto.altura(); ++y) {
      for (int x = 0; x < posto.largura(); ++x) {
        const Cor p = px(posto, x, y);
        if (p[3] > 0) {
          ASSERT_LE(p[0], 8) << "vermelho vazou em " << x << "," << y;
        }
      }
    }
  }
}

TEST(Encaixe, CorNuncaPassaDoAlfaNemEscureceABase) {
  // Half-transparent stripes of white and black: the filters overshoot the colour at each edge.
  engine::Imagem listras(16, 16);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      auto* p = listras.linha(y) + x * 4;
      p[0] = p[1] = p[2] = (x / 2) % 2 == 0 ? 255 : 0;
      p[3] = 128;
    }
  }
  const struct {
    int lado;
    double angulo;
  } casos[] = {{23, 0}, {37, 0}, {70, 0}, {37, 17}, {50, -40}, {9, 0}};
  for (const auto& c : casos) {
    SCOPED_TRACE(std::to_string(c.lado) + " a " + std::to_string(c.angulo));
    const Area a = area(0, 0, 1, 1, 1.0, c.angulo);
    const auto posto = engine::colocar(listras.como_vips(), a, c.lado, c.lado);
    for (int y = 0; y < posto.altura(); ++y) {
      for (int x = 0; x < posto.largura(); ++x) {
        const Cor p = px(posto, x, y);
        // No colour channel may exceed alpha, as premultiplied values require, even where the
        // filters overshoot at the stripe edges.
        ASSERT_LE(std::max({p[0], p[1], p[2]}), p[3]) << x << "," << y;
      }
    }
    // Over white, black at half alpha gives about 127: nothing may come out darker.
    engine::Imagem base =
        engine::materializar(teste::cor_lisa(c.lado, c.lado, {255, 255, 255, 255}));
    engine::encaixar(base, listras, a);
    for (int y = 0; y < c.lado; ++y) {
      // Half-alpha black over white gives about 127; the 110 floor leaves room for filtering and
      // rounding but catches any darkening overshoot.
      for (int x = 0; x < c.lado; ++x) ASSERT_GE(teste::pixel(base, x, y)[0], 110) << x << "," << y;
    }
  }
}

TEST(Encaixe, SobreposicaoComAlfa) {
  engine::Imagem base = engine::materializar(teste::cor_lisa(10, 10, {0, 0, 200, 255}));
  engine::encaixar(base, teste::cor_lisa(10, 10, {200, 0, 0, 128}), area(0, 0, 1, 1, 1.0));
  const Cor p = teste::pixel(base, 5, 5);
  // Red is 200 × 128/255 ≈ 100, and blue is 200 × (1 − 128/255) ≈ 100; alpha stays 255 over an
  // opaque base.
  EXPECT_NEAR(p[0], 100, 1);
  EXPECT_NEAR(p[2], 100, 1);
  EXPECT_EQ(p[3], 255);
}

// An area reaching far beyond the photo places a design many times the photo's size: only the part
// that lands on the photo is made, and it is drawn as the whole would be.
TEST(Encaixe, AreaMuitoAlemDaFotoSoFazOQueCaiNela) {
  for (double angulo : {0.0, 30.0, 90.0}) {
    SCOPED_TRACE(angulo);
    // The area reaches from −4 to 5 in both directions, a 540 × 360 box over a 60 × 40 photo.
    const Area longe = area(-4, -4, 5, 5, 0.95, angulo);
    const auto posto = engine::colocar(teste::cor_lisa(30, 30, {10, 200, 30, 255}), longe, 60, 40);
    EXPECT_GE(posto.largura(), 342);  // the whole placement: 360 x 0.95 wide, or more once turned
    // The placed image may hold no more than the photo's 60 × 40 × 4 = 9600 bytes plus 1280 bytes
    // of margin, against about 468,000 bytes for a full 342 × 342 image.
    EXPECT_LE(posto.bytes(), 60u * 40u * 4u + 40u * 32u);
    // A pixel of the placed image that lands on the base is there; one far off it was never made.
    EXPECT_EQ(px(posto, -posto.x() + 30, -posto.y() + 20), (Cor{10, 200, 30, 255}));
    EXPECT_EQ(px(posto, 0, 0), (Cor{0, 0, 0, 0}));
    engine::Imagem base = engine::materializar(teste::cor_lisa(60, 40, {0, 0, 0, 255}));
    // The design covers the whole photo, so every base pixel must come out as the design's green.
    engine::encaixar(base, teste::cor_lisa(30, 30, {10, 200, 30, 255}), longe);
    for (int y = 0; y < 40; ++y) {
      for (int x = 0; x < 60; ++x)
        ASSERT_EQ(teste::pixel(base, x, y), (Cor{10, 200, 30, 255})) << x << "," << y;
    }
  }
}

TEST(LimitarSaida, ReduzSoAcimaDoLimite) {
  const struct {
    int w, h;
    // max is a pixel count, and 0 means no cap. For example, 20 × 10 with a cap of 100 scales by
    // √(100/200) ≈ 0.707 to 14 × 7; 30 × 5 scales by ≈ 0.816 to 24 × 4. The 754717 × 53 case is
    // one pixel over the cap and loses a column and a row.
    std::int64_t max;
    int nw, nh;
  } casos[] = {
      {20, 10, 100, 14, 7},
      {30, 5, 100, 24, 4},
      {10, 10, 100, 10, 10},
      {8000, 5000, engine::MAX_SAIDA_MP, 8000, 5000},  // exactly 40,000,000 pixels
      {754717, 53, engine::MAX_SAIDA_MP, 754716, 52},  // 40,000,001 pixels
      {20, 10, 0, 20, 10},                             // 0: no cap
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    const vips::VImage base = vips::VImage::black(c.w, c.h, vips::VImage::option()->set("bands", 4))
                                  .cast(VIPS_FORMAT_UCHAR);
    const vips::VImage r = engine::limitar_saida(base, c.max);
    EXPECT_EQ(r.width(), c.nw);
    EXPECT_EQ(r.height(), c.nh);
    EXPECT_LE(static_cast<std::int64_t>(r.width()) * r.height(),
              c.max ? c.max : std::int64_t{c.w} * c.h);
    if (c.nw == c.w && c.nh == c.h) {
      // Within the cap, the same vips image is returned, which is checked by comparing the
      // underlying pointer.
      EXPECT_EQ(r.get_image(), base.get_image());  // the same image, not a copy
    }
  }
}

}  // namespace
