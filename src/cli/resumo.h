// The closing summary of marvessa-lote and its exit status, from what the run made of its images.
#pragma once

#include <string>

#include "engine/lote.h"

namespace cli {

// "Resumo: %d gravada(s), %d pulada(s) por ja existir, %d com falha\n"; the failures include the
// images of mockups that could not be read, counted apart as " (%d sem mockup)" when there are any.
std::string linha_resumo(const engine::ContagemLote& contagem);

// 0 when every image was written or skipped as existing, 1 when any failed, 130 when cancelled.
int codigo_de_saida(const engine::ContagemLote& contagem, bool cancelado);

}  // namespace cli
