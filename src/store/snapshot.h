// A model snapshot: the seven stored members, taken from the window's state and read back for it.
#pragma once

#include <array>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace models {

// The three labels of the file-name field, in the order the window offers them.
inline constexpr std::array<std::string_view, 3> ROTULOS_NOMEACAO = {
    "Arte + numero (1, 2, 3)", "Arte + nome do mockup", "Mockup + nome da arte"};

// A stored snapshot whose content has unexpected types; what() is a Portuguese text for the user.
class SnapshotInvalido : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The window's side of a snapshot, ready to put into its fields.
struct Snapshot {
  std::vector<std::string> mockups;                  // full paths, list order
  std::string saida;                                 // output folder field
  std::string formato = "jpg";                       // format field
  int qualidade = 92;                                // quality field
  std::string nomeacao{ROTULOS_NOMEACAO[0]};         // file-name field label
  std::string template_atual;                        // "Ver no quadro:" choice, "" for none
  std::vector<nlohmann::ordered_json> areas;         // area records, deep copies
};

// Lists the images of a folder (the caller passes engine::listar_imagens).
using ListarImagens = std::function<std::vector<std::string>(const std::string& pasta)>;

// The stored snapshot for the window's state: the seven members in file order; `saida` as typed.
nlohmann::ordered_json montar_snapshot(const Snapshot& s);

// Reads a stored snapshot with the load rules (defaults, folder of mockups listed now, `saida`
// trimmed and made the default output folder when empty or relative, unknown labels mapped).
// Checks everything before returning, so a caller applies all of it or nothing.
// Throws SnapshotInvalido for unexpected content or a mockup folder that cannot be listed.
Snapshot ler_snapshot(const nlohmann::ordered_json& c, const ListarImagens& listar);

// The label for a stored `nomeacao` text: itself when it is one of the three, else "Mockup + nome
// da arte" when its lower-case form contains "mockup", else "Arte + numero (1, 2, 3)".
std::string rotulo_nomeacao(std::string_view valor);

}  // namespace models
