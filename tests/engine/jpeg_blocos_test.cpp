// Outputs made from the photo's JPEG blocks: remade blocks as the encoder makes them, untouched
// blocks copied, which mockups take this path, and a damaged photo.
#include "engine/jpeg/jpeg_blocos.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <mutex>
#include <set>

#include "engine/lote/lote.h"
#include "plataforma/falha.h"
#include "tests/engine/fixtures.h"

namespace {

namespace fs = std::filesystem;
using engine::MotivoEscrita;
using engine::TipoEvento;

// A photo-like picture: smooth gradients with a little texture, `tom` shifting its colours.
vips::VImage foto(int w, int h, int tom = 0) {
  engine::Imagem img(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      auto* p = img.linha(y) + x * 4;
      p[0] = static_cast<std::uint8_t>(60 + tom + x * 120 / w + (x * 7 + y * 3) % 5);
      p[1] = static_cast<std::uint8_t>(80 + y * 100 / h + (x * y) % 4);
      p[2] = static_cast<std::uint8_t>(150 - tom - x * 50 / w + (x + y) % 3);
      p[3] = 255;
    }
  }
  return teste::copia_vips(img);
}

bool mesmo_bloco(const engine::BlocosJpeg& a, const engine::BlocosJpeg& b, int c, int bx, int by) {
  return std::memcmp(a.bloco(c, bx, by), b.bloco(c, bx, by), 64 * sizeof(std::int16_t)) == 0;
}

// Calls f(c, bx, by) for every block of every component.
template <typename F>
void cada_bloco(const engine::BlocosJpeg& j, F f) {
  for (int c = 0; c < 3; ++c) {
    for (int by = 0; by < j.blocos_na_altura(c); ++by) {
      for (int bx = 0; bx < j.blocos_na_largura(c); ++bx) f(c, bx, by);
    }
  }
}

TEST(JpegBlocos, BlocoRefeitoComoOCodificadorFaria) {
  // Odd sizes, so that the last MCUs are padded as the encoder pads them.
  teste::PastaTemp pasta;
  const vips::VImage original = teste::desenho(37, 29);
  const engine::Imagem pixels = engine::materializar(original);
  const engine::Imagem outra(37, 29);  // differs from the pixels in every MCU: all are remade
  for (bool subamostrado : {false, true}) {
    SCOPED_TRACE(subamostrado);
    const auto arquivo =
        teste::salvar_jpeg(original, pasta / "f.jpg", {.subamostrado = subamostrado});
    const auto fotografia = engine::ler_blocos_jpeg(arquivo, 1);
    ASSERT_TRUE(fotografia);
    const fs::path saida = pasta.caminho() / "s.jpg";
    engine::gravar_imagem(saida, [&](std::FILE* f) {
      engine::gravar_jpeg_blocos(f, *fotografia, outra, {{0, 0, 37, 29}},
                                 [&](int y) { return pixels.linha(y); });
    });
    const auto refeita = engine::ler_blocos_jpeg(saida.string(), 1);
    ASSERT_TRUE(refeita);
    int diferentes = 0;
    cada_bloco(*fotografia, [&](int c, int bx, int by) {
      diferentes += !mesmo_bloco(*fotografia, *refeita, c, bx, by);
    });
    EXPECT_EQ(diferentes, 0);
  }
}

TEST(JpegBlocos, FalhaDasLinhasCompostasChegaComoCausa) {
  // A row source that fails inside the library's callback: its reason must come out whole, not as
  // a line of text, so the log can word it.
  teste::PastaTemp pasta;
  const vips::VImage original = teste::desenho(37, 29);
  const auto arquivo = teste::salvar_jpeg(original, pasta / "f.jpg", {});
  const auto fotografia = engine::ler_blocos_jpeg(arquivo, 1);
  ASSERT_TRUE(fotografia);
  const engine::Imagem outra(37, 29);
  std::FILE* f = std::tmpfile();
  ASSERT_NE(f, nullptr);
  try {
    engine::gravar_jpeg_blocos(
        f, *fotografia, outra, {{0, 0, 37, 29}},
        [](int) -> const std::uint8_t* {
          throw plataforma::ErroFalha(plataforma::TipoFalha::medida_fora_do_alcance);
        },
        engine::ModoVarredura::recodificar_tudo);
    ADD_FAILURE() << "no failure";
  } catch (const plataforma::ErroFalha& e) {
    EXPECT_EQ(e.falha().tipo, plataforma::TipoFalha::gravar_jpeg);
    ASSERT_TRUE(e.falha().causa);
    EXPECT_EQ(e.falha().causa->tipo, plataforma::TipoFalha::medida_fora_do_alcance);
  }
  std::fclose(f);
}

TEST(JpegBlocos, BitsCopiadosDaoOsMesmosBlocosQueORecodificado) {
  // Partial MCUs at the right and bottom; one image in the middle, one in the bottom right corner.
  const int w = 61, h = 45;
  const std::vector<engine::Retangulo> tocados = {{20, 14, 36, 28}, {50, 30, w, h}};
  teste::PastaTemp pasta;
  const struct {
    const char* nome;
    teste::OpcoesJpeg jpeg;
    bool bits;
  } casos[] = {
      {"4:4:4", {}, true},
      {"4:2:0", {.qualidade = 85, .subamostrado = true}, true},
      // Tables made for the photo alone lack codes the placed images need: coded again whole.
      {"tabelas otimizadas", {.tabelas_otimizadas = true}, true},
      {"marcas de reinicio", {.reinicio = 2}, false},
      {"progressiva", {.progressivo = true}, false},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nome);
    const auto arquivo = teste::salvar_jpeg(foto(w, h), pasta / "f.jpg", caso.jpeg);
    const auto fotografia = engine::ler_blocos_jpeg(arquivo, 1);
    ASSERT_TRUE(fotografia);
    EXPECT_EQ(fotografia->copia_bits(), caso.bits);
    const engine::Imagem base = engine::abrir_imagem(arquivo).decodificar();
    engine::Imagem composta = engine::materializar(teste::copia_vips(base));
    const engine::Imagem arte = engine::materializar(teste::desenho(w, h));
    for (const auto& t : tocados) {
      for (int y = t.y0; y < t.y1; ++y)
        std::memcpy(composta.linha(y) + t.x0 * 4, arte.linha(y) + t.x0 * 4, (t.x1 - t.x0) * 4);
    }
    std::unique_ptr<const engine::BlocosJpeg> saidas[2];
    for (const auto modo :
         {engine::ModoVarredura::copiar_bits, engine::ModoVarredura::recodificar_tudo}) {
      const fs::path saida = pasta.caminho() / "s.jpg";
      engine::gravar_imagem(saida, [&](std::FILE* f) {
        engine::gravar_jpeg_blocos(
            f, *fotografia, base, tocados, [&](int y) { return composta.linha(y); }, modo);
      });
      EXPECT_NO_THROW(engine::abrir_imagem(saida.string()).decodificar());
      saidas[static_cast<int>(modo)] = engine::ler_blocos_jpeg(saida.string(), 1);
      ASSERT_TRUE(saidas[static_cast<int>(modo)]);
    }
    int diferentes = 0, refeitos = 0;
    cada_bloco(*fotografia, [&](int c, int bx, int by) {
      diferentes += !mesmo_bloco(*saidas[0], *saidas[1], c, bx, by);
      refeitos += !mesmo_bloco(*fotografia, *saidas[0], c, bx, by);
    });
    EXPECT_EQ(diferentes, 0);
    EXPECT_GT(refeitos, 0);
  }
}

// What a batch with one art area said about its mockups, and what it wrote.
struct Rodada {
  std::vector<engine::EventoLote> caminhos;  // the mockup path events
  engine::ContagemLote contagem;
};

// `so_a_primeira`: the plan of the one-image test.
Rodada rodar(const std::vector<std::string>& mockups, const engine::Area& area,
             const fs::path& saida, engine::OpcoesLote op, bool so_a_primeira = false) {
  Rodada r;
  std::mutex m;
  op.evento = [&](const engine::EventoLote& e) {
    std::lock_guard trava(m);
    if (e.tipo == TipoEvento::blocos_copiados || e.tipo == TipoEvento::recodificada) {
      r.caminhos.push_back(e);
    }
  };
  engine::Plano plano = engine::planejar(mockups, {area}, op);
  if (so_a_primeira) plano.so_a_primeira();
  r.contagem = engine::gerar_lote(plano, saida.string(), op);
  return r;
}

class LoteBlocos : public ::testing::Test {
 protected:
  void SetUp() override {
    teste::salvar(foto(40, 40, 60), pasta / "artes/a1.png");
    teste::salvar(foto(40, 30, 90), pasta / "artes/a2.png");
    area = teste::nova_area(engine::TipoArea::arte, pasta / "artes", 0.3, 0.3, 0.6, 0.6);
  }
  teste::PastaTemp pasta;
  engine::Area area;
};

// The library's own sRGB profile with its three tone curves made linear: still named sRGB, but
// converting with it lightens every mid tone.
std::string perfil_linear_chamado_srgb(const std::string& caminho) {
  const auto com_srgb = teste::salvar_jpeg(teste::cor_lisa(8, 8, {1, 2, 3, 255}), caminho + ".jpg",
                                           {.perfil = "srgb"});
  std::size_t n = 0;
  const auto* dados = static_cast<const char*>(
      vips::VImage::new_from_file(com_srgb.c_str()).get_blob(VIPS_META_ICC_NAME, &n));
  std::string icc(dados, n);
  auto be32 = [&icc](std::size_t p) {
    return (std::uint32_t(std::uint8_t(icc[p])) << 24) |
           (std::uint32_t(std::uint8_t(icc[p + 1])) << 16) |
           (std::uint32_t(std::uint8_t(icc[p + 2])) << 8) | std::uint8_t(icc[p + 3]);
  };
  // A version 2 profile (libvips 8.14's) spells its name in ASCII, a version 4 one (the Windows
  // DLL's) in UTF-16BE.
  EXPECT_TRUE(icc.find("sRGB") != std::string::npos ||
              icc.find(std::string("\0s\0R\0G\0B", 8)) != std::string::npos);
  std::fill(icc.begin() + 84, icc.begin() + 100, '\0');  // the profile's checksum, now stale
  int curvas = 0;
  for (std::uint32_t i = 0; i < be32(128); ++i) {
    const std::size_t e = 132 + 12 * i;
    const std::string tag = icc.substr(e, 4);
    if (tag != "rTRC" && tag != "gTRC" && tag != "bTRC") continue;
    const std::size_t inicio = be32(e + 4);
    if (icc.compare(inicio, 4, "curv") == 0) {
      std::fill(icc.begin() + inicio + 8, icc.begin() + inicio + 12, '\0');  // no entries: linear
    } else {
      EXPECT_EQ(icc.substr(inicio, 4), "para");
      // Function 0, gamma 1.0 (s15Fixed16).
      const char g[] = {0, 0, 0, 0, 0, 1, 0, 0};
      std::copy(g, g + 8, icc.begin() + inicio + 8);
    }
    ++curvas;
  }
  EXPECT_EQ(curvas, 3);
  teste::escrever_texto(caminho, icc);
  return caminho;
}

TEST_F(LoteBlocos, CaminhoEscolhidoPorMockup) {
  const auto f = foto(96, 80);
  const auto linear =
      teste::salvar_jpeg(f, pasta / "f/linear.jpg",
                         {.perfil = perfil_linear_chamado_srgb(pasta / "linear.icc").c_str()});
  const auto base = teste::salvar_jpeg(f, pasta / "f/base.jpg");
  const auto progressiva =
      teste::salvar_jpeg(f, pasta / "f/prog.jpg", {.subamostrado = true, .progressivo = true});
  const auto fraca = teste::salvar_jpeg(f, pasta / "f/fraca.jpg", {.qualidade = 70});
  const auto srgb = teste::salvar_jpeg(f, pasta / "f/srgb.jpg", {.perfil = "srgb"});
  const auto p3 = teste::salvar_jpeg(f, pasta / "f/p3.jpg", {.perfil = "p3"});
  const auto png = teste::salvar(f, pasta / "f/p.png");
  const struct {
    const char* nome;
    std::string foto;
    engine::OpcoesLote op;
    TipoEvento caminho;
    MotivoEscrita motivo;  // why the whole image is encoded, said on the same line
  } casos[] = {
      {"baseline na qualidade",
       base,
       {.qual = 95},
       TipoEvento::blocos_copiados,
       MotivoEscrita::nenhum},
      {"progressiva 4:2:0 acima",
       progressiva,
       {.qual = 85},
       TipoEvento::blocos_copiados,
       MotivoEscrita::nenhum},
      {"4:2:0 onde a saida tem cor cheia",
       progressiva,
       {.qual = 90},
       TipoEvento::recodificada,
       MotivoEscrita::foto_propria},
      {"perfil sRGB", srgb, {.qual = 90}, TipoEvento::blocos_copiados, MotivoEscrita::nenhum},
      {"perfil P3", p3, {.qual = 90}, TipoEvento::recodificada, MotivoEscrita::foto_propria},
      {"perfil linear chamado sRGB",
       linear,
       {.qual = 90},
       TipoEvento::recodificada,
       MotivoEscrita::foto_propria},
      {"foto PNG", png, {.qual = 90}, TipoEvento::recodificada, MotivoEscrita::foto_propria},
      {"saida PNG",
       base,
       {.fmt = engine::FormatoSaida::png},
       TipoEvento::recodificada,
       MotivoEscrita::saida_png},
      {"foto abaixo da qualidade",
       fraca,
       {.qual = 90},
       TipoEvento::recodificada,
       MotivoEscrita::foto_propria},
      {"saida reduzida",
       base,
       {.qual = 90, .max_saida_mp = 96 * 80 / 2},
       TipoEvento::recodificada,
       MotivoEscrita::reduzida},
      {"desligado",
       base,
       {.qual = 90, .copiar_blocos_jpeg = false},
       TipoEvento::recodificada,
       MotivoEscrita::desligado},
  };
  for (const auto& c : casos) {
    for (bool paralelo : {true, false}) {
      SCOPED_TRACE(std::string(c.nome) + (paralelo ? " paralelo" : " sequencial"));
      engine::OpcoesLote op = c.op;
      op.paralelo = paralelo;
      const fs::path saida = pasta.caminho() / "saida";
      fs::remove_all(saida);
      const Rodada r = rodar({c.foto}, area, saida, op);
      ASSERT_EQ(r.caminhos.size(), 1u);  // once per mockup, not per image
      EXPECT_EQ(r.caminhos[0].tipo, c.caminho);
      EXPECT_EQ(r.caminhos[0].escrita, c.motivo);
      EXPECT_EQ(r.caminhos[0].arquivo, fs::path(c.foto).filename().string());
      EXPECT_EQ(r.contagem.gravadas, 2);
    }
  }
}

// Reading all of a photo's coefficients costs more than encoding one image: the one-image test
// encodes its image whole.
TEST_F(LoteBlocos, TesteDeUmaImagemRecodifica) {
  const auto base = teste::salvar_jpeg(foto(96, 80), pasta / "f/base.jpg");
  const struct {
    const char* nome;
    bool so_a_primeira;
    TipoEvento caminho;
    int gravadas;
  } casos[] = {
      {"teste de uma imagem", true, TipoEvento::recodificada, 1},
      {"lote inteiro", false, TipoEvento::blocos_copiados, 2},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    const fs::path saida = pasta.caminho() / "saida";
    fs::remove_all(saida);
    const Rodada r = rodar({base}, area, saida, {.qual = 95}, c.so_a_primeira);
    ASSERT_EQ(r.caminhos.size(), 1u);
    EXPECT_EQ(r.caminhos[0].tipo, c.caminho);
    EXPECT_EQ(r.contagem.gravadas, c.gravadas);
  }
}

// Peak signal to noise ratio of the colour of two images over a rectangle.
double psnr(const engine::Imagem& a, const engine::Imagem& b, const engine::Retangulo& r) {
  double soma = 0;
  int n = 0;
  for (int y = r.y0; y < r.y1; ++y) {
    for (int x = r.x0; x < r.x1; ++x, n += 3) {
      for (int k = 0; k < 3; ++k) {
        const double d = a.linha(y)[x * 4 + k] - b.linha(y)[x * 4 + k];
        soma += d * d;
      }
    }
  }
  return soma == 0 ? 99.0 : 10 * std::log10(255.0 * 255.0 / (soma / n));
}

TEST_F(LoteBlocos, ForaDasAreasOsBlocosDaFotoDentroOCaminhoNormal) {
  const int w = 160, h = 120;
  // The area's box in pixels: the placed art lies inside it.
  const engine::Retangulo caixa{48, 36, 96, 72};
  // Photos at the batch's quality and chroma: inside the areas, the normal path's own encoding.
  for (const teste::OpcoesJpeg jpeg : {teste::OpcoesJpeg{.qualidade = 95},
                                       teste::OpcoesJpeg{.qualidade = 85, .subamostrado = true}}) {
    SCOPED_TRACE(jpeg.subamostrado);
    const auto arquivo = teste::salvar_jpeg(foto(w, h), pasta / "f/m.jpg", jpeg);
    const fs::path blocos = pasta.caminho() / "blocos";
    const fs::path normal = pasta.caminho() / "normal";
    fs::remove_all(blocos);
    fs::remove_all(normal);
    const Rodada r = rodar({arquivo}, area, blocos, {.qual = jpeg.qualidade});
    ASSERT_EQ(r.caminhos.at(0).tipo, TipoEvento::blocos_copiados);
    rodar({arquivo}, area, normal, {.qual = jpeg.qualidade, .copiar_blocos_jpeg = false});
    const auto fotografia = engine::ler_blocos_jpeg(arquivo, 1);
    const auto saida = engine::ler_blocos_jpeg((blocos / "a1 1.jpg").string(), 1);
    ASSERT_TRUE(fotografia && saida);
    const int lm = fotografia->largura_mcu();
    const int am = fotografia->altura_mcu();
    int fora = 0, refeitos = 0;
    cada_bloco(*fotografia, [&](int c, int bx, int by) {
      // The block's MCU, in pixels.
      const int mx = bx / fotografia->amostragem_h(c) * lm;
      const int my = by / fotografia->amostragem_v(c) * am;
      const bool tocado =
          mx < caixa.x1 && mx + lm > caixa.x0 && my < caixa.y1 && my + am > caixa.y0;
      const bool igual = mesmo_bloco(*fotografia, *saida, c, bx, by);
      if (!tocado) {
        ++fora;
        EXPECT_TRUE(igual) << c << " " << bx << " " << by;
      }
      refeitos += !igual;
    });
    EXPECT_GT(fora, 0);
    EXPECT_GT(refeitos, 0);
    const auto a = engine::abrir_imagem((blocos / "a2 1.jpg").string()).decodificar();
    const auto b = engine::abrir_imagem((normal / "a2 1.jpg").string()).decodificar();
    EXPECT_GE(psnr(a, b, caixa), 40.0);
  }
}

TEST_F(LoteBlocos, TintaQueAsDobrasMovemNaoFicaNosBlocosCopiados) {
  // The art's left edge lies on an MCU boundary (x = 1104) and the photo gets brighter to the left
  // steeply enough for full realism to move the ink 2 px that way, into an MCU the placed
  // rectangle itself does not touch: it must be remade, not copied from the photo.
  engine::Imagem img(2500, 200);
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 2500; ++x) {
      auto* p = img.linha(y) + x * 4;
      p[0] = p[1] = p[2] = static_cast<std::uint8_t>(std::clamp(1255 - x, 0, 255));
      p[3] = 255;
    }
  }
  const auto arquivo = teste::salvar_jpeg(teste::copia_vips(img), pasta / "f/rampa.jpg");
  teste::salvar_cor(pasta / "vermelha/a.png", 200, 100, {255, 0, 0, 255});
  auto a = teste::nova_area(engine::TipoArea::arte, pasta / "vermelha", 1104 / 2500.0, 0.25,
                            1304 / 2500.0, 0.75, 1.0);
  a.realismo = 1.0;
  const fs::path blocos = pasta.caminho() / "blocos", normal = pasta.caminho() / "normal";
  ASSERT_EQ(rodar({arquivo}, a, blocos, {.qual = 95}).caminhos.at(0).tipo,
            TipoEvento::blocos_copiados);
  rodar({arquivo}, a, normal, {.qual = 95, .copiar_blocos_jpeg = false});
  const auto x = engine::abrir_imagem((blocos / "a 1.jpg").string()).decodificar();
  const auto y = engine::abrir_imagem((normal / "a 1.jpg").string()).decodificar();
  EXPECT_GT(teste::pixel(y, 1102, 100)[0], teste::pixel(y, 1102, 100)[1] + 100);  // moved ink
  int pior = 0;
  for (int l = 0; l < 200; ++l) {
    for (int c = 0; c < 2500 * 4; ++c)
      pior = std::max(pior, std::abs(x.linha(l)[c] - y.linha(l)[c]));
  }
  EXPECT_LE(pior, 40);
}

TEST_F(LoteBlocos, SaidaEmPeSemOrientacaoNemMiniaturaDaFoto) {
  // The photo's EXIF says "turn me" and holds a thumbnail: the output is turned upright, so neither
  // is true of it, and its print the thumbnail lacks.
  vips::VImage f = foto(96, 80).extract_band(0, vips::VImage::option()->set("n", 3)).copy();
  f.set("orientation", 6);
  const std::string arquivo = (pasta.caminho() / "f/virada.jpg").string();
  fs::create_directories(pasta.caminho() / "f");
  f.jpegsave(arquivo.c_str(), vips::VImage::option()->set("Q", 95));
  ASSERT_EQ(vips::VImage::new_from_file(arquivo.c_str()).get_int("orientation"), 6);
  const fs::path saida = pasta.caminho() / "saida";
  ASSERT_EQ(rodar({arquivo}, area, saida, {.qual = 95}).caminhos.at(0).escrita,
            MotivoEscrita::orientada);
  const auto feita = vips::VImage::new_from_file((saida / "a1 1.jpg").string().c_str());
  EXPECT_EQ(feita.get_typeof(VIPS_META_EXIF_NAME), 0u);
  EXPECT_EQ(feita.get_typeof(VIPS_META_ORIENTATION), 0u);
  EXPECT_EQ(feita.width(), 80);
  EXPECT_EQ(feita.height(), 96);
}

// A photo cut short is no base for a mockup: refused, whichever way its outputs would have gone.
TEST_F(LoteBlocos, FotoCortadaFalha) {
  const auto inteira = teste::salvar_jpeg(teste::detalhe(160, 120), pasta / "f/inteira.jpg");
  const auto cortada = teste::cortar(inteira, pasta / "f/cortada.jpg", 0.5);
  for (bool paralelo : {true, false}) {
    SCOPED_TRACE(paralelo);
    const fs::path saida = pasta.caminho() / "saida";
    fs::remove_all(saida);
    const Rodada r = rodar({cortada}, area, saida, {.qual = 90, .paralelo = paralelo});
    EXPECT_TRUE(r.caminhos.empty());
    EXPECT_EQ(r.contagem.gravadas, 0);
    EXPECT_EQ(r.contagem.sem_mockup, 2);
    EXPECT_TRUE(fs::is_empty(saida));
  }
}

}  // namespace
