// Whole-file reads and writes that never leave a half-written file behind.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

#include "plataforma/falha.h"

namespace models {

// A file that is there but cannot be opened or read as one (permission, a folder, a FIFO, a lock):
// nothing is known about its content, so it must be left where it is.
// falha().sistema is the reason alone (sem_permissao, e_pasta).
class ErroAoAbrir : public plataforma::ErroFalha {
 public:
  ErroAoAbrir(const std::string& caminho, plataforma::CausaSistema causa)
      : plataforma::ErroFalha(falha_de(caminho, std::move(causa))) {}

 private:
  static plataforma::Falha falha_de(const std::string& caminho, plataforma::CausaSistema causa) {
    plataforma::Falha falha{plataforma::TipoFalha::abrir_arquivo, caminho};
    falha.sistema = std::move(causa);
    return falha;
  }
};

// The whole content of a regular file; throws ErroAoAbrir with the reason. Special files are
// refused before they are opened (a FIFO would block the open).
std::string ler_arquivo(const std::filesystem::path& arquivo);

// Writes `conteudo` to a new file beside `alvo` (<name>.tmp-<pid>-<random>, created exclusively)
// and renames it over `alvo`. On any failure the temporary file is removed, `alvo` is left as it
// was, and the error is thrown.
void gravar_substituindo(const std::filesystem::path& alvo, std::string_view conteudo);

// Removes the temporaries of `alvo` that a killed run left beside it (see gravar_substituindo).
void remover_temporarios_de(const std::filesystem::path& alvo);

}  // namespace models
