// The queue of worker messages from the generation thread to the UI thread.
#pragma once

#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <variant>

#include "engine/lote/lote.h"

namespace logica {

// A line (or lines) for the log pane, line breaks included.
struct MsgLog {
  std::string texto;
};
// The batch counted another image: `feito` of `total`.
struct MsgProgresso {
  int feito = 0;
  int total = 0;
};
// Last message of a full run, or of any run that failed: the output folder, or none after a
// failure.
struct MsgFim {
  std::optional<std::string> saida;
  engine::ContagemLote contagem{};  // what the run made of its images
  std::string erro{};               // why the whole run failed; "" when it ran to its end
};
// Last message of a test run that did not fail: the image to preview, or none when there is none.
struct MsgFimTeste {
  std::optional<std::string> imagem;
};
// Last (and only) message of a run whose output folder cannot take a file: refused before any
// image, as the batch command refuses it; the reason in words.
struct MsgPastaRecusada {
  std::string motivo;
};

// One worker message.
using MensagemWorker = std::variant<MsgLog, MsgProgresso, MsgFim, MsgFimTeste, MsgPastaRecusada>;

// Unbounded FIFO queue, safe between threads: the generation thread puts, the UI thread takes.
class FilaMensagens {
 public:
  // Called from any thread.
  void por(MensagemWorker m) {
    std::lock_guard trava(mutex_);
    itens_.push_back(std::move(m));
  }
  // The oldest message, or nothing when the queue is empty; never waits.
  std::optional<MensagemWorker> tirar() {
    std::lock_guard trava(mutex_);
    if (itens_.empty()) return std::nullopt;
    auto m = std::move(itens_.front());
    itens_.pop_front();
    return m;
  }

 private:
  std::mutex mutex_;
  std::deque<MensagemWorker> itens_;
};

}  // namespace logica
