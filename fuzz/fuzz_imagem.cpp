// Fuzz target: a file opened through the allow-listed loaders, decoded and placed into an area, as
// a batch does with an artwork or a mockup.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/encaixe.h"
#include "engine/imagem.h"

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
  for (auto acesso : {engine::Acesso::aleatorio, engine::Acesso::sequencial}) {
    try {
      const engine::ImagemAberta img = engine::abrir_imagem(g_arquivo.string(), acesso);
      if (img.pixels() > MAX_PIXELS_FUZZ) continue;
      if (acesso == engine::Acesso::sequencial) {
        engine::materializar(engine::limitar_saida(img.rgba(), 10'000));
        continue;
      }
      const engine::Area area = {
          {"x0", -0.2}, {"y0", 0.1}, {"x1", 0.7}, {"y1", 1.3}, {"angulo", 17.0}};
      const engine::Colocado posto = engine::colocar(img.rgba(), area, 64, 48);
      std::vector<std::uint8_t> linha(64 * 4, 128);
      for (int y = 0; y < 48; ++y) posto.compor_linha(linha.data(), y, 64);
    } catch (const std::exception&) {
      // ErroImagem and the placement's own refusals are the expected outcome of most inputs.
    }
  }
  return 0;
}
