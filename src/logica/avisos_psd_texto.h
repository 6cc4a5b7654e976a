// What a layered mockup file uses that is not drawn, worded for the user: said once per mockup by
// the batch's log and the window alike.
#pragma once

#include <string>

#include "engine/psd/documento_psd.h"

namespace logica {

// The notice as the user reads it, e.g. "camada de ajuste 'Curvas' ignorada".
std::string texto_aviso_psd(const engine::psd::Aviso& aviso);

}  // namespace logica
