// Fuzz target: a file opened through the allow-listed loaders, decoded and placed into an area, as
// a batch does with an artwork or a mockup; and, for a JPEG, its coefficients read as the block
// path reads a photo's, and an output written from them.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/colocacao/encaixe.h"
#include "engine/entrada/imagem.h"
#include "engine/jpeg/jpeg_blocos.h"

namespace fs = std::filesystem;

namespace {

fs::path g_arquivo;

// Larger headers are valid but would only measure the decoder's speed and the machine's memory.
constexpr std::int64_t MAX_PIXELS_FUZZ = 4'000'000;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  g_arquivo = fs::temp_directory_path() / ("marvessa-fuzz-imagem-" + std::to_string(getpid()));
  engine::iniciar();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t n) {
  std::ofstream(g_arquivo, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(dados), static_cast<std::streamsize>(n));
  // Each access way with another use: the artwork's and the photo's checks of damage both run.
  for (auto acesso : {engine::Acesso::aleatorio, engine::Acesso::sequencial}) {
    try {
      const engine::ImagemAberta img = engine::abrir_imagem(
          g_arquivo.string(), acesso,
          acesso == engine::Acesso::aleatorio ? engine::Uso::arte : engine::Uso::foto);
      if (img.pixels() > MAX_PIXELS_FUZZ) continue;
      if (acesso == engine::Acesso::sequencial) {
        engine::materializar(engine::limitar_saida(img.rgba(), 10'000));
        continue;
      }
      engine::Area area;
      area.x0 = -0.2;
      area.y0 = 0.1;
      area.x1 = 0.7;
      area.y1 = 1.3;
      area.angulo = 17.0;
      const engine::Colocado posto = engine::colocar(img.rgba(), area, 64, 48);
      std::vector<std::uint8_t> linha(64 * 4, 128);
      for (int y = 0; y < 48; ++y) posto.compor_linha(linha.data(), y, 64);
    } catch (const std::exception&) {
      // ErroImagem and the placement's own refusals are the expected outcome of most inputs.
    }
  }
  // Quality 1: any photo the reader accepts qualifies.
  const auto blocos = engine::ler_blocos_jpeg(g_arquivo.string(), 1);
  if (blocos &&
      static_cast<std::int64_t>(blocos->largura()) * blocos->altura() <= MAX_PIXELS_FUZZ) {
    const engine::Imagem base(blocos->largura(), blocos->altura());
    const std::vector<engine::Retangulo> tocados = {{0, 0, 9, 9}};
    std::vector<std::uint8_t> linha(static_cast<std::size_t>(base.largura()) * 4, 200);
    const engine::FonteLinhas fonte = [&linha](int) { return linha.data(); };
    if (std::FILE* saida = std::tmpfile()) {
      try {
        engine::gravar_jpeg_blocos(saida, *blocos, base, tocados, fonte);
      } catch (const std::exception&) {
      }
      std::fclose(saida);
    }
  }
  return 0;
}
