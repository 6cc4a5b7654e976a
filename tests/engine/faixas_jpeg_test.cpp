// Outputs put together from kept pieces against the encoder's own file of the whole image.
#include "engine/jpeg/faixas_jpeg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/entrada/imagem.h"
#include "tests/engine/fixtures.h"

namespace {

namespace fs = std::filesystem;

using Tocados = std::vector<engine::Retangulo>;

// The photo with output `n`'s ink over `tocados` (a different colour for each output).
engine::Imagem composta(const engine::Imagem& base, const Tocados& tocados, int n) {
  engine::Imagem img = engine::materializar(base.como_vips());
  for (const auto& t : tocados) {
    for (int y = std::max(0, t.y0); y < std::min(img.altura(), t.y1); ++y) {
      for (int x = std::max(0, t.x0) + n % 3; x < std::min(img.largura(), t.x1); x += 2) {
        img.linha(y)[x * 4] = static_cast<std::uint8_t>(40 * n);
        img.linha(y)[x * 4 + 2] = static_cast<std::uint8_t>(255 - 30 * n);
      }
    }
  }
  return img;
}

std::string pelas_faixas(const engine::FaixasJpeg& faixas, const engine::Imagem& img,
                         const Tocados& tocados, const fs::path& destino) {
  engine::gravar_imagem(destino, [&](std::FILE* arquivo) {
    faixas.gravar(arquivo, tocados, [&img](int y) { return img.linha(y); });
  });
  return teste::ler_bytes(destino);
}

std::string inteira(const engine::Imagem& img, int qualidade) {
  std::vector<std::uint8_t> bytes;
  const std::size_t n = engine::codificar_jpeg_com_reinicios(
      bytes, 0, img.largura(), img.altura(), [&img](int y) { return img.linha(y); }, qualidade,
      engine::mcus_por_reinicio(img.largura(), qualidade));
  return {reinterpret_cast<const char*>(bytes.data()), n};
}

// Rectangles touched by successive outputs of one photo: nothing, a box inside, both corners, a
// single pixel, beyond every edge, then nothing again (every piece kept by then).
const std::vector<Tocados> SEQUENCIA = {{},
                                        {{30, 10, 90, 20}},
                                        {{0, 0, 3, 3}, {150, 45, 203, 53}},
                                        {{60, 30, 61, 31}},
                                        {{-5, -5, 4, 4}, {5, 5, 300, 60}},
                                        {}};

TEST(FaixasJpeg, CadaSaidaEOArquivoDoCodificadorByteAByte) {
  teste::PastaTemp pasta;
  // Widths whose rows of MCUs split into pieces of 1 and 5 MCUs at 4:4:4 (MCUs of 8 pixels) and of
  // 2 and 13 at 4:2:0 (16), the last MCU cut short; a height that cuts the last row short.
  for (const auto& [w, q] : {std::pair{37, 92}, {197, 92}, {250, 75}, {203, 75}}) {
    SCOPED_TRACE(std::to_string(w) + " " + std::to_string(q));
    const engine::Imagem base = engine::materializar(teste::detalhe(w, 53, 4));
    const engine::FaixasJpeg faixas(w, 53, q);
    for (std::size_t n = 0; n < SEQUENCIA.size(); ++n) {
      SCOPED_TRACE(n);
      const engine::Imagem img = composta(base, SEQUENCIA[n], static_cast<int>(n));
      EXPECT_EQ(pelas_faixas(faixas, img, SEQUENCIA[n], pasta.caminho() / "s.jpg"),
                inteira(img, q));
    }
  }
}

// A row that cannot be read fails that output only: the next one is whole.
TEST(FaixasJpeg, LinhaQueFalhaSoPerdeAQuelaSaida) {
  teste::PastaTemp pasta;
  const engine::Imagem base = engine::materializar(teste::detalhe(64, 40, 4));
  const engine::FaixasJpeg faixas(64, 40, 92);
  const engine::FonteLinhas quebra = [&base](int y) -> const std::uint8_t* {
    if (y == 20) throw std::runtime_error("disco cheio");
    return base.linha(y);
  };
  std::FILE* nulo = std::tmpfile();
  ASSERT_NE(nulo, nullptr);
  EXPECT_THROW(faixas.gravar(nulo, {{0, 0, 64, 40}}, quebra), std::runtime_error);
  std::fclose(nulo);
  const Tocados tocados = {{8, 8, 24, 24}};
  const engine::Imagem img = composta(base, tocados, 1);
  EXPECT_EQ(pelas_faixas(faixas, img, tocados, pasta.caminho() / "s.jpg"), inteira(img, 92));
}

// The restart markers change the file, never the pixels it decodes to.
TEST(FaixasJpeg, MesmosPixelsQueOArquivoSemMarcadores) {
  teste::PastaTemp pasta;
  const engine::Imagem img = engine::materializar(teste::detalhe(40, 33, 4));
  const fs::path a = pasta.caminho() / "faixas.jpg", b = pasta.caminho() / "inteira.jpg";
  const engine::FaixasJpeg faixas(40, 33, 92);
  pelas_faixas(faixas, img, {{0, 0, 40, 33}}, a);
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
        const int y = (n * 37 + t * 50) % 180;
        const Tocados tocados = {{n * 9 % 40, y, n * 9 % 40 + 20, y + 20}};
        const engine::Imagem img = composta(base, tocados, n + t);
        const fs::path destino = pasta.caminho() / ("t" + std::to_string(t) + ".jpg");
        if (pelas_faixas(faixas, img, tocados, destino) != inteira(img, 92)) {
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
