// Files stored turned, as phones store portrait photos (the EXIF orientation): opened, shrunk for
// the screen and made into outputs upright, and the outputs carry no orientation of their own.
#include <gtest/gtest.h>

#include "engine/entrada/miniatura.h"
#include "engine/lote/lote.h"
#include "tests/engine/fixtures.h"

namespace {

namespace fs = std::filesystem;

constexpr teste::Cor VERMELHO{255, 0, 0, 255}, AZUL{0, 0, 255, 255};

// 64 x 48 stored: blue, with a red quarter at the stored top-left.
vips::VImage canto_vermelho() {
  return teste::cor_lisa(64, 48, AZUL).insert(teste::cor_lisa(32, 24, VERMELHO), 0, 0);
}

bool vermelho(const engine::Imagem& img, int x, int y) {
  const std::uint8_t* p = img.linha(y) + x * 4;
  return p[0] > 200 && p[2] < 60;
}

// Where the red quarter shows in `img`: 0 top-left, 1 top-right, 2 bottom-right, 3 bottom-left.
int canto_do_vermelho(const engine::Imagem& img) {
  const int w = img.largura() - 1, h = img.altura() - 1;
  const std::pair<int, int> cantos[] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
  int achado = -1;
  for (int k = 0; k < 4; ++k) {
    if (!vermelho(img, cantos[k].first, cantos[k].second)) continue;
    EXPECT_EQ(achado, -1) << "red in two corners";
    achado = k;
  }
  return achado;
}

// Every orientation a camera writes: the size and where the stored top-left corner is seen.
const struct {
  int orientacao;
  bool deitada;  // stored lying down: the upright picture is 48 x 64
  int canto;     // as canto_do_vermelho says
} CASOS[] = {
    {1, false, 0}, {2, false, 1}, {3, false, 2}, {4, false, 3},
    {5, true, 0},  {6, true, 1},  {7, true, 2},  {8, true, 3},
};

TEST(Orientacao, AbertaEReduzidaEmPe) {
  teste::PastaTemp pasta;
  for (const auto& c : CASOS) {
    SCOPED_TRACE(c.orientacao);
    const std::string foto =
        teste::salvar_jpeg(canto_vermelho(), pasta / ("f" + std::to_string(c.orientacao) + ".jpg"),
                           {.qualidade = 100, .orientacao = c.orientacao});
    const int w = c.deitada ? 48 : 64, h = c.deitada ? 64 : 48;
    // The batch's photo, read once top to bottom, and the same file for the screen.
    for (const auto acesso : {engine::Acesso::sequencial, engine::Acesso::aleatorio}) {
      const engine::ImagemAberta aberta = engine::abrir_imagem(foto, acesso, engine::Uso::foto);
      EXPECT_EQ(aberta.orientacao(), c.orientacao);
      EXPECT_EQ(aberta.largura(), w);
      EXPECT_EQ(aberta.altura(), h);
      const engine::Imagem img = aberta.decodificar();
      ASSERT_EQ(img.largura(), w);
      ASSERT_EQ(img.altura(), h);
      EXPECT_EQ(canto_do_vermelho(img), c.canto);
    }
    // The canvas and the thumbnails shrink while decoding, within bounds of the upright picture.
    const engine::Imagem reduzida = engine::abrir_reduzida(foto, w / 2, h / 2);
    EXPECT_EQ(reduzida.largura(), w / 2);
    EXPECT_EQ(reduzida.altura(), h / 2);
    EXPECT_EQ(canto_do_vermelho(reduzida), c.canto);
  }
}

TEST(Orientacao, LoteEmPe) {
  teste::PastaTemp pasta;
  // A portrait phone photo stored lying down, and a logo stored the same way: the area, in
  // fractions of the upright photo, is its top half.
  const std::string foto = teste::salvar_jpeg(canto_vermelho(), pasta / "fotos/retrato.jpg",
                                              {.qualidade = 100, .orientacao = 6});
  const std::string logo =
      teste::salvar_jpeg(canto_vermelho(), pasta / "logo.jpg", {.qualidade = 100, .orientacao = 6});
  const engine::Area area = teste::nova_area(engine::TipoArea::fixo, logo, 0, 0, 1, 0.5, 1.0);
  std::vector<engine::EventoLote> caminhos;
  engine::OpcoesLote op;
  op.qual = 100;
  op.evento = [&](const engine::EventoLote& e) {
    if (e.tipo == engine::TipoEvento::recodificada || e.tipo == engine::TipoEvento::blocos_copiados)
      caminhos.push_back(e);
  };
  const fs::path saida = pasta.caminho() / "saida";
  const engine::ContagemLote contagem = engine::gerar_lote({foto}, {area}, saida.string(), op);
  ASSERT_EQ(contagem.gravadas, 1);
  ASSERT_EQ(caminhos.size(), 1u);
  EXPECT_EQ(caminhos[0].tipo, engine::TipoEvento::recodificada);
  EXPECT_EQ(caminhos[0].escrita, engine::MotivoEscrita::orientada);

  // Written upright (with no orientation: see LoteBlocos.SaidaEmPeSemOrientacaoNemMiniaturaDaFoto).
  const fs::path gravada = fs::directory_iterator(saida)->path();
  const engine::Imagem img = engine::abrir_imagem(gravada.string()).decodificar();
  ASSERT_EQ(img.largura(), 48);
  ASSERT_EQ(img.altura(), 64);
  // The photo's red corner at the upright top-right (x 24 to 48, y 0 to 32), beside the logo; the
  // logo (48 x 64 upright, fitted into the 48 x 32 top half: 24 x 32 at x 12) with its own red
  // corner at its top-right (x 24 to 36, y 0 to 16).
  EXPECT_TRUE(vermelho(img, 45, 20));
  EXPECT_FALSE(vermelho(img, 2, 20));
  EXPECT_FALSE(vermelho(img, 45, 50));
  EXPECT_TRUE(vermelho(img, 30, 4));
  EXPECT_FALSE(vermelho(img, 16, 4));
  EXPECT_FALSE(vermelho(img, 30, 28));
}

}  // namespace
