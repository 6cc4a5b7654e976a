// The output size: its rule, and batches whose outputs are smaller than their photos, reduced as
// the photo is decoded.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/lote/lote.h"
#include "engine/regras_saida.h"
#include "tests/engine/fixtures.h"

namespace {

namespace fs = std::filesystem;

constexpr teste::Cor AZUL{30, 60, 200, 255}, VERMELHO{230, 20, 20, 255};

TEST(LadoMaior, Regra) {
  const struct {
    int largura, altura, lado;
    engine::TamanhoSaida saida;
  } casos[] = {
      {4000, 3000, 1080, {1080, 810}},  {3000, 4000, 1080, {810, 1080}},
      {5000, 5000, 2048, {2048, 2048}}, {1201, 799, 300, {300, 200}},
      {100000, 10, 64, {64, 1}},        {1000, 800, 2048, {1000, 800}},  // never enlarged
      {1080, 720, 1080, {1080, 720}},   {4000, 3000, 0, {4000, 3000}},   // 0: the photo's own size
  };
  for (const auto& c : casos) {
    EXPECT_EQ(engine::tamanho_saida(c.largura, c.altura, c.lado), c.saida)
        << c.largura << "x" << c.altura << " @" << c.lado;
  }
}

// The single output of a batch in `saida`, decoded.
engine::Imagem unica_saida(const fs::path& saida) {
  return engine::abrir_imagem(fs::directory_iterator(saida)->path().string()).decodificar();
}

// Where red shows in `img`: {x0, y0, x1, y1}, the ends excluded.
std::array<int, 4> caixa_vermelha(const engine::Imagem& img) {
  std::array<int, 4> c{img.largura(), img.altura(), 0, 0};
  for (int y = 0; y < img.altura(); ++y) {
    for (int x = 0; x < img.largura(); ++x) {
      const std::uint8_t* p = img.linha(y) + x * 4;
      if (p[0] < 130 || p[2] > 115) continue;
      c = {std::min(c[0], x), std::min(c[1], y), std::max(c[2], x + 1), std::max(c[3], y + 1)};
    }
  }
  return c;
}

TEST(LadoMaior, LoteNoTamanhoComAAreaOndeAsFracoesDizem) {
  const struct {
    const char* nome;
    int largura, altura;  // as stored
    int orientacao;       // EXIF; 0 for none
    int lado;
    engine::TamanhoSaida saida;
  } casos[] = {
      {"paisagem", 1201, 799, 0, 300, {300, 200}}, {"retrato", 799, 1201, 0, 300, {200, 300}},
      {"girada", 1201, 799, 6, 300, {200, 300}},   // stored lying down: a portrait upright
      {"no meio", 1000, 700, 0, 640, {640, 448}},  // no decoder scale covers it: reduced after
      {"menor", 240, 160, 0, 300, {240, 160}},     // never enlarged
  };
  // The box, in fractions of the upright photo; the logo has the box's proportions on the output,
  // so it fills the box.
  const double x0 = 0.2, y0 = 0.3, x1 = 0.7, y1 = 0.6;
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    teste::PastaTemp pasta;
    const std::string foto = teste::salvar_jpeg(teste::cor_lisa(c.largura, c.altura, AZUL),
                                                pasta / "foto.jpg", {.orientacao = c.orientacao});
    const double caixa_w = (x1 - x0) * c.saida.largura, caixa_h = (y1 - y0) * c.saida.altura;
    const std::string logo =
        teste::salvar_cor(pasta / "logo.png", static_cast<int>(std::lround(caixa_w * 10)),
                          static_cast<int>(std::lround(caixa_h * 10)), VERMELHO);
    engine::OpcoesLote op;
    op.lado_maior = c.lado;
    std::vector<engine::MotivoEscrita> motivos;
    op.evento = [&](const engine::EventoLote& e) {
      if (e.tipo == engine::TipoEvento::recodificada) motivos.push_back(e.escrita);
    };
    const fs::path saida = pasta.caminho() / "saida";
    const auto area = teste::nova_area(engine::TipoArea::fixo, logo, x0, y0, x1, y1, 1.0);
    ASSERT_EQ(engine::gerar_lote({foto}, {area}, saida.string(), op).gravadas, 1);
    const engine::Imagem img = unica_saida(saida);
    EXPECT_EQ(img.largura(), c.saida.largura);
    EXPECT_EQ(img.altura(), c.saida.altura);
    const auto caixa = caixa_vermelha(img);
    EXPECT_NEAR(caixa[0], x0 * c.saida.largura, 1);
    EXPECT_NEAR(caixa[1], y0 * c.saida.altura, 1);
    EXPECT_NEAR(caixa[2], x1 * c.saida.largura, 1);
    EXPECT_NEAR(caixa[3], y1 * c.saida.altura, 1);
    // Outputs smaller than the photo are encoded whole, and the log line says why.
    const bool reduzida = c.saida.largura < (c.orientacao >= 5 ? c.altura : c.largura);
    EXPECT_EQ(motivos == std::vector{engine::MotivoEscrita::lado_maior}, reduzida);
  }
}

// Peak signal to noise of the colour of two images of one size, in dB.
double psnr(const engine::Imagem& a, const engine::Imagem& b) {
  double erro = 0;
  for (int y = 0; y < a.altura(); ++y) {
    for (int x = 0; x < a.largura() * 4; ++x) {
      if (x % 4 == 3) continue;
      const double e = a.linha(y)[x] - b.linha(y)[x];
      erro += e * e;
    }
  }
  const double amostras = 3.0 * a.largura() * a.altura();
  return 10 * std::log10(255.0 * 255.0 * amostras / std::max(erro, 1e-9));
}

// A photo-like picture: light falling across a cloth with a weave and some grain.
vips::VImage foto_de_pano(int w, int h) {
  const vips::VImage xy = vips::VImage::xyz(w, h);
  const vips::VImage luz = 150 + 60 * (xy[0] / w) - 40 * (xy[1] / h);
  const vips::VImage trama = (xy[0] * 40).sin() * (xy[1] * 40).sin() * 12;
  const vips::VImage grao =
      vips::VImage::gaussnoise(w, h, vips::VImage::option()->set("sigma", 6)->set("seed", 7));
  std::vector<vips::VImage> bandas;
  for (const double k : {1.0, 0.8, 0.6}) bandas.push_back(luz * k + trama + grao - 128);
  return vips::VImage::bandjoin(bandas)
      .cast(VIPS_FORMAT_UCHAR)
      .copy(vips::VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB));
}

// A design as a shop draws one: colour panels and bold stripes of lettering on an oval with soft
// edges, transparent around it.
vips::VImage arte_de_loja(int w, int h) {
  const vips::VImage xy = vips::VImage::xyz(w, h);
  const vips::VImage x = xy[0] / w, y = xy[1] / h;
  const vips::VImage oval = ((x - 0.5) * (x - 0.5) + (y - 0.5) * (y - 0.5) < 0.2).gaussblur(1.5);
  const vips::VImage letras = (((xy[1] / 14).floor() % 2) == 0) & (y > 0.3) & (y < 0.7);
  std::vector<vips::VImage> bandas = {200 * x + 40, 220 * y, (letras * 200).gaussblur(1)};
  bandas.push_back(oval);
  return vips::VImage::bandjoin(bandas)
      .cast(VIPS_FORMAT_UCHAR)
      .copy(vips::VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB));
}

TEST(LadoMaior, ReduzidaNaLeituraComoReduzidaDepois) {
  teste::PastaTemp pasta;
  const std::string foto =
      teste::salvar_jpeg(foto_de_pano(2400, 1600), pasta / "foto.jpg", {.qualidade = 92});
  const std::string arte = teste::salvar(arte_de_loja(500, 400), pasta / "artes/arte.png");
  const auto area =
      teste::nova_area(engine::TipoArea::arte, pasta / "artes", 0.3, 0.2, 0.7, 0.8, 0.9, 12);
  const auto fazer = [&](int lado, const std::string& nome) {
    const fs::path saida = pasta.caminho() / nome;
    engine::OpcoesLote op;
    op.qual = 95;
    op.lado_maior = lado;
    EXPECT_EQ(engine::gerar_lote({foto}, {area}, saida.string(), op).gravadas, 1);
    return unica_saida(saida);
  };
  const engine::Imagem reduzida = fazer(1080, "1080");
  ASSERT_EQ(reduzida.largura(), 1080);
  ASSERT_EQ(reduzida.altura(), 720);
  // The full-size output reduced afterwards with the Lanczos filter: the reference.
  const engine::Imagem inteira = fazer(engine::LADO_MAIOR_ORIGINAL, "inteira");
  const engine::Imagem depois =
      engine::materializar(engine::redimensionar(inteira.como_vips(), 1080, 720));
  EXPECT_GE(psnr(reduzida, depois), 38.0);
}

}  // namespace
