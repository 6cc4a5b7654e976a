// Whole-file reads and writes through a temporary file renamed over the target: a crash or a full
// disk mid-write leaves the old file, never a truncated one.
#include "store/arquivo_seguro.h"

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include "plataforma/arquivos.h"
#include "plataforma/plataforma.h"

namespace models {

namespace fs = std::filesystem;

namespace {

std::string prefixo_temporario(const fs::path& alvo) {
  return plataforma::texto_utf8(alvo.filename()) + ".tmp-";
}

}  // namespace

std::string ler_arquivo(const fs::path& arquivo) {
  const plataforma::EstadoArquivo estado = plataforma::examinar_arquivo(arquivo);
  const std::string nome = plataforma::texto_utf8(arquivo);
  if (!estado.legivel()) throw ErroAoAbrir(nome, estado.causa());
  std::ifstream in(arquivo, std::ios::binary);
  if (!in) throw ErroAoAbrir(nome, {plataforma::MotivoSistema::abertura_recusada, ""});
  std::ostringstream tudo;
  tudo << in.rdbuf();
  if (in.bad()) throw ErroAoAbrir(nome, {plataforma::MotivoSistema::erro_de_leitura, ""});
  return std::move(tudo).str();
}

void remover_temporarios_de(const fs::path& alvo) {
  plataforma::remover_temporarios_orfaos(alvo.parent_path(), prefixo_temporario(alvo), "",
                                         fs::file_time_type::clock::now());
}

void gravar_substituindo(const fs::path& alvo, std::string_view conteudo) {
  // Exclusive and unguessable: two running copies of the program never share a temporary, and a
  // link planted beside the library is never written through.
  const plataforma::ArquivoTemporario tmp =
      plataforma::criar_temporario(alvo.parent_path(), prefixo_temporario(alvo), "");
  const fs::path& temporario = tmp.caminho;
  try {
    std::FILE* out = tmp.arquivo;
    // The library is small and precious: it goes to the disk before it replaces the old one.
    const bool escrito = std::fwrite(conteudo.data(), 1, conteudo.size(), out) == conteudo.size() &&
                         plataforma::gravar_em_disco(out);
    const bool fechado = std::fclose(out) == 0;
    if (!escrito || !fechado) {
      throw plataforma::ErroFalha(plataforma::TipoFalha::temporario_nao_gravado,
                                  plataforma::texto_utf8(temporario));
    }
    plataforma::substituir_arquivo(temporario, alvo);
  } catch (...) {
    std::error_code ignorado;
    fs::remove(temporario, ignorado);
    throw;
  }
}

}  // namespace models
