// Damaged image files by use: a scan bomb, files cut short and files with corrupt data, PNG and
// JPEG, opened as a photo, as an artwork and for a preview.
#include "engine/integridade.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "engine/imagem.h"
#include "engine/jpeg_blocos.h"
#include "tests/engine/fixtures.h"

namespace {

using engine::Uso;

TEST(Integridade, CadaDefeitoPorUso) {
  teste::PastaTemp pasta;
  const std::string png = teste::salvar(teste::detalhe(64, 64, 4), pasta / "inteiro.png");
  const std::string jpg = teste::salvar_jpeg(teste::detalhe(64, 64), pasta / "inteiro.jpg");
  const std::string prog =
      teste::salvar_jpeg(teste::detalhe(64, 64), pasta / "prog.jpg", {.progressivo = true});
  const std::string png_cortado = teste::cortar(png, pasta / "png_cortado.png", 0.55);
  const std::string jpg_cortado = teste::cortar(jpg, pasta / "jpg_cortado.jpg", 0.55);
  const std::string jpg_estragado = teste::jpeg_estragado(jpg, pasta / "jpg_estragado.jpg");
  const std::string bomba = teste::bomba_de_varreduras(pasta / "bomba.jpg", 64, 64, 400);
  const std::string bomba_pequena = teste::bomba_de_varreduras(pasta / "ok.jpg", 64, 64, 200);
  std::string bytes = teste::ler_bytes(png);
  bytes[bytes.find("IDAT") + 40] ^= 0x5A;
  teste::escrever_texto(pasta / "png_estragado.png", bytes);
  const std::string png_estragado = pasta / "png_estragado.png";

  const struct {
    const char* nome;
    std::string arquivo;
    Uso uso;
    const char* erro;      // nullptr: opens
    bool cortada = false;  // opens with rows missing
  } casos[] = {
      {"PNG inteiro", png, Uso::foto, nullptr, false},
      {"JPEG inteiro", jpg, Uso::foto, nullptr, false},
      {"JPEG progressivo", prog, Uso::foto, nullptr, false},
      // Under the limit the decoders see what the repeats are.
      {"200 varreduras, foto", bomba_pequena, Uso::foto,
       "JPEG com dados corrompidos (Inconsistent progression sequence"},
      {"bomba de varreduras, foto", bomba, Uso::foto, "JPEG com varreduras demais (mais de 300)"},
      {"bomba de varreduras, arte", bomba, Uso::arte, "JPEG com varreduras demais (mais de 300)"},
      {"bomba de varreduras, previa", bomba, Uso::previa,
       "JPEG com varreduras demais (mais de 300)"},
      {"PNG cortado, foto", png_cortado, Uso::foto, "arquivo cortado: faltam "},
      {"PNG cortado, arte", png_cortado, Uso::arte, nullptr, true},
      {"PNG cortado, previa", png_cortado, Uso::previa, nullptr, false},
      {"JPEG cortado, foto", jpg_cortado, Uso::foto, "arquivo cortado: faltam "},
      {"JPEG cortado, arte", jpg_cortado, Uso::arte, nullptr, true},
      {"PNG estragado, arte", png_estragado, Uso::arte, "PNG com dados corrompidos"},
      {"JPEG estragado, foto", jpg_estragado, Uso::foto, "JPEG com dados corrompidos (Corrupt"},
      {"JPEG estragado, arte", jpg_estragado, Uso::arte, "JPEG com dados corrompidos (Corrupt"},
  };
  const engine::Imagem original = engine::abrir_imagem(png).decodificar();
  for (const auto& c : casos) {
    for (auto acesso : {engine::Acesso::aleatorio, engine::Acesso::sequencial}) {
      SCOPED_TRACE(c.nome);
      try {
        const engine::ImagemAberta img = engine::abrir_imagem(c.arquivo, acesso, c.uso);
        EXPECT_EQ(c.erro, nullptr) << "abriu";
        EXPECT_EQ(img.cortada(), c.cortada);
        const engine::Imagem px = img.decodificar();
        if (!c.cortada) continue;
        // Whole rows as they were, about 45% of them missing and transparent.
        const int n = img.linhas_inteiras();
        EXPECT_GT(n, 16);
        EXPECT_LT(n, 48);
        EXPECT_EQ(teste::pixel(px, 5, n), (teste::Cor{0, 0, 0, 0}));
        EXPECT_EQ(teste::pixel(px, 63, 63), (teste::Cor{0, 0, 0, 0}));
        if (c.arquivo == png_cortado) {
          EXPECT_EQ(std::memcmp(px.linha(n - 1), original.linha(n - 1), 64 * 4), 0);
        } else {
          EXPECT_EQ(teste::pixel(px, 5, n - 1)[3], 255);
        }
      } catch (const engine::ErroImagem& e) {
        ASSERT_NE(c.erro, nullptr) << e.what();
        EXPECT_NE(std::string(e.what()).find(c.erro), std::string::npos) << e.what();
      }
    }
  }
}

TEST(Integridade, VarredurasContadasSemDecodificar) {
  teste::PastaTemp pasta;
  auto contar = [](const std::string& arquivo) {
    const std::string b = teste::ler_bytes(arquivo);
    return engine::contar_varreduras_jpeg(reinterpret_cast<const std::uint8_t*>(b.data()),
                                          b.size());
  };
  EXPECT_EQ(contar(teste::salvar_jpeg(teste::detalhe(40, 30), pasta / "a.jpg")), 1);
  EXPECT_EQ(contar(teste::bomba_de_varreduras(pasta / "b.jpg", 16, 16, 120)), 120);
  // Past the limit it stops counting.
  EXPECT_EQ(contar(teste::bomba_de_varreduras(pasta / "c.jpg", 16, 16, 5000)), 301);
  EXPECT_EQ(engine::linhas_faltando(55, 100), "faltam 45% das linhas");
  EXPECT_EQ(engine::linhas_faltando(99, 100), "faltam 1% das linhas");
  EXPECT_EQ(engine::linhas_faltando(999, 1000), "faltam 1% das linhas");
  EXPECT_EQ(engine::linhas_faltando(0, 7), "faltam 100% das linhas");
}

// The block path's reader gives up on a scan bomb at once and on a cancel at its next MCU row.
TEST(Integridade, LeitorDeBlocosTemLimiteECancela) {
  teste::PastaTemp pasta;
  const std::string bomba = teste::bomba_de_varreduras(pasta / "bomba.jpg", 64, 64, 5000);
  EXPECT_EQ(engine::ler_blocos_jpeg(bomba, 80), nullptr);
  const std::string foto =
      teste::salvar_jpeg(teste::detalhe(64, 64), pasta / "foto.jpg", {.progressivo = true});
  EXPECT_NE(engine::ler_blocos_jpeg(foto, 80), nullptr);
  int perguntas = 0;
  const std::function<bool()> cancelar = [&perguntas] { return ++perguntas > 3; };
  EXPECT_EQ(engine::ler_blocos_jpeg(foto, 80, cancelar), nullptr);
  EXPECT_EQ(perguntas, 4);
}

}  // namespace
