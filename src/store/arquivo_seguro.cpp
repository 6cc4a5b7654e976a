// Whole-file reads and writes through a temporary file renamed over the target: a crash or a full
// disk mid-write leaves the old file, never a truncated one.
#include "store/arquivo_seguro.h"

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include "plataforma/plataforma.h"

namespace models::detalhe {

namespace fs = std::filesystem;

std::string ler_arquivo(const fs::path& arquivo) {
  std::ifstream in(arquivo, std::ios::binary);
  if (!in) throw std::runtime_error("nao foi possivel abrir " + plataforma::texto_utf8(arquivo));
  std::ostringstream tudo;
  tudo << in.rdbuf();
  if (in.bad()) throw std::runtime_error("erro ao ler " + plataforma::texto_utf8(arquivo));
  return std::move(tudo).str();
}

void gravar_substituindo(const fs::path& alvo, std::string_view conteudo) {
  // A random suffix keeps two running copies of the program from writing the same temporary file.
  std::random_device aleatorio;
  fs::path temporario = alvo;
  temporario += ".tmp-" + std::to_string(aleatorio() % 1000000000u);
  try {
    std::FILE* out = plataforma::abrir_para_escrita(temporario);
    if (!out) {
      // The system's reason (no permission, no such folder) is what the user can act on.
      throw std::system_error(errno, std::generic_category(), "nao foi possivel criar " + plataforma::texto_utf8(alvo));
    }
    // The library is small and precious: it goes to the disk before it replaces the old one.
    const bool escrito = std::fwrite(conteudo.data(), 1, conteudo.size(), out) == conteudo.size() &&
                         plataforma::gravar_em_disco(out);
    const bool fechado = std::fclose(out) == 0;
    if (!escrito || !fechado) {
      throw std::runtime_error("erro ao gravar " + plataforma::texto_utf8(temporario));
    }
    plataforma::substituir_arquivo(temporario, alvo);
  } catch (...) {
    std::error_code ignorado;
    fs::remove(temporario, ignorado);
    throw;
  }
}

}  // namespace models::detalhe
