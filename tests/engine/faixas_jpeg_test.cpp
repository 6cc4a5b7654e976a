// Outputs put together from kept rows of MCUs against the encoder's own file of the whole image.
#include "engine/jpeg/faixas_jpeg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "engine/imagem.h"
#include "tests/engine/fixtures.h"

namespace {

namespace fs = std::filesystem;

// The photo with output `n`'s ink over the rows of `tocadas` (a different colour for each output).
engine::Imagem composta(const engine::Imagem& base, const engine::FaixasDeLinhas& tocadas, int n) {
  engine::Imagem img = engine::materializar(base.como_vips());
  for (const auto& [y0, y1] : tocadas) {
    for (int y = std::max(0, y0); y < std::min(img.altura(), y1); ++y) {
      for (int x = n % 5; x < img.largura(); x += 3) {
        img.linha(y)[x * 4] = static_cast<std::uint8_t>(40 * n);
        img.linha(y)[x * 4 + 2] = static_cast<std::uint8_t>(255 - 30 * n);
      }
    }
  }
  return img;
}

std::string pelas_faixas(const engine::FaixasJpeg& faixas, const engine::Imagem& img,
                         const engine::FaixasDeLinhas& tocadas, const fs::path& destino) {
  engine::gravar_imagem(destino, [&](std::FILE* arquivo) {
    faixas.gravar(arquivo, tocadas, [&img](int y) { return img.linha(y); });
  });
  return teste::ler_bytes(destino);
}

std::string inteira(const engine::Imagem& img, int qualidade) {
  std::vector<std::uint8_t> bytes;
  const std::size_t n = engine::codificar_jpeg_em_faixas(
      bytes, img.largura(), img.altura(), [&img](int y) { return img.linha(y); }, qualidade);
  return {reinterpret_cast<const char*>(bytes.data()), n};
}

// Rows touched by successive outputs of one photo: nothing, a band inside, both ends, a single row,
// almost everything, then nothing again (every row kept by then).
const std::vector<engine::FaixasDeLinhas> SEQUENCIA = {
    {}, {{10, 20}}, {{0, 3}, {45, 53}}, {{30, 31}}, {{-5, 4}, {5, 60}}, {}};

TEST(FaixasJpeg, CadaSaidaEOArquivoDoCodificadorByteAByte) {
  teste::PastaTemp pasta;
  const engine::Imagem base = engine::materializar(teste::detalhe(37, 53, 4));
  for (int q : {92, 75}) {  // rows of MCUs of 8 and of 16 pixels; the last one cut short
    SCOPED_TRACE(q);
    const engine::FaixasJpeg faixas(37, 53, q);
    for (std::size_t n = 0; n < SEQUENCIA.size(); ++n) {
      SCOPED_TRACE(n);
      const engine::Imagem img = composta(base, SEQUENCIA[n], static_cast<int>(n));
      EXPECT_EQ(pelas_faixas(faixas, img, SEQUENCIA[n], pasta.caminho() / "s.jpg"),
                inteira(img, q));
    }
  }
}

// The restart markers change the file, never the pixels it decodes to.
TEST(FaixasJpeg, MesmosPixelsQueOArquivoSemMarcadores) {
  teste::PastaTemp pasta;
  const engine::Imagem img = engine::materializar(teste::detalhe(40, 33, 4));
  const fs::path a = pasta.caminho() / "faixas.jpg", b = pasta.caminho() / "inteira.jpg";
  const engine::FaixasJpeg faixas(40, 33, 92);
  pelas_faixas(faixas, img, {{0, 33}}, a);
  engine::gravar_imagem(
      b, engine::FormatoSaida::jpeg, 40, 33, [&img](int y) { return img.linha(y); }, 92);
  const auto x = engine::abrir_imagem(a.string()).decodificar();
  const auto y = engine::abrir_imagem(b.string()).decodificar();
  for (int py = 0; py < 33; ++py) {
    ASSERT_EQ(std::memcmp(x.linha(py), y.linha(py), 40 * 4), 0) << "linha " << py;
  }
}

// Jobs of one photo at once, each keeping rows the other then copies.
TEST(FaixasJpeg, TrabalhosAoMesmoTempo) {
  teste::PastaTemp pasta;
  const engine::Imagem base = engine::materializar(teste::detalhe(64, 200, 4));
  const engine::FaixasJpeg faixas(64, 200, 92);
  std::vector<std::string> erros(2);
  std::vector<std::thread> fios;
  for (int t = 0; t < 2; ++t) {
    fios.emplace_back([&, t] {
      for (int n = 0; n < 6; ++n) {
        const engine::FaixasDeLinhas tocadas = {
            {(n * 37 + t * 50) % 180, (n * 37 + t * 50) % 180 + 20}};
        const engine::Imagem img = composta(base, tocadas, n + t);
        const fs::path destino = pasta.caminho() / ("t" + std::to_string(t) + ".jpg");
        if (pelas_faixas(faixas, img, tocadas, destino) != inteira(img, 92)) {
          erros[t] += " saida " + std::to_string(n);
        }
      }
    });
  }
  for (auto& f : fios) f.join();
  EXPECT_EQ(erros[0], "");
  EXPECT_EQ(erros[1], "");
}

}  // namespace
