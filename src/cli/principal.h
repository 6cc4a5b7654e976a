// The whole of marvessa-lote behind its main(): arguments, Ctrl+C, the run and its exit status.
#pragma once

#include "cli/execucao.h"

namespace cli {

// Runs marvessa-lote with the process's arguments and returns its exit status. `ao_evento` is for a
// test build that must hold a batch at a known point; the shipped command passes none.
int principal(int argc, char** argv, const AoEvento& ao_evento = {});

}  // namespace cli
