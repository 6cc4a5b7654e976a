// The per-user data folder and the library path fixed at start.
#include <filesystem>

#include "plataforma/pastas.h"
#include "plataforma/plataforma.h"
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

const std::string& ARQ_MODELOS() {
  // A failed first call leaves it unset, so the next call tries again.
  static const std::string arquivo =
      plataforma::texto_utf8(plataforma::caminho_fs(pasta_config()) / "modelos.json");
  return arquivo;
}

}  // namespace models
