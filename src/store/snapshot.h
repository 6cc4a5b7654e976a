// A model snapshot: the seven stored members, taken from the window's state and read back for it.
#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/area.h"
#include "engine/regras_saida.h"
#include "plataforma/falha.h"
#include "store/saida.h"

namespace models {

// A stored snapshot whose content has unexpected types, or whose mockup folder cannot be listed;
// falha() says which.
class SnapshotInvalido : public plataforma::ErroFalha {
 public:
  using plataforma::ErroFalha::ErroFalha;
};

// The window's side of a snapshot, ready to put into its fields.
struct Snapshot {
  std::vector<std::string> mockups;                      // full paths, list order
  std::string saida;                                     // output folder field
  Formato formato;                                       // format field
  int qualidade = engine::QUALIDADE_PADRAO;              // quality field
  engine::Nomeacao nomeacao = engine::Nomeacao::numero;  // file-name field
  std::string template_atual;                            // "Ver no quadro:" choice, "" for none
  std::vector<engine::Area> areas;                       // area records, list order
  // The spreadsheet whose rows fill the text areas, and the column that names each row's images;
  // both stored only when set, so models without them keep their bytes.
  std::string planilha;
  std::string coluna_nome;
  // The outputs' longer side in pixels (engine::tamanho_saida); stored only when set, as above.
  int lado_maior = engine::LADO_MAIOR_ORIGINAL;
};

// Lists the images of a folder (the caller passes engine::listar_imagens).
using ListarImagens = std::function<std::vector<std::string>(const std::string& pasta)>;

// The stored snapshot for the window's state: the seven members in file order, then `planilha`,
// `coluna_nome` and `lado_maior` when set; `saida` as typed.
nlohmann::ordered_json montar_snapshot(const Snapshot& s);

// Reads a stored snapshot with the load rules (defaults, folder of mockups listed now, `saida`
// trimmed and made the default output folder when empty or relative, unknown labels mapped; a
// quality outside engine::QUALIDADE_MIN to engine::QUALIDADE_MAX refused, and a `lado_maior` below
// engine::LADO_MAIOR_MIN or not a number).
// Checks everything before returning, so a caller applies all of it or nothing.
// Throws SnapshotInvalido for unexpected content or a mockup folder that cannot be listed.
Snapshot ler_snapshot(const nlohmann::ordered_json& c, const ListarImagens& listar);

}  // namespace models
