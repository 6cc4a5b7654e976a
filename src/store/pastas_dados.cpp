// The per-user data folder and the library path in it.
#include <filesystem>

#include "plataforma/falha.h"
#include "plataforma/pastas.h"
#include "plataforma/plataforma.h"
#include "store/arquivo_seguro.h"
#include "store/config.h"
#include "store/models.h"

namespace models {

namespace fs = std::filesystem;

// Uses APPDATA when it is set and non-empty, otherwise the home folder, then appends
// config::PASTA_DADOS. It creates the folder and any missing parents on each call, and returns it
// as UTF-8 text. It throws ErroFalha when a non-folder stands at that path.
std::string pasta_config() {
  const auto appdata = plataforma::variavel_ambiente("APPDATA");
  const fs::path base =
      (appdata && !appdata->empty()) ? plataforma::caminho_fs(*appdata) : plataforma::pasta_home();
  const fs::path pasta = base / plataforma::caminho_fs(config::PASTA_DADOS);
  fs::create_directories(pasta);
  // create_directories is content with an existing file of that name on some library versions.
  if (!fs::is_directory(pasta)) {
    plataforma::Falha falha{plataforma::TipoFalha::pasta_de_dados_nao_e_pasta,
                            plataforma::texto_utf8(pasta)};
    falha.sistema = plataforma::causa_do_erro(std::make_error_code(std::errc::not_a_directory));
    throw plataforma::ErroFalha(std::move(falha));
  }
  return plataforma::texto_utf8(pasta);
}

// Calls pasta_config, then passes the paths of modelos.json and prefs.json to
// remover_temporarios_de before returning the folder.
std::string abrir_pasta_dados() {
  const std::string pasta = pasta_config();
  const fs::path p = plataforma::caminho_fs(pasta);
  for (const char* nome : {"modelos.json", "prefs.json"}) remover_temporarios_de(p / nome);
  return pasta;
}

// Only joins the path, so the platform's separator is used; it neither creates nor checks the
// folder.
std::string ARQ_MODELOS(const std::string& pasta_dados) {
  return plataforma::texto_utf8(plataforma::caminho_fs(pasta_dados) / "modelos.json");
}

}  // namespace models
