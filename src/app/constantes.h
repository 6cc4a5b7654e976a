// Module constants of the window: image chooser filter, naming labels.
#pragma once

#include <array>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/lote.h"
#include "tk/dialogs.h"

namespace app {

// File-type filter of every image file chooser.
inline const std::vector<tk::FileType> TIPOS_ARQ = {{"Imagens", {"*.png", "*.jpg", "*.jpeg", "*.webp"}}};

// The "Nome do arquivo:" labels, in the combo box's order, with the naming mode each stands for.
inline constexpr std::array<std::pair<std::string_view, std::string_view>, 3> LABELS_NOME = {{
    {"Arte + numero (1, 2, 3)", engine::NOMEACAO_NUMERO},
    {"Arte + nome do mockup", engine::NOMEACAO_ARTE_MOCKUP},
    {"Mockup + nome da arte", engine::NOMEACAO_MOCKUP},
}};

}  // namespace app
