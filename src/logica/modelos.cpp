// The model commands' rules that need no window.
#include "logica/modelos.h"

#include <algorithm>
#include <filesystem>

#include "engine/area.h"
#include "plataforma/plataforma.h"

namespace logica {

std::vector<std::string> nomes_em_ordem(const models::Catalogo& modelos) {
  std::vector<std::string> nomes = modelos.nomes();
  // Sorting a copy leaves the catalogue's own order untouched, and equal names stay next to each
  // other.
  std::sort(nomes.begin(), nomes.end());
  return nomes;
}

std::vector<std::string> mockups_ausentes(const std::vector<std::string>& caminhos) {
  std::vector<std::string> nomes;
  for (const auto& caminho : caminhos) {
    std::error_code erro;
    bool existe = false;
    // The overload that takes `erro` does not throw on filesystem errors: a path whose status
    // cannot be read gives false. The try catches a throw from `caminho_fs` instead, and `existe`
    // then stays false.
    try {
      existe = std::filesystem::exists(plataforma::caminho_fs(caminho), erro);
    } catch (const std::exception&) {
      // A path the platform cannot even spell finds no photo either.
    }
    // Only the name is kept, so two missing photos in different folders can read the same here.
    if (!existe) nomes.push_back(engine::nome_arquivo(caminho));
  }
  return nomes;
}

std::string aviso_mockups_ausentes(const std::vector<std::string>& nomes) {
  if (nomes.empty()) return "";
  std::string lista;
  for (const auto& nome : nomes) lista += (lista.empty() ? "" : ", ") + nome;
  // For example, {"a.png", "b.png"} gives "Atencao: 2 mockup(s) nao encontrado(s)
  // (movidos/apagados): a.png, b.png" and a newline.
  return "Atencao: " + std::to_string(nomes.size()) +
         " mockup(s) nao encontrado(s) (movidos/apagados): " + lista + "\n";
}

}  // namespace logica
