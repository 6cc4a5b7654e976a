// Realism: what the photo under an area does to its artwork (shading, folds, fabric), and that the
// batch draws it exactly as a single placement does.
#include "engine/colocacao/realismo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/colocacao/encaixe.h"
#include "engine/lote/lote.h"
#include "tests/engine/fixtures.h"

namespace {

using engine::Area;
using engine::Imagem;

// A base photo whose grey level at (x, y) is `nivel(x, y)`.
Imagem foto(int w, int h, const std::function<int(int, int)>& nivel) {
  Imagem img(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      std::uint8_t* p = img.linha(y) + static_cast<std::size_t>(x) * 4;
      p[0] = p[1] = p[2] = static_cast<std::uint8_t>(std::clamp(nivel(x, y), 0, 255));
      p[3] = 255;
    }
  }
  return img;
}

Imagem copia(const Imagem& img) {
  Imagem c(img.largura(), img.altura());
  std::copy(img.linha(0), img.linha(0) + img.bytes(), c.linha(0));
  return c;
}

Area area(double x0, double y0, double x1, double y1, double realismo, double angulo = 0) {
  Area a = teste::nova_area(engine::TipoArea::arte, "", x0, y0, x1, y1, 1.0, angulo);
  a.realismo = realismo;
  return a;
}

bool iguais(const Imagem& a, const Imagem& b) {
  return a.bytes() == b.bytes() && std::equal(a.linha(0), a.linha(0) + a.bytes(), b.linha(0));
}

TEST(Realismo, FotoLisaNaoMudaNada) {
  // Even light, no slope, no texture: realism has nothing to take from the photo.
  const Imagem lisa = foto(300, 200, [](int, int) { return 150; });
  for (const double realismo : {0.3, 1.0}) {
    SCOPED_TRACE(realismo);
    Imagem plana = copia(lisa), realista = copia(lisa);
    engine::encaixar(plana, teste::desenho(80, 60), area(0.1, 0.1, 0.8, 0.9, 0, 17));
    engine::encaixar(realista, teste::desenho(80, 60), area(0.1, 0.1, 0.8, 0.9, realismo, 17));
    EXPECT_TRUE(iguais(plana, realista));
  }
}

struct CasoFaixa {
  const char* nome;
  int claro, escuro;  // grey of the photo and of its band
  double realismo;
};

TEST(Realismo, TintaEscureceSobreAFaixaEscura) {
  // A band of a quarter of the photo across its middle, wide next to the smoothing; the artwork
  // covers the whole photo. Over the band the ink is multiplied by 1 + r (l - m) / max(m, 0.5),
  // l the band's luminance and m the mean over the area: on a light shirt (m > 0.5) at full
  // realism that is the band's ratio to the mean; on a dark one the ratio is tempered so the ink
  // never vanishes.
  const CasoFaixa casos[] = {
      {"camiseta clara, realismo cheio", 200, 100, 1.0},
      {"camiseta clara, meio realismo", 200, 100, 0.5},
      {"camiseta escura", 40, 20, 1.0},
  };
  const int tinta = 160;
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    Imagem base =
        foto(400, 400, [&](int, int y) { return y >= 150 && y < 250 ? c.escuro : c.claro; });
    engine::encaixar(base, teste::cor_lisa(40, 40, {tinta, tinta, tinta, 255}),
                     area(0, 0, 1, 1, c.realismo));
    const double l = c.escuro / 255.0;
    const double m = (0.75 * c.claro + 0.25 * c.escuro) / 255.0;
    const double esperado = tinta * (1 + c.realismo * (l - m) / std::max(m, 0.5));
    EXPECT_NEAR(teste::pixel(base, 200, 200)[0], esperado, 1.0);
    EXPECT_LT(teste::pixel(base, 200, 200)[0], tinta);
    // Outside the band the cloth is lighter than the mean: the ink is lifted, never darkened.
    EXPECT_GE(teste::pixel(base, 200, 50)[0], tinta);
  }
  // On the light shirt at full realism that is exactly the band's ratio to the mean.
  Imagem base = foto(400, 400, [](int, int y) { return y >= 150 && y < 250 ? 100 : 200; });
  engine::encaixar(base, teste::cor_lisa(40, 40, {175, 175, 175, 255}), area(0, 0, 1, 1, 1.0));
  EXPECT_NEAR(teste::pixel(base, 200, 200)[0], 100, 1);
}

// Column of the first red pixel on row y.
int primeira_vermelha(const Imagem& img, int y) {
  for (int x = 0; x < img.largura(); ++x) {
    const auto p = teste::pixel(img, x, y);
    if (p[0] > p[1] + 50) return x;
  }
  return -1;
}

TEST(Realismo, DobrasMovemATintaRampaAcima) {
  // A photo 2500 px wide whose luminance climbs 1 level a pixel: a slope that gives the whole move,
  // 0.0008 of the longer side (2 px) at full realism, toward the lit side.
  const Imagem rampa = foto(2500, 500, [](int x, int) { return x - 1000; });
  struct Caso {
    double realismo;
    int desvio;
  } casos[] = {{0, 0}, {0.5, 1}, {1.0, 2}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.realismo);
    Imagem base = copia(rampa);
    engine::encaixar(base, teste::cor_lisa(200, 100, {255, 0, 0, 255}),
                     area(0.44, 0.4, 0.52, 0.6, c.realismo));
    EXPECT_EQ(primeira_vermelha(base, 250), 1100 + c.desvio);
  }
}

TEST(Realismo, CampoNaoDependeDoRetanguloPedido) {
  // Batch and preview ask for fields of different extents, and a tall field is computed in bands
  // of rows: a pixel must come out the same in all, here across the seam of the big one's bands.
  const Imagem base =
      foto(600, 1000, [](int x, int y) { return 90 + (x * x / 97 + y * 13) % 120; });
  const Area a = area(0.2, 0.2, 0.8, 0.8, 0.7, 12);
  const engine::CampoRealismo pequeno(base, a, {200, 470, 260, 530});
  const engine::CampoRealismo grande(base, a, {-50, -50, 700, 1100});
  ASSERT_EQ(grande.regiao().x1, 600);
  ASSERT_EQ(grande.faixas(), 2);
  for (int y = 470; y < 530; ++y) {
    for (int x = 200; x < 260; ++x) {
      const auto& p = pequeno.linha(y)[x - 200];
      const auto& g = grande.linha(y)[x];
      ASSERT_EQ(std::tie(p.ganho, p.acrescimo, p.dx, p.dy),
                std::tie(g.ganho, g.acrescimo, g.dx, g.dy))
          << x << "," << y;
    }
  }
}

TEST(Realismo, LoteDesenhaComoUmaColocacao) {
  // Two designs of different proportions on one mockup share the mockup's field: each output
  // must be what placing that design alone on the photo gives.
  teste::PastaTemp pasta;
  const Imagem base = foto(
      320, 240, [](int x, int y) { return 120 + ((x / 3 + y / 5) % 40) + (y > 120 ? 60 : 0); });
  const std::string mockup = teste::salvar(teste::copia_vips(base), pasta / "m/camiseta.png");
  teste::salvar(teste::desenho(60, 40), pasta / "artes/a1.png");
  teste::salvar(teste::desenho(30, 70), pasta / "artes/a2.png");
  Area a = area(0.15, 0.1, 0.9, 0.95, 0.8, 21);
  a.caminho = pasta / "artes";
  engine::OpcoesLote op;
  op.fmt = engine::FormatoSaida::png;
  op.nomeacao = engine::Nomeacao::arte_mockup;
  const auto contagem = engine::gerar_lote({mockup}, {a}, pasta / "saida", op);
  ASSERT_EQ(contagem.gravadas, 2);
  for (const char* nome : {"a1", "a2"}) {
    SCOPED_TRACE(nome);
    Imagem esperada = copia(base);
    engine::encaixar(
        esperada, engine::abrir_imagem(pasta / ("artes/" + std::string(nome) + ".png")).rgba(), a);
    const Imagem feita =
        engine::abrir_imagem(pasta / ("saida/" + std::string(nome) + " camiseta.png"))
            .decodificar();
    EXPECT_TRUE(iguais(esperada, feita));
  }
}

}  // namespace
