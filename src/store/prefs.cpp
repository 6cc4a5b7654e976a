// The theme preference file: one line {"tema": "..."} in the data folder.
#include <filesystem>
#include <nlohmann/json.hpp>

#include "plataforma/plataforma.h"
#include "store/arquivo_seguro.h"
#include "store/json_leitura.h"
#include "store/json_texto.h"
#include "store/models.h"

namespace models {

std::string _pref_path() {
  return plataforma::texto_utf8(plataforma::caminho_fs(pasta_config()) / "prefs.json");
}

std::string carregar_tema() {
  try {
    return carregar_tema(_pref_path());
  } catch (...) {
    return "escuro";  // no data folder: the default, as for any unreadable preference
  }
}

std::string carregar_tema(const std::string& arquivo) {
  try {
    const auto prefs = ler_json(ler_arquivo(plataforma::caminho_fs(arquivo)), Topo::objeto);
    const auto tema = prefs.find("tema");
    // A non-text name would reach the theme code as something it cannot show: dark, like any
    // unknown name.
    if (tema != prefs.end() && tema->is_string()) return tema->get<std::string>();
  } catch (...) {
    // A preference is never worth a message: any failure means the default theme.
  }
  return "escuro";
}

void salvar_tema(const std::string& nome) {
  try {
    salvar_tema(_pref_path(), nome);
  } catch (...) {
    // The data folder cannot be made: the theme is on screen all the same.
  }
}

void salvar_tema(const std::string& arquivo, const std::string& nome) {
  try {
    nlohmann::ordered_json prefs = nlohmann::ordered_json::object();
    prefs["tema"] = nome;
    gravar_substituindo(plataforma::caminho_fs(arquivo), detalhe::json_linha_ascii(prefs));
  } catch (...) {
    // The theme is already on screen; the next start reads whatever the file then holds.
  }
}

}  // namespace models
