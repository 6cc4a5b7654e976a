// Whole-file reads and writes that never leave a half-written file behind.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace models::detalhe {

// The whole content of a file; throws std::runtime_error when it cannot be opened or read.
std::string ler_arquivo(const std::filesystem::path& arquivo);

// Writes `conteudo` to a new file beside `alvo` and renames it over `alvo`. On any failure the
// temporary file is removed, `alvo` is left as it was, and the error is thrown.
void gravar_substituindo(const std::filesystem::path& alvo, std::string_view conteudo);

}  // namespace models::detalhe
