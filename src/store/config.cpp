// The default output folder; the built-in settings themselves are generated into config_gerado.h.
#include "store/config.h"

#include <filesystem>

#include "plataforma/pastas.h"
#include "plataforma/plataforma.h"

namespace config {

std::string pasta_saida_padrao() {
  namespace fs = std::filesystem;
  // A relative $HOME would otherwise give a folder that moves with the working directory.
  const fs::path home = fs::absolute(plataforma::pasta_home());
  const auto documentos = plataforma::pasta_documentos();
  std::error_code erro;
  const fs::path base =
      documentos && fs::is_directory(*documentos, erro) ? fs::absolute(*documentos) : home;
  return plataforma::texto_utf8(base / plataforma::caminho_fs(NOME_APP) / "mockups_prontos");
}

}  // namespace config
