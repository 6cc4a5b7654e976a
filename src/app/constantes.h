// Module constants of the window: image chooser filter, naming labels, the quality arrows.
#pragma once

#include <array>
#include <string_view>
#include <utility>
#include <vector>

#include "store/nomeacao.h"
#include "tk/dialogs.h"

namespace app {

// File-type filter of every image file chooser. Upper-case patterns too: camera photos are named
// that way, and the Linux chooser matches case-sensitively.
inline const std::vector<tk::FileType> TIPOS_ARQ = {
    {"Imagens", {"*.png", "*.jpg", "*.jpeg", "*.webp", "*.PNG", "*.JPG", "*.JPEG", "*.WEBP"}},
    {"Todos os arquivos", {"*"}}};

// The "Nome do arquivo:" labels live with the model file, which stores them.
using models::LABELS_NOME;

// The lowest quality the quality field's arrows step to: below it a photo's JPEG shows its blocks.
// Any quality of the batch's range can still be typed.
inline constexpr int QUALIDADE_SETAS_DESDE = 60;

}  // namespace app
