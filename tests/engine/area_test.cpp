// Folder listing, short names, the drawing order, the logo of a fixed area, and an area's first
// image.
#include "engine/area.h"

#include <gtest/gtest.h>

#include <cstring>

#include "tests/engine/fixtures.h"

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace {

using engine::Area;
namespace fs = std::filesystem;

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
  // The system's own separator joins folder and name.
  const std::vector<std::string> esperado = {
      pasta / "10.png", pasta / "2.png",     pasta / "Foto.JPG", pasta / "Z.jpg",
      pasta / "a.webp", pasta / "b.png",     pasta / "sub.png",  pasta / "x.jpeg",
      pasta / "~.png",  pasta / "\u00e9.png"};  // code point order, not signed bytes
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

TEST(OrdemDeDesenho, LogosArtesETextosCadaUmNaOrdemDaLista) {
  using T = TipoArea;
  const std::vector<T> tipos{T::texto, T::arte, T::fixo, T::outro, T::texto, T::fixo, T::arte};
  std::vector<Area> areas;
  for (const T t : tipos) areas.push_back(area(t, ""));
  EXPECT_EQ(engine::ordem_de_desenho(areas), (std::vector<std::size_t>{2, 5, 1, 3, 6, 0, 4}));
  EXPECT_TRUE(engine::ordem_de_desenho({}).empty());
}

TEST(NomeCurto, SemPastaESemUltimaExtensao) {
  const std::pair<const char*, const char*> casos[] = {
      {"/a/b/camiseta-preta.jpg", "camiseta-preta"},
      {"C:\\mockups\\frente.v2.png", "frente.v2"},
      {".oculto", ".oculto"},
      {"..duplo.png", "..duplo"},
      {"semext", "semext"},
  };
  for (const auto& [caminho, curto] : casos)
    EXPECT_EQ(engine::nome_curto(caminho), curto) << caminho;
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
      {&a, "preta", "logo-branco.png"}, {&a, "Preta", "padrao.png"},  // exact text only
      {&a, "vazia", "padrao.png"},      {&a, "", "padrao.png"},
      {&a, "outra", "padrao.png"},      {&sem_caminho, "vazia", ""},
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
        // Something is said, and the library's words, when it gave any, come as one line (a log
        // line must stay one).
        const plataforma::Falha& f = e.falha();
        EXPECT_NE(f, plataforma::Falha{}) << e.what();
        EXPECT_EQ(f.mensagem.find('\n'), std::string::npos) << e.what();
      }
    }
  }
}

// Bytes of a file, and the same with the checksum of the chunk starting at `inicio` made right
// again.
std::string ler_bytes(const std::string& caminho) {
  std::ifstream f(caminho, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

std::string com_crc_refeito(std::string png, std::size_t inicio) {
  const auto u = [&](std::size_t i) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(png[i]));
  };
  const std::uint32_t n =
      u(inicio) << 24 | u(inicio + 1) << 16 | u(inicio + 2) << 8 | u(inicio + 3);
  std::uint32_t c = 0xFFFFFFFFu;
  for (std::size_t i = inicio + 4; i < inicio + 8 + n; ++i) {
    c ^= u(i);
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
  }
  c ^= 0xFFFFFFFFu;
  for (int k = 0; k < 4; ++k) png[inicio + 8 + n + k] = static_cast<char>(c >> (24 - 8 * k));
  return png;
}

// A file cut short keeps the rows that are there; one whose data is damaged fails instead of
// decoding as black (the decoder's tolerant mode would say nothing about it).
TEST(AbrirImagem, CortadoServeCorrompidoFalha) {
  teste::PastaTemp pasta;
  // Detail everywhere, the same on every run: whether damaged compressed data still inflates
  // depends on the bytes.
  const vips::VImage foto = engine::para_rgba(teste::desenho(120, 90))
                                .extract_band(0, vips::VImage::option()->set("n", 3));
  const std::string png = ler_bytes(teste::salvar(foto, pasta / "foto.png"));
  const std::string jpg = ler_bytes(teste::salvar(foto.bandjoin_const({255}), pasta / "foto.jpg"));
  const std::size_t idat = png.find("IDAT") - 4;
  std::string estragado = png;
  for (std::size_t i = idat + 8 + 200; i < idat + 8 + 230; ++i) estragado[i] ^= 0x5A;

  const struct {
    const char* nome;
    std::string conteudo;
    std::optional<plataforma::TipoFalha> erro;  // none: opens and decodes
    const char* mensagem = "";                  // the chunk's type, for a checksum that fails
  } casos[] = {
      {"inteiro.png", png, {}},
      {"cortado.png", png.substr(0, png.size() / 2), {}},
      {"cortado.jpg", jpg.substr(0, jpg.size() / 2), {}},
      {"idat_estragado.png", estragado, plataforma::TipoFalha::png_bloco_nao_confere, "IDAT"},
      {"idat_estragado_cortado.png", estragado.substr(0, estragado.size() - 20),
       plataforma::TipoFalha::png_bloco_nao_confere, "IDAT"},
      {"zlib_estragado.png", com_crc_refeito(estragado, idat),
       plataforma::TipoFalha::png_dados_corrompidos},
      {"cortado_antes_dos_pixels.png", png.substr(0, idat + 8),
       plataforma::TipoFalha::png_cortado_antes_dos_pixels},
  };
  for (const auto& c : casos) {
    for (auto acesso : {engine::Acesso::aleatorio, engine::Acesso::sequencial}) {
      SCOPED_TRACE(c.nome);
      teste::escrever_texto(pasta / c.nome, c.conteudo);
      try {
        const engine::Imagem img = engine::abrir_imagem(pasta / c.nome, acesso).decodificar();
        EXPECT_FALSE(c.erro) << "decodificou";
        // The first row came from the file, not from the decoder's filling.
        const std::string inteiro = std::string(c.nome).ends_with(".jpg") ? "foto.jpg" : "foto.png";
        const engine::Imagem original = engine::abrir_imagem(pasta / inteiro).decodificar();
        EXPECT_EQ(std::memcmp(img.linha(0), original.linha(0), img.largura() * 4), 0);
      } catch (const engine::ErroImagem& e) {
        ASSERT_TRUE(c.erro) << e.what();
        EXPECT_EQ(e.falha().tipo, *c.erro) << e.what();
        if (*c.erro == plataforma::TipoFalha::png_dados_corrompidos) {
          // The library's own words, which say no more than that.
          EXPECT_NE(e.falha().mensagem.find("libpng read error"), std::string::npos) << e.what();
        } else {
          EXPECT_EQ(e.falha().mensagem, c.mensagem);
          EXPECT_EQ(e.falha().caminho, pasta / c.nome);
        }
      }
    }
  }
}

#ifndef _WIN32
// Only regular files reach a decoder: a FIFO would block it forever, a device never ends.
TEST(AbrirImagem, SoArquivoComumECadaRecusaComSeuNome) {
  teste::PastaTemp pasta;
  ASSERT_EQ(mkfifo((pasta / "fifo.png").c_str(), 0600), 0);
  fs::create_symlink("/dev/zero", pasta / "zero.png");
  fs::create_directory(pasta / "pasta.png");
  fs::create_symlink("laco.png", pasta / "laco.png");
  const struct {
    const char* nome;
    plataforma::MotivoSistema motivo;
  } casos[] = {
      {"fifo.png", plataforma::MotivoSistema::fifo},
      {"zero.png", plataforma::MotivoSistema::dispositivo},
      {"pasta.png", plataforma::MotivoSistema::e_pasta},
      {"laco.png", plataforma::MotivoSistema::laco_de_links},
      {"sumiu.png", plataforma::MotivoSistema::nao_encontrado},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    try {
      engine::abrir_imagem(pasta / c.nome);
      ADD_FAILURE() << "abriu";
    } catch (const engine::ErroImagem& e) {
      EXPECT_EQ(e.falha().tipo, plataforma::TipoFalha::arquivo_inacessivel) << e.what();
      EXPECT_EQ(e.falha().sistema.motivo, c.motivo) << e.what();
      EXPECT_EQ(e.falha().caminho, pasta / c.nome);
    }
  }
}
#endif

TEST(AbrirImagem, GuardaDePixels) {
  // A header that claims 30000 x 30000 (900 MP, over twice the guard) is refused at once.
  teste::PastaTemp pasta;
  teste::png_so_cabecalho(pasta / "grande.png", 30000, 30000);
  teste::png_so_cabecalho(pasta / "ok.png", 20000, 20000);  // 400 MP: over the guard, opens
  try {
    engine::abrir_imagem(pasta / "grande.png");
    ADD_FAILURE() << "abriu uma imagem de 900 MP";
  } catch (const engine::ErroImagem& e) {
    EXPECT_EQ(e.falha().tipo, plataforma::TipoFalha::imagem_grande_demais) << e.what();
    EXPECT_EQ(e.falha().numero, 900'000'000);
    EXPECT_EQ(e.falha().limite, 2 * engine::GUARDA_PIXELS);
  }
  EXPECT_EQ(engine::abrir_imagem(pasta / "ok.png").pixels(), 400'000'000);
}

}  // namespace
