// The generation runner's thread handling.
#include "logica/gerador.h"

#include <utility>

#include "engine/entrada/imagem.h"

namespace logica {

Gerador::~Gerador() {
  cancelar_.store(true);
  // A paused run wakes to see the cancel.
  pausado_.store(false);
  if (thread_.joinable()) thread_.join();
}

void Gerador::aguardar() {
  if (thread_.joinable()) thread_.join();
}

bool Gerador::iniciar(std::function<void()> tarefa) {
  if (rodando_.load()) return false;
  // The previous run has posted its last message and is ending; reap it before starting another.
  if (thread_.joinable()) thread_.join();
  cancelar_.store(false);
  pausado_.store(false);
  rodando_.store(true);
  thread_ = std::thread([this, tarefa = std::move(tarefa)] {
    try {
      tarefa();
    } catch (...) {
      // The task reports its own failures through the queue; nothing may escape a thread.
    }
    // The batch opened images on this thread: the library's per-thread buffers go with it.
    engine::fim_de_thread();
    rodando_.store(false);
  });
  return true;
}

}  // namespace logica
