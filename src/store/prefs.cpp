// The preference file: one line {"tema": "...", "janela": {...}} in the data folder, each member
// written only once it is set.
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>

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

namespace {

// The file's object as it is, or a new one when it cannot be read (it is then replaced whole).
nlohmann::ordered_json prefs_atuais(const std::string& arquivo) {
  try {
    return ler_json(ler_arquivo(plataforma::caminho_fs(arquivo)), Topo::objeto);
  } catch (...) {
    return nlohmann::ordered_json::object();
  }
}

// Sets one member and writes the file again, whole, as one ASCII line.
void gravar_membro(const std::string& arquivo, const char* membro, nlohmann::ordered_json valor) {
  nlohmann::ordered_json prefs = prefs_atuais(arquivo);
  prefs[membro] = std::move(valor);
  gravar_substituindo(plataforma::caminho_fs(arquivo), detalhe::json_linha_ascii(prefs));
}

// A whole number of pixels, or nothing.
std::optional<int> inteiro(const nlohmann::ordered_json& obj, const char* nome) {
  const auto it = obj.find(nome);
  if (it == obj.end() || !it->is_number_integer()) return std::nullopt;
  const auto v = it->get<long long>();
  if (v < -1000000 || v > 1000000) return std::nullopt;
  return static_cast<int>(v);
}

}  // namespace

void salvar_tema(const std::string& arquivo, const std::string& nome) {
  try {
    gravar_membro(arquivo, "tema", nome);
  } catch (...) {
    // The theme is already on screen; the next start reads whatever the file then holds.
  }
}

std::optional<JanelaSalva> carregar_janela(const std::string& arquivo) {
  try {
    const auto prefs = ler_json(ler_arquivo(plataforma::caminho_fs(arquivo)), Topo::objeto);
    const auto j = prefs.find("janela");
    if (j == prefs.end() || !j->is_object()) return std::nullopt;
    const auto x = inteiro(*j, "x");
    const auto y = inteiro(*j, "y");
    const auto largura = inteiro(*j, "larg");
    const auto altura = inteiro(*j, "alt");
    if (!x || !y || !largura || !altura || *largura <= 0 || *altura <= 0) return std::nullopt;
    JanelaSalva janela{*x, *y, *largura, *altura, false};
    const auto m = j->find("maximizada");
    janela.maximizada = m != j->end() && m->is_boolean() && m->get<bool>();
    return janela;
  } catch (...) {
    // A place is never worth a message: the window opens at its first size.
    return std::nullopt;
  }
}

void salvar_janela(const std::string& arquivo, const JanelaSalva& janela) {
  try {
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    j["x"] = janela.x;
    j["y"] = janela.y;
    j["larg"] = janela.largura;
    j["alt"] = janela.altura;
    if (janela.maximizada) j["maximizada"] = true;
    gravar_membro(arquivo, "janela", std::move(j));
  } catch (...) {
    // The next start opens at the first size.
  }
}

}  // namespace models
