// Damaged image files by use: a scan bomb, files cut short and files with corrupt data, PNG and
// JPEG, opened as a photo, as an artwork and for a preview.
#include "engine/entrada/integridade.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "engine/entrada/imagem.h"
#include "engine/jpeg/jpeg_blocos.h"
#include "tests/engine/fixtures.h"

namespace {

using engine::Uso;
using T = plataforma::TipoFalha;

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
    std::optional<T> erro;    // none: opens
    bool cortada = false;     // opens with rows missing
    const char* inicio = "";  // how the decoder's own words begin
  } casos[] = {
      {"PNG inteiro", png, Uso::foto, {}, false},
      {"JPEG inteiro", jpg, Uso::foto, {}, false},
      {"JPEG progressivo", prog, Uso::foto, {}, false},
      // Under the limit the decoders see what the repeats are.
      {"200 varreduras, foto", bomba_pequena, Uso::foto, T::jpeg_corrompido, false,
       "Inconsistent progression sequence"},
      {"bomba de varreduras, foto", bomba, Uso::foto, T::jpeg_varreduras_demais},
      {"bomba de varreduras, arte", bomba, Uso::arte, T::jpeg_varreduras_demais},
      {"bomba de varreduras, previa", bomba, Uso::previa, T::jpeg_varreduras_demais},
      {"PNG cortado, foto", png_cortado, Uso::foto, T::arquivo_cortado},
      {"PNG cortado, arte", png_cortado, Uso::arte, {}, true},
      {"PNG cortado, previa", png_cortado, Uso::previa, {}, false},
      {"JPEG cortado, foto", jpg_cortado, Uso::foto, T::arquivo_cortado},
      {"JPEG cortado, arte", jpg_cortado, Uso::arte, {}, true},
      {"PNG estragado, arte", png_estragado, Uso::arte, T::png_bloco_nao_confere, false, "IDAT"},
      {"JPEG estragado, foto", jpg_estragado, Uso::foto, T::jpeg_corrompido, false, "Corrupt"},
      {"JPEG estragado, arte", jpg_estragado, Uso::arte, T::jpeg_corrompido, false, "Corrupt"},
  };
  const engine::Imagem original = engine::abrir_imagem(png).decodificar();
  for (const auto& c : casos) {
    for (auto acesso : {engine::Acesso::aleatorio, engine::Acesso::sequencial}) {
      SCOPED_TRACE(c.nome);
      try {
        const engine::ImagemAberta img = engine::abrir_imagem(c.arquivo, acesso, c.uso);
        EXPECT_FALSE(c.erro) << "abriu";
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
        ASSERT_TRUE(c.erro) << e.what();
        const plataforma::Falha& f = e.falha();
        EXPECT_EQ(f.tipo, *c.erro) << e.what();
        EXPECT_EQ(f.caminho, c.arquivo);
        EXPECT_TRUE(f.mensagem.starts_with(c.inicio)) << e.what();
        if (f.tipo == T::jpeg_varreduras_demais) {
          EXPECT_EQ(f.limite, 300);
        }
        // Cut short: the rows there out of the image's, about 45% missing.
        if (f.tipo == T::arquivo_cortado) {
          EXPECT_EQ(f.limite, 64);
          EXPECT_GT(f.numero, 16);
          EXPECT_LT(f.numero, 48);
        }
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
}

// How much of a file cut short is missing, said right: a JPEG without only its end marker has
// every pixel and is whole; one cut inside its data misses about the share of rows cut away.
TEST(Integridade, QuantoFaltaDeUmArquivoCortado) {
  teste::PastaTemp pasta;
  const std::string jpg = teste::salvar_jpeg(teste::detalhe(64, 64), pasta / "a.jpg");
  const std::string bytes = teste::ler_bytes(jpg);
  ASSERT_EQ(bytes.substr(bytes.size() - 2), "\xFF\xD9");
  teste::escrever_texto(pasta / "sem_fim.jpg", bytes.substr(0, bytes.size() - 2));
  const struct {
    const char* nome;
    std::string arquivo;
    int de, ate;  // the rows whole, -1 for all of them
  } casos[] = {
      {"JPEG sem o marcador de fim", pasta / "sem_fim.jpg", -1, -1},
      {"JPEG pela metade", teste::cortar(jpg, pasta / "metade.jpg", 0.5), 8, 48},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    const engine::ImagemAberta img =
        engine::abrir_imagem(c.arquivo, engine::Acesso::aleatorio, Uso::arte);
    if (c.de < 0) {
      EXPECT_FALSE(img.cortada());
      continue;
    }
    EXPECT_TRUE(img.cortada());
    EXPECT_GE(img.linhas_inteiras(), c.de);
    EXPECT_LE(img.linhas_inteiras(), c.ate);
  }
}

// The check that lets a skipping run take an existing output as made: both ends of a JPEG or a
// PNG, without decoding; anything short of that is made again.
TEST(Integridade, SaidaInteiraPelasPontas) {
  teste::PastaTemp pasta;
  const std::string jpg = teste::salvar_jpeg(teste::detalhe(32, 32), pasta / "a.jpg");
  const std::string png = teste::salvar(teste::detalhe(32, 32, 4), pasta / "a.png");
  teste::escrever_texto(pasta / "vazio.jpg", "");
  teste::escrever_texto(pasta / "texto.jpg", "nao e imagem nenhuma");
  std::filesystem::create_directories(pasta / "pasta.jpg");
  const struct {
    const char* nome;
    std::string arquivo;
    bool inteira;
  } casos[] = {
      {"JPEG inteiro", jpg, true},
      {"PNG inteiro", png, true},
      {"vazio", pasta / "vazio.jpg", false},
      {"JPEG cortado", teste::cortar(jpg, pasta / "c.jpg", 0.9), false},
      {"PNG cortado", teste::cortar(png, pasta / "c.png", 0.99), false},
      {"outra coisa", pasta / "texto.jpg", false},
      {"pasta", pasta / "pasta.jpg", false},
      {"nada", pasta / "sumiu.jpg", false},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    EXPECT_EQ(engine::saida_inteira(c.arquivo), c.inteira);
  }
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
