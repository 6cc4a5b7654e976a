// The model library as the program uses it: names to stored models, in the file's order, with the
// JSON kept inside the store.
#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "plataforma/falha.h"
#include "store/models.h"
#include "store/snapshot.h"

namespace models {

// One model as the library file holds it. Kept whole (members this version does not know, odd
// types and all) so that saving the library writes it back byte for byte; read with the load rules
// only when it is applied.
class ModeloGuardado {
 public:
  // An empty record ({}), which reads as every default.
  ModeloGuardado();
  // The stored form of a snapshot of the window (montar_snapshot).
  explicit ModeloGuardado(const Snapshot& s);

  // The snapshot with the load rules (ler_snapshot); throws SnapshotInvalido.
  Snapshot ler(const ListarImagens& listar) const;

  bool operator==(const ModeloGuardado& outro) const;

  // The stored form as one compact text: equal texts, equal models.
  std::string texto() const;

  // The stored JSON value (for the store and its tests).
  const nlohmann::ordered_json& json() const { return *json_; }
  // A model holding `json` as it is (for the store and its tests).
  static ModeloGuardado de_json(nlohmann::ordered_json json);

 private:
  std::shared_ptr<const nlohmann::ordered_json> json_;  // never null; shared, never changed
};

// Model name to stored model, in the order the file lists them (new names go last).
class Catalogo {
 public:
  // The names in file order.
  std::vector<std::string> nomes() const;
  bool contem(const std::string& nome) const;
  // The model stored under `nome`, or null.
  const ModeloGuardado* achar(const std::string& nome) const;
  // Stores `m` under `nome`, in the place the name already has, else last.
  void guardar(const std::string& nome, ModeloGuardado m);
  // Removes `nome`; false when there was none.
  bool excluir(const std::string& nome);
  bool vazio() const { return itens_.empty(); }

  bool operator==(const Catalogo&) const = default;

  // The library's JSON object, and the catalogue of one (for the store and its tests).
  Modelos json() const;
  static Catalogo de_json(const Modelos& modelos);

 private:
  std::vector<std::pair<std::string, ModeloGuardado>> itens_;
};

// What ler_catalogo found: carregar_biblioteca's result with the models typed.
struct CatalogoLido {
  Catalogo modelos;
  std::string ultimo;                      // model saved or loaded last, "" when none
  std::optional<plataforma::Falha> aviso;  // why the file could not be read, when it could not
};

// carregar_biblioteca, typed. Never throws.
CatalogoLido ler_catalogo(const std::string& arquivo,
                          AoLerIlegivel ilegivel = AoLerIlegivel::guardar_de_lado);

// salvar_biblioteca, typed: replaces the library file whole; returns its note about a file set
// aside. Throws like salvar_biblioteca.
std::optional<plataforma::Falha> gravar_catalogo(const std::string& arquivo,
                                                 const Catalogo& modelos,
                                                 const std::string& ultimo = "");

// The library of the user's data folder for a command that only reads: the data folder opened
// (abrir_pasta_dados) and its library read without changing it. `arquivo` gets the file's path.
// Throws what abrir_pasta_dados throws; the library itself never makes it throw.
CatalogoLido ler_catalogo_do_usuario(std::string& arquivo);

// Why a model file of its own cannot be used: which step failed, and the failure itself.
class ModeloAvulsoIlegivel : public plataforma::ErroFalha {
 public:
  enum class Tipo {
    nao_abre,    // the file cannot be opened or read (permission, a folder, missing)
    nao_e_json,  // its content is not a JSON object
  };
  ModeloAvulsoIlegivel(Tipo tipo, plataforma::Falha falha)
      : plataforma::ErroFalha(std::move(falha)), tipo_(tipo) {}
  Tipo tipo() const { return tipo_; }

 private:
  Tipo tipo_;
};

// A model kept in a JSON file of its own (UTF-8 path). Throws ModeloAvulsoIlegivel.
ModeloGuardado ler_modelo_avulso(const std::string& arquivo);

}  // namespace models
