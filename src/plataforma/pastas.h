// Per-user folders and environment: home, environment variables as UTF-8.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace plataforma {

// The value of an environment variable as UTF-8 text; nothing when it is not set.
std::optional<std::string> variavel_ambiente(const char* nome);

// The user's home folder (%USERPROFILE% on Windows, $HOME or the password database elsewhere).
// Throws ErroFalha (pasta_do_usuario) when the system names none.
std::filesystem::path pasta_home();

// The user's Documents folder: on Windows the known folder itself (moved elsewhere, or kept under
// OneDrive, it is not %USERPROFILE%\Documents); elsewhere home's "Documents". Nothing when the
// system names none; the folder may not exist.
std::optional<std::filesystem::path> pasta_documentos();

}  // namespace plataforma
