// The gallery's pictures, decoded shrunk on threads of their own so the window never waits for
// them.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/entrada/imagem.h"

namespace logica {

// One picture decoded: its place in the list, and its pixels or nothing when the file failed.
struct Miniatura {
  int indice = 0;
  std::optional<engine::Imagem> imagem;
};

// Decodes a list of images shrunk to fit a box, in list order, on a few threads; the UI thread
// takes the pictures as they come. Dropping it stops the work (the decodes under way finish).
class CargaMiniaturas {
 public:
  CargaMiniaturas(std::vector<std::string> caminhos, int lado, int threads);
  ~CargaMiniaturas();
  CargaMiniaturas(const CargaMiniaturas&) = delete;
  CargaMiniaturas& operator=(const CargaMiniaturas&) = delete;

  // Up to `max` of the pictures decoded so far, in the order they were finished; never waits.
  std::vector<Miniatura> tirar(std::size_t max = SIZE_MAX);
  // True once every picture has been decoded (or has failed) and taken.
  bool terminada();

 private:
  // Runs on a decoding thread.
  void trabalhar();

  const std::vector<std::string> caminhos_;
  const int lado_;
  std::atomic<int> proximo_{0};
  std::atomic<bool> parar_{false};
  std::mutex mutex_;
  std::deque<Miniatura> prontas_;
  int entregues_ = 0;  // UI thread only
  std::vector<std::thread> threads_;
};

}  // namespace logica
