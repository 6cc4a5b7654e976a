// The per-user data folder and the library path fixed at start.
#include <filesystem>

#include "plataforma/pastas.h"
#include "plataforma/plataforma.h"
#include "store/arquivo_seguro.h"
#include "store/config.h"
#include "store/models.h"

namespace models {

namespace fs = std::filesystem;

std::string pasta_config() {
  const auto appdata = plataforma::variavel_ambiente("APPDATA");
  const fs::path base = (appdata && !appdata->empty()) ? plataforma::caminho_fs(*appdata)
                                                       : plataforma::pasta_home();
  const fs::path pasta = base / plataforma::caminho_fs(config::PASTA_DADOS);
  fs::create_directories(pasta);
  // create_directories is content with an existing file of that name on some library versions.
  if (!fs::is_directory(pasta)) {
    throw fs::filesystem_error("a pasta de dados nao e uma pasta", pasta,
                               std::make_error_code(std::errc::not_a_directory));
  }
  return plataforma::texto_utf8(pasta);
}

namespace {

// The library's path, after clearing what a killed run left in the data folder.
std::string abrir_pasta_de_dados() {
  const fs::path pasta = plataforma::caminho_fs(pasta_config());
  for (const char* nome : {"modelos.json", "prefs.json"}) detalhe::remover_temporarios_de(pasta / nome);
  return plataforma::texto_utf8(pasta / "modelos.json");
}

}  // namespace

const std::string& ARQ_MODELOS() {
  // A failed first call leaves it unset, so the next call tries again.
  static const std::string arquivo = abrir_pasta_de_dados();
  return arquivo;
}

}  // namespace models
