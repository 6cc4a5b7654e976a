// Built-in settings fixed when the program is built, and the default output folder.
#pragma once

#include <string>
#include <string_view>

// VERSAO (the project's version), NOME_APP, PASTA_DADOS, LOJA_SITE, LOJA_WHATSAPP and LOJA_MSG come
// from the build configuration (CMake cache entries MARVESSA_NOME_APP, ...); see
// config_gerado.h.in.
#include "store/config_gerado.h"

namespace config {

// Home's "Documents" folder (or home itself when there is none) / NOME_APP / "mockups_prontos", as
// an absolute UTF-8 path. Reads the file system, creates nothing; throws std::runtime_error only
// when the system names no home folder at all.
std::string pasta_saida_padrao();

}  // namespace config
