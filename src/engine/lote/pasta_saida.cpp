// Making the output folder ready: created, proved writable, stale temporaries cleared.
#include "engine/lote/pasta_saida.h"

#include <cstdio>

#include "engine/jpeg/gravacao.h"
#include "plataforma/arquivos.h"
#include "plataforma/falha.h"
#include "plataforma/plataforma.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// Throws the batch's failure of kind `tipo` about `pasta`, for the system's error `erro`.
[[noreturn]] void throw_sobre(plataforma::TipoFalha tipo, const std::string& pasta,
                              std::error_code erro) {
  plataforma::Falha falha{tipo, pasta};
  falha.sistema = plataforma::causa_do_erro(erro);
  throw plataforma::ErroFalha(std::move(falha));
}

}  // namespace

void preparar_pasta_de_saida(const fs::path& saida) {
  try {
    fs::create_directories(saida);
  } catch (const fs::filesystem_error& e) {
    throw_sobre(plataforma::TipoFalha::saida_nao_criada, plataforma::texto_utf8(saida), e.code());
  }
  if (!fs::is_directory(saida)) {
    throw plataforma::ErroFalha(plataforma::TipoFalha::saida_nao_e_pasta,
                                plataforma::texto_utf8(saida));
  }
  // A folder that cannot take a file would fail every image after compositing it: found out here
  // with one file created and removed. The probe is named like our temporaries, so a kill between
  // the two steps leaves nothing the next run does not clear.
  try {
    const plataforma::ArquivoTemporario sonda =
        plataforma::criar_temporario(saida, PREFIXO_TEMPORARIO, SUFIXO_TEMPORARIO);
    std::fclose(sonda.arquivo);
    std::error_code ec;
    fs::remove(sonda.caminho, ec);
  } catch (const plataforma::ErroFalha& e) {
    plataforma::Falha falha{plataforma::TipoFalha::saida_sem_gravacao,
                            plataforma::texto_utf8(saida)};
    falha.sistema = e.falha().sistema;
    throw plataforma::ErroFalha(std::move(falha));
  }
  const auto inicio = fs::file_time_type::clock::now();
  plataforma::remover_temporarios_orfaos(saida, PREFIXO_TEMPORARIO, SUFIXO_TEMPORARIO, inicio);
  std::error_code ec;
  for (fs::directory_iterator it(saida, ec); !ec && it != fs::directory_iterator();
       it.increment(ec)) {
    std::error_code e2;
    if (it->is_directory(e2) && !it->is_symlink(e2)) {
      plataforma::remover_temporarios_orfaos(it->path(), PREFIXO_TEMPORARIO, SUFIXO_TEMPORARIO,
                                             inicio);
    }
  }
}

}  // namespace engine
