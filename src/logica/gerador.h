// The generation runner: one background thread per run, its pause and cancel flags, and its queue.
#pragma once

#include <atomic>
#include <functional>
#include <thread>

#include "logica/fila.h"

namespace logica {

// Runs one batch at a time off the UI thread. The UI thread starts runs, sets and clears the flags
// and drains the queue; the run's thread only reads the flags and posts messages.
class Gerador {
 public:
  Gerador() = default;
  // Cancels a run still under way and waits for it: the images in flight finish and nothing is left
  // half-written when the window closes.
  ~Gerador();
  Gerador(const Gerador&) = delete;
  Gerador& operator=(const Gerador&) = delete;

  // Starts `tarefa` on a new thread with both flags clear; false (and nothing started) while the
  // previous run's thread is still running. `tarefa` runs on the generation thread and posts its
  // messages through `fila()`.
  bool iniciar(std::function<void()> tarefa);
  // True from iniciar until the run's task has returned.
  bool rodando() const { return rodando_.load(); }
  // Waits for the last run's thread to end. Only for a run whose final message has been taken: its
  // thread has nothing left to do but end.
  void aguardar();

  void cancelar() { cancelar_.store(true); }
  void pausar(bool sim) { pausado_.store(sim); }
  // Clears both requests, once a run is over.
  void limpar() {
    cancelar_.store(false);
    pausado_.store(false);
  }
  // Read from the generation thread and the pool's workers.
  bool cancelado() const { return cancelar_.load(); }
  bool pausado() const { return pausado_.load(); }

  FilaMensagens& fila() { return fila_; }

 private:
  FilaMensagens fila_;
  std::atomic<bool> cancelar_{false};
  std::atomic<bool> pausado_{false};
  std::atomic<bool> rodando_{false};
  std::thread thread_;
};

}  // namespace logica
