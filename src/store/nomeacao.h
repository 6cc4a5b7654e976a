// The naming labels of the file-name field: what a model stores, and the naming each stands for.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "engine/regras_saida.h"

namespace models {

// The "Nome do arquivo:" labels, in the order the window offers them, with their namings.
// A model stores the label, not the naming, so the table lives with the model file.
inline constexpr std::array<std::pair<std::string_view, engine::Nomeacao>, 3> LABELS_NOME = {{
    {"Arte + numero (1, 2, 3)", engine::Nomeacao::numero},
    {"Arte + nome do mockup", engine::Nomeacao::arte_mockup},
    {"Mockup + nome da arte", engine::Nomeacao::mockup},
}};

// The label for a stored `nomeacao` text: itself when it is one of the three, else "Mockup + nome
// da arte" when its lower-case form contains "mockup", else "Arte + numero (1, 2, 3)".
std::string rotulo_nomeacao(std::string_view valor);

}  // namespace models
