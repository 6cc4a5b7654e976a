// The preview's picture and which operation empties which cache.
#include "logica/preview.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/lote/lote.h"
#include "logica/planilha_janela.h"
#include "tests/engine/fixtures.h"

namespace {

namespace fs = std::filesystem;
using Estado = logica::Quadro::Estado;

engine::Area area_de_logo(const std::string& logo) {
  return teste::nova_area(engine::TipoArea::fixo, logo, 0, 0, 1, 1, 1.0);
}

TEST(Preview, CachesSoSeEsvaziamPelasOperacoesCertas) {
  teste::PastaTemp pasta;
  const std::string foto = teste::salvar_cor(pasta / "foto.png", 1600, 800, {10, 20, 30, 255});
  const std::string logo = teste::salvar_cor(pasta / "logo.png", 50, 50, {0, 0, 255, 255});
  logica::Preview p;
  const std::vector<engine::Area> areas{area_de_logo(logo)};

  EXPECT_EQ(p.compor(std::nullopt, areas, 400, 560, 1.0).estado, Estado::sem_mockup);
  auto q = p.compor(foto, areas, 400, 560, 1.0);
  ASSERT_EQ(q.estado, Estado::ok);
  EXPECT_EQ(q.imagem.largura(), 400);  // 1600 x 800 kept at 1400 x 700, fitted to 400 x 200
  EXPECT_EQ(q.imagem.altura(), 200);
  EXPECT_TRUE(p.tem_foto() && p.tem_base());
  EXPECT_EQ(p.artes(), 1u);

  // With the files gone, zoom and another canvas size are made from the caches alone.
  fs::remove(foto);
  fs::remove(logo);
  q = p.compor(foto, areas, 500, 560, 1.25);
  ASSERT_EQ(q.estado, Estado::ok);
  EXPECT_EQ(q.imagem.largura(), 625);
  const int meio = q.imagem.largura() / 2 * 4;
  EXPECT_EQ(q.imagem.linha(100)[meio + 2], 255);  // the logo is still drawn from its cached preview

  p.esvaziar_artes();
  EXPECT_TRUE(p.tem_foto() && p.tem_base());
  EXPECT_EQ(p.artes(), 0u);
  q = p.compor(foto, areas, 500, 560, 1.25);
  EXPECT_EQ(q.estado, Estado::ok);
  EXPECT_EQ(q.imagem.linha(100)[meio + 2], 30);  // no logo any more: an empty entry is remembered
  EXPECT_EQ(p.artes(), 1u);

  p.esvaziar_foto();
  EXPECT_FALSE(p.tem_foto() || p.tem_base());
  EXPECT_EQ(p.artes(), 1u);
  EXPECT_EQ(p.compor(foto, areas, 500, 560, 1.25).estado, Estado::nao_encontrado);

  p.esvaziar();
  EXPECT_EQ(p.artes(), 0u);
}

TEST(Preview, LogoPorMockupSegueAFotoMostrada) {
  teste::PastaTemp pasta;
  const std::string a = teste::salvar_cor(pasta / "a.png", 40, 40, {200, 200, 200, 255});
  const std::string b = teste::salvar_cor(pasta / "b.png", 40, 40, {200, 200, 200, 255});
  const std::string padrao = teste::salvar_cor(pasta / "padrao.png", 10, 10, {255, 0, 0, 255});
  const std::string especial = teste::salvar_cor(pasta / "especial.png", 10, 10, {0, 255, 0, 255});
  auto area = area_de_logo(padrao);
  area.por_mockup = engine::LogosPorMockup{{"b", especial}};
  logica::Preview p;
  EXPECT_EQ(p.compor(a, {area}, 40, 40, 1.0).imagem.linha(20)[0], 255);
  const auto qb = p.compor(b, {area}, 40, 40, 1.0);
  EXPECT_EQ(qb.imagem.linha(20)[0], 0);
  EXPECT_EQ(qb.imagem.linha(20)[1], 255);
  EXPECT_EQ(p.artes(), 2u);  // one entry per distinct logo file
}

// A phone photo stored lying down is shown upright, and its areas are drawn over it so.
TEST(Preview, FotoDeitadaSaiEmPe) {
  teste::PastaTemp pasta;
  const vips::VImage deitada = teste::cor_lisa(1600, 800, {0, 0, 255, 255})
                                   .insert(teste::cor_lisa(800, 400, {255, 0, 0, 255}), 0, 0);
  const std::string foto = teste::salvar_jpeg(deitada, pasta / "foto.jpg", {.orientacao = 6});
  logica::Preview p;
  const auto q = p.compor(foto, {}, 400, 560, 1.0);
  ASSERT_EQ(q.estado, Estado::ok);
  EXPECT_EQ(q.imagem.largura(), 280);  // 800 x 1600 upright, kept at 700 x 1400, fitted to 560 high
  EXPECT_EQ(q.imagem.altura(), 560);
  // The stored top-left corner is seen at the top right.
  EXPECT_GT(q.imagem.linha(10)[270 * 4], 200);
  EXPECT_LT(q.imagem.linha(10)[10 * 4], 60);
}

}  // namespace

namespace {

// A dragged area reuses its placed artwork: every position must come out exactly as a fresh render
// would place it (turned, so the half-pixel rounding of the turned size matters).
TEST(Preview, ArteArrastadaSaiIgualAUmRenderNovo) {
  teste::PastaTemp pasta;
  const std::string foto = teste::salvar_cor(pasta / "foto.png", 301, 203, {40, 40, 40, 255});
  const std::string logo = teste::salvar(teste::desenho(57, 31), pasta / "logo.png");
  auto area = teste::nova_area(engine::TipoArea::fixo, logo, 0.1, 0.2, 0.45, 0.5, 0.9, 17.0,
                               engine::Ancora::centro);
  logica::Preview arrastando;
  for (int passo = 0; passo < 12; ++passo) {
    area.x0 += 0.0131, area.x1 += 0.0131, area.y0 += 0.007, area.y1 += 0.007;
    const auto a = arrastando.compor(foto, {area}, 301, 203, 1.0);
    logica::Preview novo;
    const auto b = novo.compor(foto, {area}, 301, 203, 1.0);
    ASSERT_EQ(a.imagem.bytes(), b.imagem.bytes());
    EXPECT_EQ(std::memcmp(a.imagem.linha(0), b.imagem.linha(0), a.imagem.bytes()), 0) << passo;
  }
}

// The window shows what the batch writes: at the photo's own size the canvas picture of a realism
// area under an overlapping flat logo is the batch's output, pixel for pixel (the folds are read
// from the photo without artwork in both).
TEST(Preview, RealismoSaiComoNoLote) {
  teste::PastaTemp pasta;
  engine::Imagem img(301, 203);
  for (int y = 0; y < 203; ++y) {
    for (int x = 0; x < 301; ++x) {
      std::uint8_t* p = img.linha(y) + x * 4;
      p[0] = p[1] = p[2] = static_cast<std::uint8_t>(y > 90 && y < 130 ? 60 : 170 + x % 50);
      p[3] = 255;
    }
  }
  const std::string foto = teste::salvar(teste::copia_vips(img), pasta / "m/foto.png");
  teste::salvar(teste::desenho(57, 31), pasta / "artes/a.png");
  const std::string logo = teste::salvar_cor(pasta / "logo.png", 30, 30, {0, 90, 200, 200});
  auto arte = teste::nova_area(engine::TipoArea::arte, pasta / "artes", 0.1, 0.2, 0.8, 0.9, 0.9,
                               9.0, engine::Ancora::centro);
  arte.realismo = 0.7;
  const auto logo_area = teste::nova_area(engine::TipoArea::fixo, logo, 0.3, 0.3, 0.6, 0.6);
  const std::vector<engine::Area> areas{logo_area, arte};

  logica::Preview p;
  const auto q = p.compor(foto, areas, 301, 203, 1.0);
  engine::OpcoesLote op;
  op.fmt = engine::FormatoSaida::png;
  ASSERT_EQ(engine::gerar_lote({foto}, areas, pasta / "saida", op).gravadas, 1);
  const engine::Imagem lote = engine::abrir_imagem(pasta / "saida/a 1.png").decodificar();
  ASSERT_EQ(q.imagem.bytes(), lote.bytes());
  EXPECT_EQ(std::memcmp(q.imagem.linha(0), lote.linha(0), lote.bytes()), 0);
}

}  // namespace

namespace {

// The window shows what the batch writes: at the photo's own size the canvas picture is the batch's
// output, pixel for pixel, for a plain turned area, an area in perspective (its design larger than
// where it lands) and a text area showing the spreadsheet's row. The design listed before the logo
// it overlaps is drawn over it, as the batch draws it.
TEST(Preview, SaiComoOLoteNaOrdemDoLote) {
  teste::PastaTemp pasta;
  const std::string foto = teste::salvar_jpeg(teste::detalhe(300, 200), pasta / "m/foto.jpg");
  teste::salvar(teste::desenho(57, 31), pasta / "artes/a.png");
  teste::salvar(teste::desenho(160, 120), pasta / "quadros/q.png");
  const std::string logo = teste::salvar_cor(pasta / "logo.png", 30, 30, {0, 90, 200, 255});
  teste::escrever_texto(pasta / "time.csv", "nome\nANA\n");

  const auto arte = teste::nova_area(engine::TipoArea::arte, pasta / "artes", 0.1, 0.2, 0.6, 0.7,
                                     0.9, 9.0, engine::Ancora::centro);
  const auto logo_area = teste::nova_area(engine::TipoArea::fixo, logo, 0.2, 0.3, 0.5, 0.6);
  auto quadro = teste::nova_area(engine::TipoArea::arte, pasta / "quadros", 0.55, 0.1, 0.95, 0.6);
  quadro.cantos = engine::Cantos{{{0.58, 0.12}, {0.93, 0.2}, {0.9, 0.55}, {0.6, 0.6}}};
  quadro.curvatura = 0.4;
  auto texto = teste::nova_area(engine::TipoArea::texto, "", 0.05, 0.7, 0.95, 0.95, 1.0);
  texto.caminho.reset();
  texto.texto = engine::TextoArea{};
  texto.texto->coluna = "nome";
  texto.texto->fonte = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
  texto.texto->contorno = 0.05;
  // The text first and the logo after the design: the list's order is not the drawing order.
  const std::vector<engine::Area> areas{texto, arte, logo_area, quadro};

  logica::PlanilhaJanela planilha;
  ASSERT_FALSE(planilha.carregar(pasta / "time.csv"));
  logica::Preview p;
  p.planilha = &planilha;
  const auto q = p.compor(foto, areas, 300, 200, 1.0);
  ASSERT_EQ(q.estado, Estado::ok);

  engine::OpcoesLote op;
  op.fmt = engine::FormatoSaida::png;
  op.planilha = planilha.lida();
  ASSERT_EQ(engine::gerar_lote({foto}, areas, pasta / "saida", op).gravadas, 1);
  std::string saida;
  for (const auto& e : fs::directory_iterator(pasta.caminho() / "saida")) saida = e.path().string();
  const engine::Imagem lote = engine::abrir_imagem(saida).decodificar();
  ASSERT_EQ(q.imagem.largura(), lote.largura());
  ASSERT_EQ(q.imagem.altura(), lote.altura());
  int diferentes = 0;
  for (int y = 0; y < lote.altura(); ++y) {
    for (int x = 0; x < lote.largura(); ++x) {
      if (teste::pixel(q.imagem, x, y) != teste::pixel(lote, x, y)) ++diferentes;
    }
  }
  EXPECT_EQ(diferentes, 0);
  // The design covers the logo where they overlap (the logo is drawn first): drawn in list order,
  // the logo would show whole.
  int logo_a_mostra = 0;
  for (int y = 70; y < 110; ++y) {
    for (int x = 85; x < 125; ++x)
      logo_a_mostra += teste::pixel(q.imagem, x, y) == teste::Cor{0, 90, 200, 255};
  }
  EXPECT_LT(logo_a_mostra, 40 * 40 / 4);
}

}  // namespace
