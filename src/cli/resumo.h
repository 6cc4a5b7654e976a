// The exit status of marvessa-lote, from how its run ended (the run's ending lines are shared with
// the window: logica/eventos_texto.h).
#pragma once

#include "engine/lote/lote.h"
#include "logica/rodar_lote.h"

namespace cli {

// 0 when every image was written or skipped as existing, 1 when any failed, 130 when cancelled.
int codigo_de_saida(const engine::ContagemLote& contagem, bool cancelado);

// The status of a whole run: 1 when it could not start (nothing to make, bad areas, an output
// folder that takes no file) or failed as a whole, 130 when cancelled, else codigo_de_saida of its
// images.
int codigo_de_saida(const logica::ResultadoRodada& r);

}  // namespace cli
