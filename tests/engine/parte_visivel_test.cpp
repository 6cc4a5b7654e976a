// Computing only where a scaled or turned design can be visible gives the very pixels of computing
// it all.
#include "engine/colocacao/parte_visivel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>
#include <string>

#include "engine/colocacao/encaixe.h"
#include "tests/engine/fixtures.h"

namespace {

using engine::Imagem;

// A detailed design off-centre on a transparent canvas, premultiplied as placing makes it.
Imagem com_margens() {
  // The 60x40 design sits at x 31 and y 9 in a 110x70 canvas, which leaves transparent margins of
  // 19 columns on the right and 21 rows at the bottom.
  const vips::VImage d = teste::desenho(60, 40).embed(31, 9, 110, 70);
  // The 0.5 is added so that the truncating cast to 8 bits rounds the premultiplied values to the
  // nearest level.
  return engine::materializar((d.premultiply() + 0.5).cast(VIPS_FORMAT_UCHAR));
}

// Horizontal and vertical scales are set apart, so proportions may change; for example, 110x70 to
// 260x90 is 2.36 across and about 1.29 down.
vips::VImage redimensionar(const vips::VImage& v, int nw, int nh) {
  return v.resize(static_cast<double>(nw) / v.width(),
                  vips::VImage::option()
                      ->set("vscale", static_cast<double>(nh) / v.height())
                      ->set("kernel", VIPS_KERNEL_LANCZOS3));
}

vips::VImage girar(const vips::VImage& v, double angulo) {
  // A quarter turn takes the exact pixel rotation rather than the interpolated affine path.
  if (angulo == 90) return v.rot(VIPS_ANGLE_D270);
  // Degrees become radians, so 12.5 degrees is about 0.218.
  const double r = angulo * std::numbers::pi / 180.0;
  // The input is already premultiplied, so the affine is told so, and the uncovered corners stay
  // fully transparent.
  return v
      .affine({std::cos(r), std::sin(r), -std::sin(r), std::cos(r)},
              vips::VImage::option()
                  ->set("interpolate", vips::VInterpolate::new_from_name("bicubic"))
                  ->set("background", std::vector<double>{0, 0, 0, 0})
                  ->set("premultiplied", true))
      .cast(VIPS_FORMAT_UCHAR);
}

TEST(ParteVisivel, SoOVisivelDaOMesmoQueTudo) {
  const struct {
    int nw, nh;
    double angulo;
  } casos[] = {
      {330, 210, 0},  {330, 210, 12.5}, {47, 30, -37}, {110, 70, 90},
      {260, 90, 181}, {40, 160, 23.5},  {500, 318, 3},
  };
  const Imagem fonte = com_margens();
  // The nonzero box must start at the design's column 31 and end no later than 31 + 60.
  const engine::Retangulo nao_nula = engine::caixa_nao_nula(fonte.linha(0), 110, 70);
  EXPECT_EQ(nao_nula.x0, 31);
  EXPECT_LE(nao_nula.x1, 91);
  for (const auto& c : casos) {
    SCOPED_TRACE(std::to_string(c.nw) + "x" + std::to_string(c.nh) + " " +
                 std::to_string(c.angulo));
    const vips::VImage escalada = redimensionar(fonte.como_vips(), c.nw, c.nh);
    ASSERT_EQ(escalada.width(), c.nw);
    ASSERT_EQ(escalada.height(), c.nh);
    const Imagem toda = engine::materializar(escalada);
    // This maps the nonzero box from 110x70 onto the scaled size.
    const engine::Retangulo visivel = engine::caixa_redimensionada(nao_nula, 110, 70, c.nw, c.nh);
    engine::Rascunho rascunho;
    // Rendering only `visivel` must still yield the full nw x nh image, byte for byte equal to
    // rendering everything.
    const Imagem parte = engine::materializar(rascunho.materializar(escalada, visivel));
    EXPECT_EQ(std::memcmp(parte.linha(0), toda.linha(0), toda.bytes()), 0);

    const engine::Colocado de_tudo(engine::materializar(girar(toda.como_vips(), c.angulo)), 0, 0);
    // The lazily turned partial image gets only the columns the turn can need, and it must match
    // the turn of the full image pixel for pixel.
    const engine::Colocado so_visivel(girar(parte.como_vips(), c.angulo), 0, 0,
                                      engine::ColunasDoGiro(visivel, c.nw, c.nh, c.angulo));
    ASSERT_EQ(so_visivel.largura(), de_tudo.largura());
    ASSERT_EQ(so_visivel.altura(), de_tudo.altura());
    EXPECT_EQ(so_visivel.bytes(), de_tudo.bytes());
    // Counting every differing pixel, rather than stopping at the first, shows how far a failure
    // spreads.
    int diferentes = 0;
    for (int y = 0; y < de_tudo.altura(); ++y) {
      for (int x = 0; x < de_tudo.largura(); ++x)
        diferentes += so_visivel.pixel(x, y) != de_tudo.pixel(x, y);
    }
    EXPECT_EQ(diferentes, 0);
  }
}

}  // namespace
