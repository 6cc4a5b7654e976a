// Tests of the preflight analysis: counts, unequal folders, missing and oversized mockups, output
// walk.
#include "engine/lote/preflight.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>
#include <vips/vips8>

#include "engine/lote/lote.h"
#include "tests/engine/fixtures.h"
#include "tests/engine/preflight_teste.h"

namespace fs = std::filesystem;
using engine::Area;

namespace {

using teste::analisar;

// CRC-32 of PNG chunks (bitwise: the fixtures are a few bytes).
std::uint32_t crc32(const std::string& dados) {
  std::uint32_t c = 0xFFFFFFFFu;
  for (unsigned char b : dados) {
    c ^= b;
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
  }
  return c ^ 0xFFFFFFFFu;
}

std::string be32(std::uint32_t v) {
  return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
          static_cast<char>(v)};
}

std::string chunk(const std::string& tipo, const std::string& dados) {
  return be32(static_cast<std::uint32_t>(dados.size())) + tipo + dados + be32(crc32(tipo + dados));
}

// A PNG of a few dozen bytes whose header says largura x altura (8-bit grey); its pixel data is a
// token that would not decode, so only a header-only read gets its size cheaply.
void png_de_cabecalho(const fs::path& p, std::uint32_t largura, std::uint32_t altura) {
  const std::string ihdr = be32(largura) + be32(altura) + std::string("\x08\x00\x00\x00\x00", 5);
  const std::string idat("\x78\x9c\x63\x00\x00\x00\x01\x00\x01", 9);
  std::ofstream(p, std::ios::binary) << std::string("\x89PNG\r\n\x1a\n", 8) << chunk("IHDR", ihdr)
                                     << chunk("IDAT", idat) << chunk("IEND", "");
}

void arquivo(const fs::path& p, const std::string& texto = "x") {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << texto;
}

// A folder of n files the listing counts (only names matter to it).
std::string pasta_de_artes(const fs::path& p, int n) {
  fs::create_directories(p);
  for (int i = 0; i < n; ++i) arquivo(p / ("arte" + std::to_string(i) + ".png"));
  return p.string();
}

Area area_arte(const std::string& pasta) {
  return teste::nova_area(engine::TipoArea::arte, pasta, 0.1, 0.1, 0.9, 0.9);
}

Area area_fixa(const std::string& logo) {
  return teste::nova_area(engine::TipoArea::fixo, logo, 0.1, 0.1, 0.9, 0.9);
}

class Preflight : public ::testing::Test {
 protected:
  void SetUp() override {
    // Random: the same test may run at once from another build folder.
    raiz_ = fs::temp_directory_path() /
            ("marvessa_preflight_" + std::to_string(std::random_device{}()));
    fs::remove_all(raiz_);
    fs::create_directories(raiz_);
  }
  void TearDown() override { fs::remove_all(raiz_); }
  fs::path raiz_;
};

TEST(NomeExibicaoPasta, UltimoComponenteSemSeparadoresNoFim) {
  const std::map<std::string, std::string> casos = {
      {"C:/artes/camisetas/", "camisetas"},
      {"C:\\artes\\camisetas\\\\", "camisetas"},
      {"/home/ana/artes", "artes"},
      {"artes", "artes"},
      {"a/b//", "b"},
      {"D:estampas", "estampas"},
      {"/", "/"},  // a root: the path as stored
      {"C:\\", "C:\\"},
      {"C:", "C:"},
      {"", ""},
  };
  for (const auto& [pasta, nome] : casos)
    EXPECT_EQ(engine::nome_exibicao_pasta(pasta), nome) << pasta;
}

TEST_F(Preflight, PastasDeArteDaoNEDesiguais) {
  struct Caso {
    const char* nome;
    std::vector<std::pair<std::string, int>> pastas;  // sub-folder of raiz_, image count
    int n;
    std::vector<std::pair<std::string, int>> desiguais;
  };
  const std::vector<Caso> casos = {
      {"sem area de arte", {}, 1, {}},
      {"0 e 5", {{"vazia", 0}, {"cinco", 5}}, 0, {}},
      {"10 e 7", {{"dez", 10}, {"sete", 7}}, 7, {{"dez", 10}}},
      {"a mesma pasta duas vezes", {{"cinco", 5}, {"cinco", 5}}, 5, {}},
      {"a mesma pasta duas vezes e uma menor",
       {{"cinco", 5}, {"tres", 3}, {"cinco", 5}},
       3,
       {{"cinco", 5}}},
      {"separador no fim", {{"dez/", 10}, {"sete", 7}}, 7, {{"dez", 10}}},
      {"pasta que nao existe", {{"sumiu", -1}, {"cinco", 5}}, 0, {}},
      // Two folders with one display name share a key; the later count wins in its place.
      {"mesmo nome de exibicao", {{"x/arte", 10}, {"sete", 7}, {"y/arte", 12}}, 7, {{"arte", 12}}},
  };
  const fs::path mockup = raiz_ / "camiseta.png";
  png_de_cabecalho(mockup, 30, 20);
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nome);
    std::vector<Area> slots = {area_fixa((raiz_ / "logo.png").string())};
    for (const auto& [sub, n] : c.pastas) {
      const fs::path p = raiz_ / c.nome / sub;
      if (n >= 0 && !fs::exists(p)) pasta_de_artes(p, n);
      slots.push_back(area_arte(p.string()));
    }
    const auto r = analisar({mockup.string(), mockup.string()}, slots);
    EXPECT_EQ(r.n_por_arte, c.n);
    EXPECT_EQ(r.mockups_ok, 2);
    EXPECT_EQ(r.total, 2 * c.n);
    EXPECT_EQ(r.desiguais, c.desiguais);
  }
}

TEST_F(Preflight, MockupsFaltandoTextoEPasta) {
  const fs::path ok = raiz_ / "ok.png";
  png_de_cabecalho(ok, 40, 25);
  arquivo(raiz_ / "nota.png", "isto nao e uma imagem");  // named like an image, is text
  arquivo(raiz_ / "nota.txt", "texto");
  fs::create_directories(raiz_ / "uma_pasta");
  const std::vector<std::string> mockups = {
      (raiz_ / "sumiu.jpg").string(),       ok.string(),
      (raiz_ / "nota.png").string(),        (raiz_ / "nota.txt").string(),
      (raiz_ / "sumiu.jpg").string(),       (raiz_ / "uma_pasta").string(),
      (raiz_ / "outra" / "b.webp").string()};
  const auto r = analisar(mockups, {area_arte(pasta_de_artes(raiz_ / "artes", 3))});
  EXPECT_EQ(r.mockups_faltando, (std::vector<std::string>{"sumiu.jpg", "sumiu.jpg", "b.webp"}));
  EXPECT_EQ(r.mockups_ok, 4);
  EXPECT_EQ(r.n_por_arte, 3);
  EXPECT_EQ(r.total, 12);
  EXPECT_EQ(r.maior_mp, 40 * 25);  // the text files and the folder add nothing
  EXPECT_EQ(r.saida_mp, 40 * 25);
  EXPECT_FALSE(r.reduz_saida);
}

// Logos that name no regular file, once each, and areas that place nothing, once each in list
// order; with no area left that places anything there is nothing to make.
TEST_F(Preflight, LogosQueFaltamEAreasQueNaoAplicamNada) {
  const fs::path m = raiz_ / "m.png";
  png_de_cabecalho(m, 40, 25);
  arquivo(raiz_ / "logo.png");
  fs::create_directories(raiz_ / "pasta.png");
  const std::string sumiu = (raiz_ / "sumiu.png").string();
  const std::string pasta = (raiz_ / "pasta.png").string();
  Area fixa = area_fixa(sumiu);
  fixa.por_mockup = engine::LogosPorMockup{{"m", (raiz_ / "logo.png").string()}, {"n", pasta}};
  Area de_novo = area_fixa(sumiu);
  Area invertida = area_arte(pasta_de_artes(raiz_ / "artes", 2));
  invertida.nome = "Inv";
  invertida.x0 = 0.95;
  Area vazia = invertida;
  vazia.nome = "Vazia";
  vazia.x0 = vazia.x1 = 0.5;
  vazia.y0 = 0.2;
  Area sem_largura = area_arte((raiz_ / "artes").string());
  sem_largura.nome = "Larg";
  sem_largura.larg = -0.1;
  Area outra = area_arte((raiz_ / "artes").string());
  outra.nome = "Outra";
  outra.tipo = engine::TipoArea::outro;
  const std::vector<std::string> mockups = {m.string()};

  auto r = analisar(mockups, {fixa, de_novo, invertida, vazia, sem_largura, outra});
  EXPECT_EQ(r.logos_faltando, (std::vector<std::string>{sumiu, pasta}));
  EXPECT_EQ(r.areas_inertes, (std::vector<engine::AreaInerte>{
                                 {"Inv", engine::Inercia::caixa_invertida},
                                 {"Vazia", engine::Inercia::caixa_vazia},
                                 {"Larg", engine::Inercia::largura},
                                 {"Outra", engine::Inercia::tipo_desconhecido},
                             }));
  EXPECT_FALSE(r.sem_area_util);
  EXPECT_EQ(r.total, 2);

  r = analisar(mockups, {invertida, outra});
  EXPECT_TRUE(r.sem_area_util);
  EXPECT_EQ(r.total, 0);
}

TEST_F(Preflight, MaiorMockupELimiteDeSaida) {
  struct Caso {
    std::uint32_t largura, altura;
    std::int64_t maior, saida;
    bool reduz;
  };
  // 40,000,001 = 754,717 x 53: one pixel over the cap.
  const std::vector<Caso> casos = {{8000, 5000, 40'000'000, 40'000'000, false},
                                   {754'717, 53, 40'000'001, 40'000'000, true},
                                   {10'000, 6'000, 60'000'000, 40'000'000, true}};
  const fs::path pequeno = raiz_ / "pequeno.png";
  png_de_cabecalho(pequeno, 100, 100);
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::to_string(c.largura) + "x" + std::to_string(c.altura));
    const fs::path grande = raiz_ / "grande.png";
    png_de_cabecalho(grande, c.largura, c.altura);
    const auto r = analisar({pequeno.string(), grande.string(), pequeno.string()}, {area_fixa("")});
    EXPECT_EQ(r.maior_mp, c.maior);
    EXPECT_EQ(r.saida_mp, c.saida);
    EXPECT_EQ(r.reduz_saida, c.reduz);
  }
}

TEST_F(Preflight, CabecalhoRecusadoOuIlegivelNaoConta) {
  // Over twice the pixel guard: refused on opening, passed over without a word.
  png_de_cabecalho(raiz_ / "enorme.png", 1'000'000, 1'000);
  arquivo(raiz_ / "vazio.jpg", "");
  EXPECT_EQ(engine::pixels_do_cabecalho((raiz_ / "enorme.png").string()), std::nullopt);
  EXPECT_EQ(engine::pixels_do_cabecalho((raiz_ / "vazio.jpg").string()), std::nullopt);
  const auto r =
      analisar({(raiz_ / "enorme.png").string(), (raiz_ / "vazio.jpg").string()}, {area_fixa("")});
  EXPECT_EQ(r.mockups_ok, 2);
  EXPECT_EQ(r.total, 2);
  EXPECT_EQ(r.maior_mp, 0);
  EXPECT_EQ(r.saida_mp, 0);
  EXPECT_FALSE(r.reduz_saida);
}

#ifdef __linux__
TEST_F(Preflight, NenhumArquivoFicaAberto) {
  // The WebP loader holds its file while the image lives (JPEG and PNG let go after the header), so
  // WebP mockups show whether every opened header is released.
  ASSERT_EQ(VIPS_INIT("preflight_test"), 0);
  std::vector<std::string> mockups;
  for (int i = 0; i < 3; ++i) {
    const fs::path p = raiz_ / ("m" + std::to_string(i) + ".webp");
    vips::VImage::black(8 + i, 8).webpsave(p.string().c_str());
    mockups.push_back(p.string());
  }
  const auto r = analisar(mockups, {area_fixa("")});
  EXPECT_EQ(r.maior_mp, 10 * 8);
  for (const auto& fd : fs::directory_iterator("/proc/self/fd")) {
    std::error_code ec;
    const fs::path alvo = fs::read_symlink(fd.path(), ec);
    if (!ec) {
      EXPECT_NE(alvo.parent_path(), raiz_) << alvo;
    }
  }
}
#endif

TEST_F(Preflight, JaExistemContaSubpastasESublinhado) {
  const fs::path saida = raiz_ / "saida";
  arquivo(saida / "_x.png");  // "_" names count here, unlike folder listings
  arquivo(saida / "Leao" / "Leao 1.jpg");
  arquivo(saida / "Leao" / "fundo" / "Leao 2.JPEG");
  arquivo(saida / "Tigre" / "Tigre 1.webp");
  arquivo(saida / "lista_mockups.csv");
  fs::create_directories(saida / "pasta.png");  // a folder is not an image file
  const auto slots = std::vector<Area>{area_fixa("")};
  EXPECT_EQ(engine::_imagens_em(saida.string()), 4);
  EXPECT_EQ(analisar({}, slots, saida.string()).ja_existem, 4);

#ifndef _WIN32
  // A link to a folder is not walked into.
  arquivo(raiz_ / "fora" / "a.png");
  arquivo(raiz_ / "fora" / "b.png");
  fs::create_directory_symlink(raiz_ / "fora", saida / "atalho");
  EXPECT_EQ(engine::_imagens_em(saida.string()), 4);
#endif

  EXPECT_EQ(analisar({}, slots).ja_existem, 0);
  EXPECT_EQ(analisar({}, slots, (raiz_ / "nao_existe").string()).ja_existem, 0);
  EXPECT_EQ(analisar({}, slots, (saida / "lista_mockups.csv").string()).ja_existem, 0);
}

TEST_F(Preflight, ErroDoPlanoVaiProChamador) {
  Area sem_caminho = area_arte("");
  sem_caminho.caminho.reset();
  EXPECT_ANY_THROW(analisar({}, {sem_caminho}));
}

}  // namespace
