// The log lines of a batch, made from its events, for the window's log pane and the batch command.
#pragma once

#include <string>

#include "engine/lote.h"

namespace logica {

// The log line for one batch event, line breaks included; "" for a progress event, which the
// progress text shows instead.
std::string texto_evento(const engine::EventoLote& e);

// The run's last line: "\nParado. %d gerado(s) em '%s'\n" after a cancel, else
// "\nPronto! %d em '%s'\n"; `n` counts made, skipped and failed images alike.
std::string linha_final(bool parado, int n, const std::string& saida);

}  // namespace logica
