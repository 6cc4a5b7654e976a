// Encoders and whole-file saving.
#include "engine/jpeg/gravacao.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <stdexcept>
#include <string>

#ifndef _WIN32
#include <unistd.h>
#endif
#include <vector>

#include "tests/engine/fixtures.h"

namespace {

namespace fs = std::filesystem;

// Transparent red: a writer that blends would show black or white, one that drops alpha shows red.
engine::Imagem vermelho_transparente() {
  return engine::materializar(teste::cor_lisa(16, 16, {220, 0, 0, 0}));
}

engine::FonteLinhas linhas_de(const engine::Imagem& img) {
  return [&img](int y) { return img.linha(y); };
}

TEST(Gravacao, JpegDescartaAlfaSemMisturar) {
  teste::PastaTemp pasta;
  const auto img = vermelho_transparente();
  for (int q : {92, 75}) {  // 4:4:4 and 4:2:0
    const fs::path destino = pasta.caminho() / ("v" + std::to_string(q) + ".jpg");
    engine::gravar_imagem(destino, engine::FormatoSaida::jpeg, 16, 16, linhas_de(img), q);
    const auto lida = engine::abrir_imagem(destino.string()).decodificar();
    const auto p = teste::pixel(lida, 8, 8);
    EXPECT_NEAR(p[0], 220, 4);
    EXPECT_LE(p[1], 4);
    EXPECT_EQ(p[3], 255);
  }
}

TEST(Gravacao, PngGuardaAlfa) {
  teste::PastaTemp pasta;
  const auto img = engine::materializar(teste::cor_lisa(5, 3, {10, 20, 30, 40}));
  const fs::path destino = pasta.caminho() / "a.png";
  engine::gravar_imagem(destino, engine::FormatoSaida::png, 5, 3, linhas_de(img), 92);
  const auto lida = engine::abrir_imagem(destino.string()).decodificar();
  EXPECT_EQ(teste::pixel(lida, 4, 2), (teste::Cor{10, 20, 30, 40}));
}

TEST(Gravacao, FalhaNoMeioDeixaOArquivoAntigoInteiro) {
  teste::PastaTemp pasta;
  const fs::path destino = pasta.caminho() / "saida.jpg";
  teste::escrever_texto(destino.string(), "antigo");
  const auto img = vermelho_transparente();
  for (auto formato : {engine::FormatoSaida::jpeg, engine::FormatoSaida::png}) {
    const engine::FonteLinhas quebra = [&](int y) -> const std::uint8_t* {
      if (y == 9) throw std::runtime_error("disco cheio");
      return img.linha(y);
    };
    EXPECT_THROW(engine::gravar_imagem(destino, formato, 16, 16, quebra, 92), std::runtime_error);
    std::ifstream f(destino, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(f), {}), "antigo");
  }
  // Nothing else is left in the folder: the temporary files are gone.
  EXPECT_EQ(std::distance(fs::directory_iterator(pasta.caminho()), fs::directory_iterator()), 1);
}

TEST(Gravacao, ErroDoCodificadorViraExcecaoSemSobras) {
  // Errors raised inside libjpeg and libpng jump back out of the C library (or are foreseen); what
  // reaches us is an exception with the reason, and neither a target nor a temporary file stays
  // behind.
  teste::PastaTemp pasta;
  const std::vector<std::uint8_t> linha(70000 * 4, 0);
  const engine::FonteLinhas fonte = [&](int) { return linha.data(); };
  const struct {
    engine::FormatoSaida formato;
    int largura;
    plataforma::TipoFalha tipo;
  } casos[] = {
      {engine::FormatoSaida::jpeg, 70000, plataforma::TipoFalha::gravar_jpeg},  // past 65500
      {engine::FormatoSaida::png, 0, plataforma::TipoFalha::gravar_png},  // a zero width in IHDR
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(static_cast<int>(c.tipo));
    const fs::path destino = pasta.caminho() / "saida.img";
    try {
      engine::gravar_imagem(destino, c.formato, c.largura, 1, fonte, 92);
      ADD_FAILURE() << "gravou";
    } catch (const plataforma::ErroFalha& e) {
      EXPECT_EQ(e.falha().tipo, c.tipo) << e.what();
      if (c.formato == engine::FormatoSaida::jpeg) {
        // The format's limit, as numbers for our own words.
        EXPECT_EQ(e.falha().numero, 70000);
        EXPECT_EQ(e.falha().limite, 65500);
      } else {
        // The encoder's own words say what went wrong.
        EXPECT_FALSE(e.falha().mensagem.empty()) << e.what();
      }
    }
    EXPECT_TRUE(fs::is_empty(pasta.caminho()));
  }
}

TEST(Gravacao, PastaInexistenteFalhaComMensagem) {
  teste::PastaTemp pasta;
  const auto img = vermelho_transparente();
  try {
    engine::gravar_imagem(pasta.caminho() / "nao/existe.jpg", engine::FormatoSaida::jpeg, 16, 16,
                          linhas_de(img), 92);
    ADD_FAILURE();
  } catch (const plataforma::ErroFalha& e) {
    EXPECT_EQ(e.falha().tipo, plataforma::TipoFalha::destino_nao_criado) << e.what();
    EXPECT_TRUE(e.falha().caminho.ends_with("existe.jpg")) << e.what();
    EXPECT_EQ(e.falha().sistema.motivo, plataforma::MotivoSistema::nao_encontrado) << e.what();
  }
}

#ifndef _WIN32
// A full disk under either encoder is said as the system's reason, not the library's English
// ("Write Error", "Output file write error"). /dev/full fails every write with ENOSPC.
TEST(Gravacao, DiscoCheioEmCadaCodificador) {
  const std::vector<std::uint8_t> linha(256 * 4, 90);
  const engine::FonteLinhas fonte = [&](int) { return linha.data(); };
  for (const auto tipo : {plataforma::TipoFalha::gravar_jpeg, plataforma::TipoFalha::gravar_png}) {
    SCOPED_TRACE(static_cast<int>(tipo));
    std::FILE* cheio = std::fopen("/dev/full", "wb");
    ASSERT_NE(cheio, nullptr);
    std::setvbuf(cheio, nullptr, _IONBF, 0);
    try {
      if (tipo == plataforma::TipoFalha::gravar_jpeg) {
        engine::gravar_jpeg(cheio, 256, 256, fonte, 90);
      } else {
        engine::gravar_png(cheio, 256, 256, fonte);
      }
      ADD_FAILURE() << "gravou";
    } catch (const plataforma::ErroFalha& e) {
      EXPECT_EQ(e.falha().tipo, tipo) << e.what();
      EXPECT_EQ(e.falha().sistema.motivo, plataforma::MotivoSistema::disco_cheio) << e.what();
    }
    std::fclose(cheio);
  }
}

// A link planted in a shared output folder under any name a temporary might take is never written
// through: the temporary is created exclusively and never follows a link.
TEST(Gravacao, TemporarioNuncaSegueUmLink) {
  teste::PastaTemp pasta;
  const fs::path alvo = pasta.caminho() / "alvo.txt";
  teste::escrever_texto(alvo.string(), "intacto");
  // The old scheme's names, for this process: a trap laid for the next few images.
  for (int n = 0; n < 64; ++n) {
    fs::create_symlink(alvo, pasta.caminho() / (".marvessa-" + std::to_string(getpid()) + "-" +
                                                std::to_string(n) + ".tmp"));
  }
  const auto img = vermelho_transparente();
  for (int i = 0; i < 4; ++i) {
    engine::gravar_imagem(pasta.caminho() / "saida.jpg", engine::FormatoSaida::jpeg, 16, 16,
                          linhas_de(img), 92);
  }
  std::ifstream f(alvo);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(f), {}), "intacto");
  int links = 0, outros = 0;
  for (const auto& e : fs::directory_iterator(pasta.caminho())) {
    (e.is_symlink() ? links : outros) += 1;
  }
  EXPECT_EQ(links, 64);
  EXPECT_EQ(outros, 2);  // alvo.txt and saida.jpg: no temporary left behind
}
#endif

}  // namespace
