// The rectangles an output's writer re-codes: every pixel its placed images change lies in one.
#include "engine/lote/escrita.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/colocacao/encaixe.h"
#include "tests/engine/fixtures.h"

namespace {

// A photo with a grey slope and a weave, so realism has light and texture to take from it.
engine::Imagem foto(int w, int h) {
  engine::Imagem img(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      std::uint8_t* p = img.linha(y) + static_cast<std::size_t>(x) * 4;
      // The grey value is at most 60 + 99 + 54 = 213 at x = 299, so it never wraps past 255.
      p[0] = p[1] = p[2] = static_cast<std::uint8_t>(60 + x / 3 + ((x / 2 + y / 3) % 7) * 9);
      p[3] = 255;
    }
  }
  return img;
}

// Rectangles are half-open: x1 and y1 are outside.
bool dentro(const std::vector<engine::Retangulo>& tocados, int x, int y) {
  for (const auto& t : tocados) {
    if (x >= t.x0 && x < t.x1 && y >= t.y0 && y < t.y1) return true;
  }
  return false;
}

TEST(Escrita, TocadosCobremTodoPixelMudado) {
  struct Caso {
    const char* nome;
    double angulo, realismo;
    double x0, y0, x1, y1;
  };
  const Caso casos[] = {
      {"virada", 21, 0, 0.15, 0.1, 0.85, 0.9},
      {"virada com realismo", 33, 0.9, 0.2, 0.15, 0.8, 0.85},
      {"alem das bordas", 12, 0.7, -0.2, -0.1, 0.5, 1.3},
  };
  const engine::Imagem base = foto(300, 260);
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    engine::Area area = teste::nova_area(engine::TipoArea::arte, "", c.x0, c.y0, c.x1, c.y1, 0.9,
                                         c.angulo, engine::Ancora::centro);
    area.realismo = c.realismo;
    // A Posto pairs the shared placed image with an optional realism field, which stays null when
    // realismo is 0.
    engine::Posto posto{std::make_shared<const engine::Colocado>(engine::colocar(
                            teste::desenho(90, 70), area, base.largura(), base.altura())),
                        nullptr};
    if (c.realismo > 0) {
      posto.campo = std::make_shared<const engine::CampoRealismo>(
          base, area,
          engine::regiao_do_campo(*posto.colocado, area, base.largura(), base.altura()));
    }
    const engine::Postos postos = {posto};
    // Each row is composited with linha_composta, and every pixel differing from the base is
    // counted. Any such pixel outside the rectangles from tocados_por would never be re-coded by
    // the writer.
    const std::vector<engine::Retangulo> tocados = engine::tocados_por(postos);
    std::vector<std::uint8_t> linha(static_cast<std::size_t>(base.largura()) * 4);
    int mudados = 0, fora = 0;
    for (int y = 0; y < base.altura(); ++y) {
      const std::uint8_t* composta = engine::linha_composta(base, postos, y, linha);
      for (int x = 0; x < base.largura(); ++x) {
        if (std::memcmp(composta + x * 4, base.linha(y) + x * 4, 4) == 0) continue;
        ++mudados;
        if (!dentro(tocados, x, y)) ++fora;
      }
    }
    // Requiring more than 1000 changed pixels keeps fora == 0 from passing on a placement that
    // changed nothing.
    EXPECT_GT(mudados, 1000);
    EXPECT_EQ(fora, 0);
  }
}

}  // namespace
