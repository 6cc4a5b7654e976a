// The queue of worker messages from the generation thread to the UI thread.
#pragma once

#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace app {

// One worker message: a kind ("log", "prog2", "fim", "fim_teste") and its value.
struct MensagemWorker {
  std::string tipo;
  // Nothing, a text (log line, output folder, image path) or (done, total).
  std::variant<std::monostate, std::string, std::pair<int, int>> valor;
};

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

}  // namespace app
