// The exit status of marvessa-lote, from what the run made of its images (its summary line is
// shared with the window: logica/eventos_texto.h).
#pragma once

#include <string>

#include "engine/lote.h"

namespace cli {

// 0 when every image was written or skipped as existing, 1 when any failed, 130 when cancelled.
int codigo_de_saida(const engine::ContagemLote& contagem, bool cancelado);

}  // namespace cli
