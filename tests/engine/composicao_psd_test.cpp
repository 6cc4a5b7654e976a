// The compositor against an independent one: each fixture's stack composited here equals the
// image another reader and compositor made of the same file (kept beside it) within 40 dB.
#include "engine/psd/composicao_psd.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vips/vips8>

#include "engine/psd/leitura_psd.h"
#include "engine/psd/mistura_psd.h"

namespace {

using engine::psd::ModoMistura;

// PSNR over premultiplied RGBA at 8 bits: what shows, not the colour of transparent pixels.
double psnr(const engine::psd::ImagemComposta& nossa, const std::string& png) {
  // Loads the reference picture and, when it has only three bands, appends a constant 255 alpha
  // band so both sides are compared as four channels per pixel.
  vips::VImage ref = vips::VImage::new_from_file(png.c_str());
  if (ref.bands() == 3) ref = ref.bandjoin_const({255});
  // Casting to 8 bits and copying into memory lets the loop below read ref.data() as a plain
  // buffer of four bytes per pixel, row after row.
  ref = ref.cast(VIPS_FORMAT_UCHAR).copy_memory();
  EXPECT_EQ(ref.width(), nossa.largura);
  EXPECT_EQ(ref.height(), nossa.altura);
  const auto* r = static_cast<const std::uint8_t*>(ref.data());
  double soma = 0;
  const std::size_t n = static_cast<std::size_t>(nossa.largura) * nossa.altura;
  for (std::size_t i = 0; i < n; ++i) {
    const float* p = nossa.rgba.data() + 4 * i;
    // Both sides are premultiplied before comparing: our float colour is multiplied by our alpha,
    // the reference byte is scaled to 0..1 and multiplied by its alpha, and alpha itself is
    // compared unchanged. A pixel transparent on both sides therefore adds nothing, whatever
    // colour each side left in it.
    const double ar = r[4 * i + 3] / 255.0;
    for (int k = 0; k < 4; ++k) {
      const double a = k == 3 ? p[3] : p[k] * p[3];
      const double b = k == 3 ? ar : r[4 * i + k] / 255.0 * ar;
      soma += (a - b) * (a - b);
    }
  }
  // The mean squared error is taken over all n × 4 channel values in 0..1 units, so PSNR is
  // 10·log10(1/mse); an mse of 1e-4 gives exactly the 40 dB threshold. Identical images give mse 0
  // and are reported as 99 instead of infinity.
  const double mse = soma / (n * 4.0);
  return mse <= 0 ? 99 : 10 * std::log10(1 / mse);
}

TEST(ComposicaoPsd, IgualAoCompositorIndependente) {
  const char* arquivos[] = {
      "mistura-normal.psd",
      "mistura-multiply.psd",
      "mistura-screen.psd",
      "mistura-overlay.psd",
      "mistura-soft-light.psd",
      "mistura-hard-light.psd",
      "mistura-darken.psd",
      "mistura-lighten.psd",
      "mistura-color-dodge.psd",
      "mistura-color-burn.psd",
      "mistura-linear-dodge.psd",
      "mistura-linear-burn.psd",
      "mistura-difference.psd",
      "mistura-exclusion.psd",
      "mistura-hue.psd",
      "mistura-saturation.psd",
      "mistura-color.psd",
      "mistura-luminosity.psd",
      "mascara.psd",
      "recorte.psd",
      "grupo.psd",
      "cor.psd",
      "objeto.psd",
      "objeto-sombra.psd",
      "zip.psd",
      "grande.psb",
      "16bits.psd",
  };
  const std::string pasta = DADOS_TESTE_PSD;
  for (const char* nome : arquivos) {
    const auto doc = engine::psd::abrir_psd(pasta + "/" + nome);
    // The reference is found by cutting the name at its last dot, so "grande.psb" is checked
    // against "esperadas/grande.png".
    const std::string base = std::string(nome).substr(0, std::string(nome).rfind('.'));
    const double db = psnr(engine::psd::compor(doc), pasta + "/esperadas/" + base + ".png");
    EXPECT_GE(db, 40) << nome;
    // Each fixture's dB value goes into the test report, so the margin above 40 is visible, not
    // only pass or fail.
    RecordProperty(base, std::to_string(db));
  }
}

// A part of the document composited alone has the whole composite's pixels there, masks, clipping
// and colour fills included.
TEST(ComposicaoPsd, ParteIgualATodo) {
  for (const char* nome : {"recorte.psd", "objeto-sombra.psd", "cor.psd", "grupo.psd"}) {
    const auto doc = engine::psd::abrir_psd(std::string(DADOS_TESTE_PSD) + "/" + nome);
    const auto todo = engine::psd::compor(doc);
    // The region spans x 5 to 21 and y 3 to 40. The expected height of doc.altura - 3 means its
    // lower edge is cut back to the document's bottom, so the part starts at its own origin and
    // cannot be taller than the document.
    const auto parte = engine::psd::compor(doc, {5, 3, 21, 40});
    ASSERT_EQ(parte.x0, 5);
    ASSERT_EQ(parte.y0, 3);
    ASSERT_EQ(parte.largura, 16);
    ASSERT_EQ(parte.altura, doc.altura - 3);
    // The comparison is exact, channel by channel, with the part's pixel (x, y) matched to the
    // whole composite's pixel (x + 5, y + 3).
    for (int y = 0; y < parte.altura; ++y)
      for (int x = 0; x < parte.largura; ++x)
        for (int k = 0; k < 4; ++k)
          ASSERT_EQ(parte.pixel(x, y)[k], todo.pixel(x + 5, y + 3)[k]) << nome << x << "," << y;
  }
}

// The formulas at points where their value is known without the file.
TEST(ComposicaoPsd, ModosEmPontosConhecidos) {
  const engine::psd::Rgb cinza{0.5f, 0.5f, 0.5f}, branco{1, 1, 1}, preto{0, 0, 0};
  const engine::psd::Rgb vermelho{1, 0, 0};
  const struct {
    ModoMistura modo;
    engine::psd::Rgb fundo, frente;
    // For example, 0.5 × 0.5 = 0.25 for multiplicacao, 1 − 0.5 × 0.5 = 0.75 for tela, 0.5 + 0.5 =
    // 1 and 0.5 + 0.5 − 1 = 0 for the two linear modes, |1 − 0.5| = 0.5 for diferenca, and 1 + 1 −
    // 2 = 0 for exclusao.
    float esperado;  // red of the result
  } casos[] = {
      {ModoMistura::multiplicacao, cinza, cinza, 0.25f},
      {ModoMistura::tela, cinza, cinza, 0.75f},
      {ModoMistura::sobrepor, cinza, branco, 1.0f},
      {ModoMistura::luz_direta, cinza, preto, 0.0f},
      {ModoMistura::luz_suave, cinza, cinza, 0.5f},
      {ModoMistura::subexposicao_de_cores, preto, branco, 0.0f},
      {ModoMistura::superexposicao_de_cores, branco, preto, 1.0f},
      {ModoMistura::subexposicao_linear, cinza, cinza, 1.0f},
      {ModoMistura::superexposicao_linear, cinza, cinza, 0.0f},
      {ModoMistura::diferenca, branco, cinza, 0.5f},
      {ModoMistura::exclusao, branco, branco, 0.0f},
      {ModoMistura::luminosidade, vermelho, cinza, 1.0f},  // lifted, then clipped into gamut
      {ModoMistura::luminosidade, cinza, preto, 0.0f},
      {ModoMistura::cor, cinza, cinza, 0.5f},
  };
  // A tolerance of 1e-6 absorbs float rounding; on failure the mode is printed as its integer
  // value.
  for (const auto& c : casos)
    EXPECT_NEAR(engine::psd::misturar(c.modo, c.fundo, c.frente).r, c.esperado, 1e-6)
        << static_cast<int>(c.modo);
}

}  // namespace
