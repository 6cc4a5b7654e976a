// A fixed set of worker threads running tasks in submission order; with none, each task runs at
// once on the caller's thread, so one batch loop serves both ways.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

class Pool {
 public:
  explicit Pool(int threads);
  // Waits until every submitted task has run, then ends the threads.
  ~Pool();
  Pool(const Pool&) = delete;
  Pool& operator=(const Pool&) = delete;

  // Queues a task (runs it, without threads); it must not throw.
  void submeter(std::function<void()> tarefa);

 private:
  void trabalhar();

  std::mutex mutex_;
  std::condition_variable tem_tarefa_;
  std::deque<std::function<void()>> fila_;
  bool encerrando_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace engine
