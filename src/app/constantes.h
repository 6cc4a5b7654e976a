// Module constants of the window: image chooser filter, naming labels.
#pragma once

#include <array>
#include <string_view>
#include <utility>
#include <vector>

#include "store/nomeacao.h"
#include "tk/dialogs.h"

namespace app {

// File-type filter of every image file chooser.
inline const std::vector<tk::FileType> TIPOS_ARQ = {
    {"Imagens", {"*.png", "*.jpg", "*.jpeg", "*.webp"}}};

// The "Nome do arquivo:" labels live with the model file, which stores them.
using models::LABELS_NOME;

}  // namespace app
