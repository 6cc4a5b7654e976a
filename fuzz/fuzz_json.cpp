// Fuzz target: the three JSON files the program reads (model library, snapshot file, preferences),
// each as it is read in the program, and the library written back and read again unchanged.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "store/json_leitura.h"
#include "store/models.h"
#include "store/snapshot.h"

namespace fs = std::filesystem;

namespace {

fs::path g_pasta;

void escrever(const fs::path& p, std::string_view texto) {
  std::ofstream(p, std::ios::binary | std::ios::trunc)
      .write(texto.data(), static_cast<std::streamsize>(texto.size()));
}

// A folder of mockups is listed without touching the disk: the content is what is being tried.
std::vector<std::string> listar_nada(const std::string&) {
  return {};
}

void aplicar(const nlohmann::ordered_json& snapshot) {
  try {
    models::ler_snapshot(snapshot, listar_nada);
  } catch (const models::SnapshotInvalido&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  g_pasta = fs::temp_directory_path() / ("marvessa-fuzz-json-" + std::to_string(getpid()));
  fs::create_directories(g_pasta / "Marvessa");
  setenv("HOME", g_pasta.c_str(), 1);
  setenv("APPDATA", g_pasta.c_str(), 1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t n) {
  const std::string_view texto(reinterpret_cast<const char*>(dados), n);

  // The library, read from its file as the batch command reads it (nothing renamed).
  const fs::path biblioteca = g_pasta / "modelos.json";
  escrever(biblioteca, texto);
  const models::Biblioteca b =
      models::carregar_biblioteca(biblioteca.string(), models::AoLerIlegivel::deixar);
  for (const auto& [nome, snapshot] : b.modelos.items()) aplicar(snapshot);
  // What was read is written back byte for byte the program's way and must read back the same.
  const std::string texto_gravado = models::texto_biblioteca(b.modelos, b.ultimo);
  escrever(biblioteca, texto_gravado);
  const models::Biblioteca relida =
      models::carregar_biblioteca(biblioteca.string(), models::AoLerIlegivel::deixar);
  if (!relida.aviso.empty() || relida.modelos != b.modelos || relida.ultimo != b.ultimo)
    std::abort();

  // The snapshot file of --arquivo.
  try {
    aplicar(models::ler_json(texto, models::Topo::objeto));
  } catch (const models::ErroJson&) {
  }

  // The preferences file.
  escrever(g_pasta / "Marvessa" / "prefs.json", texto);
  models::carregar_tema();
  models::carregar_janela((g_pasta / "Marvessa" / "prefs.json").string());
  return 0;
}
