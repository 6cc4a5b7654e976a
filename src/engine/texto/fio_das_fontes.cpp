// A thread of its own for Pango: tasks queued, run in turn, waited on by their callers.
#include "engine/texto/fio_das_fontes.h"

#include <condition_variable>
#include <deque>
#include <future>
#include <mutex>
#include <thread>

namespace engine {

namespace {

class FioDasFontes {
 public:
  // Made on first use and never destroyed: the thread must outlive every static destructor that
  // could still draw, and ending it would free the very font map it exists to keep.
  static FioDasFontes& unico() {
    static auto* fio = new FioDasFontes;
    return *fio;
  }

  void executar(const std::function<void()>& tarefa) {
    if (std::this_thread::get_id() == id_) {
      tarefa();
      return;
    }
    std::packaged_task<void()> pacote(tarefa);
    std::future<void> pronto = pacote.get_future();
    {
      std::lock_guard trava(mutex_);
      fila_.push_back(std::move(pacote));
    }
    tem_tarefa_.notify_one();
    pronto.get();
  }

 private:
  FioDasFontes() {
    std::thread fio([this] { rodar(); });
    id_ = fio.get_id();
    fio.detach();
  }

  void rodar() {
    for (;;) {
      std::packaged_task<void()> pacote;
      {
        std::unique_lock trava(mutex_);
        tem_tarefa_.wait(trava, [this] { return !fila_.empty(); });
        pacote = std::move(fila_.front());
        fila_.pop_front();
      }
      pacote();
    }
  }

  std::mutex mutex_;
  std::condition_variable tem_tarefa_;
  std::deque<std::packaged_task<void()>> fila_;
  std::thread::id id_;
};

}  // namespace

void no_fio_das_fontes(const std::function<void()>& tarefa) {
  FioDasFontes::unico().executar(tarefa);
}

}  // namespace engine
