// The typed model library: stored models kept whole, names in file order.
#include "store/catalogo.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "plataforma/plataforma.h"
#include "store/arquivo_seguro.h"
#include "store/json_leitura.h"

namespace models {

namespace {

using Json = nlohmann::ordered_json;

}  // namespace

// Copies share one immutable JSON through the shared pointer, so copying a model never copies its
// JSON, and this empty object keeps `json_` from ever being null.
ModeloGuardado::ModeloGuardado() : json_(std::make_shared<const Json>(Json::object())) {}

ModeloGuardado::ModeloGuardado(const Snapshot& s)
    : json_(std::make_shared<const Json>(montar_snapshot(s))) {}

Snapshot ModeloGuardado::ler(const ListarImagens& listar) const {
  return ler_snapshot(*json_, listar);
}

// The pointer test short-cuts copies that share one JSON value; otherwise the two stored JSON
// values are compared as values.
bool ModeloGuardado::operator==(const ModeloGuardado& outro) const {
  return json_ == outro.json_ || *json_ == *outro.json_;
}

std::string ModeloGuardado::texto() const {
  return json_->dump();
}

// The value is kept as it is, with no load-rule checks; ler() applies them later.
ModeloGuardado ModeloGuardado::de_json(Json json) {
  ModeloGuardado m;
  m.json_ = std::make_shared<const Json>(std::move(json));
  return m;
}

std::vector<std::string> Catalogo::nomes() const {
  std::vector<std::string> n;
  n.reserve(itens_.size());
  for (const auto& [nome, _] : itens_) n.push_back(nome);
  return n;
}

bool Catalogo::contem(const std::string& nome) const {
  return achar(nome) != nullptr;
}

const ModeloGuardado* Catalogo::achar(const std::string& nome) const {
  const auto it = std::find_if(itens_.begin(), itens_.end(),
                               [&](const auto& item) { return item.first == nome; });
  return it == itens_.end() ? nullptr : &it->second;
}

// A name already present keeps its place: with [a, b], guardar("a", x) leaves [a, b] and
// guardar("c", y) gives [a, b, c]. Names therefore stay unique when stored through this call.
void Catalogo::guardar(const std::string& nome, ModeloGuardado m) {
  for (auto& [n, modelo] : itens_) {
    if (n == nome) {
      modelo = std::move(m);
      return;
    }
  }
  itens_.emplace_back(nome, std::move(m));
}

// Erasing from the vector keeps the remaining names in their order.
bool Catalogo::excluir(const std::string& nome) {
  const auto it = std::find_if(itens_.begin(), itens_.end(),
                               [&](const auto& item) { return item.first == nome; });
  if (it == itens_.end()) return false;
  itens_.erase(it);
  return true;
}

// Members are inserted in vector order, and the ordered object keeps that order when the file is
// written.
Modelos Catalogo::json() const {
  Modelos m = Modelos::object();
  for (const auto& [nome, modelo] : itens_) m[nome] = modelo.json();
  return m;
}

Catalogo Catalogo::de_json(const Modelos& modelos) {
  Catalogo c;
  // Anything that is not an object gives an empty catalogue instead of throwing.
  if (!modelos.is_object()) return c;
  for (const auto& item : modelos.items()) {
    c.itens_.emplace_back(item.key(), ModeloGuardado::de_json(item.value()));
  }
  return c;
}

CatalogoLido ler_catalogo(const std::string& arquivo, AoLerIlegivel ilegivel) {
  Biblioteca b = carregar_biblioteca(arquivo, ilegivel);
  return {Catalogo::de_json(b.modelos), std::move(b.ultimo), std::move(b.aviso)};
}

std::optional<plataforma::Falha> gravar_catalogo(const std::string& arquivo,
                                                 const Catalogo& modelos,
                                                 const std::string& ultimo) {
  return salvar_biblioteca(arquivo, modelos.json(), ultimo);
}

// `arquivo` is set before the read, so the caller has the path even when the library gives only an
// `aviso`; AoLerIlegivel::deixar means a broken file is never renamed.
CatalogoLido ler_catalogo_do_usuario(std::string& arquivo) {
  arquivo = ARQ_MODELOS(abrir_pasta_dados());
  return ler_catalogo(arquivo, AoLerIlegivel::deixar);
}

// Each stage's error is mapped to its own Tipo, so the caller can tell an unopenable file from bad
// content; snapshot rules are not checked until ler().
ModeloGuardado ler_modelo_avulso(const std::string& arquivo) {
  using Tipo = ModeloAvulsoIlegivel::Tipo;
  std::string texto;
  try {
    texto = ler_arquivo(plataforma::caminho_fs(arquivo));
  } catch (const ErroAoAbrir& e) {
    throw ModeloAvulsoIlegivel(Tipo::nao_abre, e.falha());
  }
  try {
    return ModeloGuardado::de_json(ler_json(texto, Topo::objeto));
  } catch (const ErroJson& e) {
    throw ModeloAvulsoIlegivel(Tipo::nao_e_json, e.falha());
  }
}

}  // namespace models
