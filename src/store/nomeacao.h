// The naming labels of the file-name field: what a model stores, and the naming mode each stands
// for.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "engine/lote.h"

namespace models {

// The "Nome do arquivo:" labels, in the order the window offers them, with their naming modes.
// A model stores the label, not the mode, so the table lives with the model file.
inline constexpr std::array<std::pair<std::string_view, std::string_view>, 3> LABELS_NOME = {{
    {"Arte + numero (1, 2, 3)", engine::NOMEACAO_NUMERO},
    {"Arte + nome do mockup", engine::NOMEACAO_ARTE_MOCKUP},
    {"Mockup + nome da arte", engine::NOMEACAO_MOCKUP},
}};

// The label for a stored `nomeacao` text: itself when it is one of the three, else "Mockup + nome
// da arte" when its lower-case form contains "mockup", else "Arte + numero (1, 2, 3)".
std::string rotulo_nomeacao(std::string_view valor);

// The naming mode a label stands for; "numero" for any other text.
std::string chave_nomeacao(std::string_view rotulo);

}  // namespace models
