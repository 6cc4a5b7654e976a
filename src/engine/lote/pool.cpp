// Worker threads of the parallel batch path.
#include "engine/lote/pool.h"

#include <vips/vips.h>

namespace engine {

Pool::Pool(int threads) {
  for (int i = 0; i < threads; ++i) threads_.emplace_back([this] { trabalhar(); });
}

Pool::~Pool() {
  {
    std::lock_guard trava(mutex_);
    encerrando_ = true;
  }
  tem_tarefa_.notify_all();
  for (auto& t : threads_) t.join();
}

void Pool::submeter(std::function<void()> tarefa) {
  if (threads_.empty()) {
    tarefa();
    return;
  }
  {
    std::lock_guard trava(mutex_);
    fila_.push_back(std::move(tarefa));
  }
  tem_tarefa_.notify_one();
}

// Runs on a pool worker.
void Pool::trabalhar() {
  for (;;) {
    std::function<void()> tarefa;
    {
      std::unique_lock trava(mutex_);
      tem_tarefa_.wait(trava, [this] { return encerrando_ || !fila_.empty(); });
      if (fila_.empty()) break;  // only when shutting down, after the queue has drained
      tarefa = std::move(fila_.front());
      fila_.pop_front();
    }
    tarefa();
  }
  // The image library keeps per-thread buffers that it frees only when told.
  vips_thread_shutdown();
}

}  // namespace engine
