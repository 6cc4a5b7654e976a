// Folder listing, short names, the logo of a fixed area, and an area's first image.
#include "engine/area.h"

#include <gtest/gtest.h>

#include "tests/engine/fixtures.h"

namespace {

using engine::Area;
using engine::TipoArea;

Area area(TipoArea tipo, std::optional<std::string> caminho) {
  Area a;
  a.tipo = tipo;
  a.caminho = std::move(caminho);
  return a;
}

TEST(ListarImagens, OrdemPorCodigoOcultosEExtensoes) {
  teste::PastaTemp pasta;
  for (const char* nome : {"b.png", "Z.jpg", "a.webp", "10.png", "2.png", "_logo.png", "notas.txt",
                           "Foto.JPG", "x.jpeg", "sem_ext", "\u00e9.png", "~.png"}) {
    teste::escrever_texto(pasta / nome, "x");
  }
  std::filesystem::create_directories(pasta.caminho() / "sub.png");  // listed: no file test is made
  const std::string p = pasta.caminho().string();
  const std::vector<std::string> esperado = {p + "/10.png", p + "/2.png",  p + "/Foto.JPG",
                                             p + "/Z.jpg",  p + "/a.webp", p + "/b.png",
                                             p + "/sub.png", p + "/x.jpeg",  p + "/~.png",
                                             p + "/\u00e9.png"};  // code point order, not signed bytes
  EXPECT_EQ(engine::listar_imagens(p), esperado);
  EXPECT_EQ(engine::listar_imagens(p + "/").front(), p + "/10.png");  // no doubled separator
}

TEST(ListarImagens, VaziasSemErro) {
  teste::PastaTemp pasta;
  teste::escrever_texto(pasta / "so/_logo.png", "x");
  teste::escrever_texto(pasta / "so/notas.txt", "x");
  EXPECT_TRUE(engine::listar_imagens(pasta / "so").empty());
  EXPECT_TRUE(engine::listar_imagens("").empty());
  EXPECT_TRUE(engine::listar_imagens(pasta / "nao-existe").empty());
  EXPECT_TRUE(engine::listar_imagens(pasta / "so/notas.txt").empty());  // a file, not a folder
}

TEST(NomeCurto, SemPastaESemUltimaExtensao) {
  const std::pair<const char*, const char*> casos[] = {
      {"/a/b/camiseta-preta.jpg", "camiseta-preta"},
      {"C:\\mockups\\frente.v2.png", "frente.v2"},
      {".oculto", ".oculto"},
      {"..duplo.png", "..duplo"},
      {"semext", "semext"},
  };
  for (const auto& [caminho, curto] : casos) EXPECT_EQ(engine::nome_curto(caminho), curto) << caminho;
}

TEST(LogoParaMockup, EscolhaPeloMapa) {
  Area a = area(TipoArea::fixo, "padrao.png");
  a.por_mockup = engine::LogosPorMockup{{"preta", "logo-branco.png"}, {"vazia", ""}};
  Area sem_caminho = area(TipoArea::fixo, std::nullopt);
  sem_caminho.por_mockup = engine::LogosPorMockup{{"vazia", ""}};
  const struct {
    const Area* area;
    const char* mockup;
    const char* logo;
  } casos[] = {
      {&a, "preta", "logo-branco.png"},
      {&a, "Preta", "padrao.png"},  // exact text only
      {&a, "vazia", "padrao.png"},
      {&a, "", "padrao.png"},
      {&a, "outra", "padrao.png"},
      {&sem_caminho, "vazia", ""},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(engine::_logo_para_mockup(*c.area, c.mockup), c.logo) << c.mockup;
  }
}

TEST(PrimeiraImagem, FixoArteENada) {
  teste::PastaTemp pasta;
  teste::salvar_cor(pasta / "logo.png", 7, 5, {1, 2, 3, 255});
  teste::salvar_cor(pasta / "artes/b.png", 4, 4, {1, 2, 3, 255});
  teste::salvar_cor(pasta / "artes/a.png", 3, 9, {1, 2, 3, 255});
  teste::escrever_texto(pasta / "texto.png", "nao sou imagem");

  const auto logo = engine::primeira_imagem(area(TipoArea::fixo, pasta / "logo.png"));
  ASSERT_TRUE(logo);
  EXPECT_EQ(logo->largura(), 7);
  const auto arte = engine::primeira_imagem(area(TipoArea::arte, pasta / "artes"));
  ASSERT_TRUE(arte);
  EXPECT_EQ(arte->altura(), 9);
  const auto outro = engine::primeira_imagem(area(TipoArea::outro, pasta / "artes"));
  ASSERT_TRUE(outro);  // read like an art folder

  EXPECT_FALSE(engine::primeira_imagem(area(TipoArea::fixo, pasta / "sumiu.png")));
  EXPECT_FALSE(engine::primeira_imagem(area(TipoArea::fixo, pasta / "artes")));
  EXPECT_FALSE(engine::primeira_imagem(area(TipoArea::fixo, std::nullopt)));
  EXPECT_FALSE(engine::primeira_imagem(area(TipoArea::arte, pasta / "vazia")));
  EXPECT_THROW(engine::primeira_imagem(area(TipoArea::fixo, pasta / "texto.png")),
               engine::ErroImagem);
}

TEST(AbrirImagem, SoJpegPngWebp) {
  teste::PastaTemp pasta;
  // Formats this library could read but a batch must not: SVG reaches a whole XML renderer.
  teste::escrever_texto(pasta / "desenho.png",
                        "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'/>");
  teste::escrever_texto(pasta / "foto.ppm", "P6\n2 2\n255\n000000000000");
  EXPECT_THROW(engine::abrir_imagem(pasta / "desenho.png"), engine::ErroImagem);
  EXPECT_THROW(engine::abrir_imagem(pasta / "foto.ppm"), engine::ErroImagem);
  EXPECT_THROW(engine::abrir_imagem(pasta / "nada.png"), engine::ErroImagem);
  const auto webp = teste::PastaTemp();
  vips::VImage img = teste::cor_lisa(6, 4, {9, 9, 9, 255});
  img.webpsave((webp / "a.webp").c_str());
  EXPECT_EQ(engine::abrir_imagem(webp / "a.webp").largura(), 6);
}

TEST(ParaRgba, PerfilDeCorAplicadoUmaVezSo) {
  // A JPEG in Display P3: its profile is applied on opening and must not travel on with the
  // pixels, or placing the artwork converts it a second time.
  teste::PastaTemp pasta;
  const vips::VImage rgb = teste::cor_lisa(8, 8, {200, 100, 50, 255})
                               .extract_band(0, vips::VImage::option()->set("n", 3));
  rgb.icc_export(vips::VImage::option()->set("output_profile", "p3"))
      .jpegsave((pasta / "p3.jpg").c_str(), vips::VImage::option()->set("Q", 100));
  const vips::VImage uma = engine::abrir_imagem(pasta / "p3.jpg").rgba();
  EXPECT_EQ(uma.get_typeof(VIPS_META_ICC_NAME), 0u);
  const auto p = teste::pixel(engine::materializar(uma), 4, 4);
  EXPECT_NEAR(p[0], 200, 8);
  EXPECT_NEAR(p[1], 100, 8);
  EXPECT_NEAR(p[2], 50, 8);
  EXPECT_EQ(teste::pixel(engine::materializar(engine::para_rgba(uma)), 4, 4), p);
}

TEST(AbrirImagem, DefeitoDaUmaMensagemDeUmaLinha) {
  // These messages end up inside one log line: never empty, never broken over lines.
  teste::PastaTemp pasta;
  std::string png;
  {
    const auto bom = teste::salvar_cor(pasta / "bom.png", 30, 30, {1, 2, 3, 255});
    std::ifstream f(bom, std::ios::binary);
    png.assign(std::istreambuf_iterator<char>(f), {});
  }
  std::string png_cabecalho_ruim = png;
  png_cabecalho_ruim[20] ^= 0x55;  // inside IHDR: its checksum no longer matches
  const struct {
    const char* nome;
    std::string conteudo;
  } casos[] = {
      {"sem_imagem.jpg", std::string("\xff\xd8\xff\xe0\x00\x10JFIF\x00garbagegarbage", 24)},
      {"cabecalho.png", png_cabecalho_ruim},
      {"curto.png", png.substr(0, 12)},
  };
  for (const auto& c : casos) {
    for (auto acesso : {engine::Acesso::aleatorio, engine::Acesso::sequencial}) {
      SCOPED_TRACE(c.nome);
      teste::escrever_texto(pasta / c.nome, c.conteudo);
      try {
        engine::abrir_imagem(pasta / c.nome, acesso).decodificar();
        ADD_FAILURE() << "decodificou";
      } catch (const engine::ErroImagem& e) {
        const std::string m = e.what();
        EXPECT_FALSE(m.empty());
        EXPECT_EQ(m.find('\n'), std::string::npos) << m;
      }
    }
  }
}

TEST(AbrirImagem, GuardaDePixels) {
  // A header that claims 30000 x 30000 (900 MP, over twice the guard) is refused at once.
  teste::PastaTemp pasta;
  teste::png_so_cabecalho(pasta / "grande.png", 30000, 30000);
  teste::png_so_cabecalho(pasta / "ok.png", 20000, 20000);  // 400 MP: over the guard, opens
  try {
    engine::abrir_imagem(pasta / "grande.png");
    ADD_FAILURE() << "abriu uma imagem de 900 MP";
  } catch (const engine::ErroImagem& e) {
    EXPECT_NE(std::string(e.what()).find("grande demais"), std::string::npos) << e.what();
  }
  EXPECT_EQ(engine::abrir_imagem(pasta / "ok.png").pixels(), 400'000'000);
}

}  // namespace
