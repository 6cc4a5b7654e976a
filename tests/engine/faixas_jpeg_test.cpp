// Outputs put together from kept pieces against the encoder's own file of the whole image.
#include "engine/jpeg/faixas_jpeg.h"

#include <gtest/gtest.h>
#include <jpeglib.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/entrada/erro_jpeg.h"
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
  // Widths whose rows of MCUs are one piece of 5 MCUs and two of 13 at 4:4:4 (MCUs of 8 pixels),
  // three pieces of 11 and one of 13 at 4:2:0 (16), the last MCU cut short; a height that cuts the
  // last row short.
  for (const auto& [w, q] : {std::pair{37, 92}, {205, 92}, {523, 75}, {203, 75}}) {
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
  // Rows enough for several bands of the photo's first coding, which the two jobs share.
  const engine::Imagem base = engine::materializar(teste::detalhe(208, 900, 4));
  const engine::FaixasJpeg faixas(208, 900, 92);
  std::vector<std::string> erros(2);
  std::vector<std::thread> fios;
  for (int t = 0; t < 2; ++t) {
    fios.emplace_back([&, t] {
      for (int n = 0; n < 6; ++n) {
        const int y = (n * 137 + t * 350) % 880;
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

// A file's pixels as libjpeg-turbo decodes them (RGB), and the warnings it gave on the way
// (corrupt data, a restart marker out of place); an error leaves the pixels empty.
struct Decodificada {
  std::vector<std::uint8_t> pixels;
  int avisos = 0;
};

bool decodificar_jpeg(jpeg_decompress_struct* d, engine::ErroJpeg* erro, const std::string& bytes,
                      std::vector<std::uint8_t>* pixels) {
  if (setjmp(erro->volta)) return false;
  jpeg_create_decompress(d);
  jpeg_mem_src(d, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  jpeg_read_header(d, TRUE);
  d->out_color_space = JCS_RGB;
  jpeg_start_decompress(d);
  const std::size_t passo = std::size_t{d->output_width} * 3;
  pixels->resize(passo * d->output_height);
  while (d->output_scanline < d->output_height) {
    JSAMPROW linha = pixels->data() + passo * d->output_scanline;
    jpeg_read_scanlines(d, &linha, 1);
  }
  jpeg_finish_decompress(d);
  return true;
}

Decodificada decodificada(const std::string& bytes) {
  jpeg_decompress_struct d{};
  engine::ErroJpeg erro{};
  d.err = engine::preparar_erro_jpeg(erro);
  Decodificada r;
  if (!decodificar_jpeg(&d, &erro, bytes, &r.pixels)) r.pixels.clear();
  jpeg_destroy_decompress(&d);
  r.avisos = erro.avisos;
  return r;
}

// The encoder's file of the whole image, without restart markers.
std::string sem_marcadores(const engine::Imagem& img, int qualidade) {
  std::vector<std::uint8_t> bytes;
  const std::size_t n = engine::codificar_jpeg_com_reinicios(
      bytes, 0, img.largura(), img.altura(), [&img](int y) { return img.linha(y); }, qualidade, 0);
  return {reinterpret_cast<const char*>(bytes.data()), n};
}

TEST(FaixasJpeg, PedacosDe8a24MCUsQueTerminamComALinha) {
  struct Caso {
    int largura, qualidade, mcus;
  };
  const Caso casos[] = {
      {4000, 90, 20},   // 500 MCUs of 8 pixels: 10 and 20 divide it, 20 nearer 16
      {5472, 92, 18},   // 684: 9, 12, 18 and 19 do
      {203, 92, 13},    // 26, the last MCU cut short
      {517, 75, 11},    // 33 MCUs of 16 pixels (4:2:0)
      {1001, 92, 18},   // 126: 14 and 18 as near, the larger
      {37, 92, 5},      // a row of at most 24 MCUs is one piece
      {333, 75, 21},    // 21
      {464, 92, 29},    // 58 = 2 x 29: no divisor from 8 to 24, the next larger one
      {248, 92, 31},    // 31, a prime: the whole row
      {65535, 92, 16},  // the widest JPEG: 8192 MCUs, far within the 16 bits of the interval
      {65535, 75, 16},  // 4096
  };

  for (const Caso& c : casos) {
    EXPECT_EQ(engine::mcus_por_reinicio(c.largura, c.qualidade), c.mcus)
        << c.largura << " " << c.qualidade;
  }
}

// Each output decodes, without a warning from libjpeg-turbo, to the pixels of the encoder's file of
// the same image without markers, at 4:4:4 and 4:2:0, on odd sizes, with areas across every edge
// and in bands as the batch gives them.
TEST(FaixasJpeg, SaidasDecodificamAosPixelsDaImagemInteira) {
  struct Caso {
    int largura, altura, qualidade;
  };
  const Caso casos[] = {{203, 61, 92}, {1001, 77, 92}, {464, 45, 92}, {517, 83, 75}, {333, 47, 75}};
  for (const Caso& c : casos) {
    const int w = c.largura, h = c.altura;
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h) + " q" + std::to_string(c.qualidade));
    const std::vector<Tocados> saidas = {
        {{-4, -4, w + 4, 3}, {-2, h - 5, w + 9, h + 9}},  // the top and bottom rows, edge to edge
        {{-3, 10, 4, 40}, {w - 2, 0, w + 1, h}},          // the left and right columns
        {{w / 3, 0, w / 3 + 20, 8}, {w / 3 + 3, 8, w / 3 + 40, 16}, {w / 3 + 9, 16, w / 2, 24}},
        {{w - 70, h - 30, w, h}},  // a corner
        {},
    };
    const engine::Imagem base = engine::materializar(teste::detalhe(w, h, 4));
    const engine::FaixasJpeg faixas(w, h, c.qualidade);
    teste::PastaTemp pasta;
    for (std::size_t n = 0; n < saidas.size(); ++n) {
      SCOPED_TRACE(n);
      const engine::Imagem img = composta(base, saidas[n], static_cast<int>(n) + 1);
      const Decodificada x =
          decodificada(pelas_faixas(faixas, img, saidas[n], pasta.caminho() / "s.jpg"));
      const Decodificada y = decodificada(sem_marcadores(img, c.qualidade));
      EXPECT_EQ(x.avisos, 0);
      ASSERT_EQ(x.pixels.size(), std::size_t{3} * w * h);
      EXPECT_TRUE(x.pixels == y.pixels);
    }
  }
}

}  // namespace
