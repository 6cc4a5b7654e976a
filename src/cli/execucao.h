// One run of marvessa-lote: the model, its confirmation text, the batch and the exit status.
#pragma once

#include <atomic>
#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>

#include "cli/argumentos.h"
#include "engine/lote/lote.h"
#include "store/snapshot.h"

namespace cli {

// Exit statuses of marvessa-lote.
inline constexpr int SAIDA_PRONTO = 0;  // every image written or skipped as existing
inline constexpr int SAIDA_FALHOU = 1;  // the run failed, an image failed, or nothing to make
inline constexpr int SAIDA_USO = 2;     // bad usage, or the model cannot be found or read
inline constexpr int SAIDA_CANCELADO = 130;

// The model named on the command line cannot be found or read; what() is the message for the user.
class ErroModelo : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The snapshot of the model that `a` names (library name or --arquivo), read with the load rules,
// with the command line's overrides applied. Notes about the library file go to `err`.
// Throws ErroModelo.
models::Snapshot carregar_modelo(const Argumentos& a, std::ostream& err);

// Called on the generation thread after each batch event has been written out, with the cancel
// flag: lets a test hold a batch at a known point. The shipped command passes none.
using AoEvento = std::function<void(const engine::EventoLote&, const std::atomic<bool>& cancelado)>;

// Does what `a` asks and returns the exit status. Log lines and summaries go to `out`, progress
// lines and problems (a failed run's reason among them) to `err`. `cancelado` is set (by a signal
// handler) to stop the batch between images; the calling thread is the batch's generation thread.
int executar(const Argumentos& a, std::ostream& out, std::ostream& err,
             const std::atomic<bool>& cancelado, const AoEvento& ao_evento = {});

}  // namespace cli
