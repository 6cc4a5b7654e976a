// Placed images kept between mockups: on bases of the same size an artwork lands in the same pixels,
// so it is decoded, scaled and turned once instead of once per mockup.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "engine/area.h"
#include "engine/encaixe.h"

namespace engine {

// What a placed image depends on: the file, the box in pixels, larg, ancora and angulo.
std::string chave_colocado(const std::string& arquivo, const Area& area, int largura_base,
                           int altura_base);

// A store of placed images within a fixed memory budget. Thread-safe.
class CacheColocados {
 public:
  explicit CacheColocados(std::size_t orcamento_bytes) : orcamento_(orcamento_bytes) {}

  // The placed image under `chave`, made with `fazer` (outside the lock) when it is not kept.
  // Runs on a pool worker.
  std::shared_ptr<const Colocado> obter(const std::string& chave,
                                        const std::function<Colocado()>& fazer);

  // Marks the start of a mockup. When the budget is full, only entries not used since the last
  // mark make room: a batch walks the artworks in the same order on every mockup, and evicting the
  // oldest entry there would throw away exactly what the next mockup needs first.
  void novo_mockup();

  std::size_t bytes_em_uso() const;

 private:
  struct Entrada {
    std::shared_ptr<const Colocado> colocado;
    std::size_t bytes;
    unsigned uso;
  };
  void abrir_espaco(std::size_t bytes);

  mutable std::mutex mutex_;
  std::unordered_map<std::string, Entrada> entradas_;
  std::size_t orcamento_;
  std::size_t em_uso_ = 0;
  unsigned mockup_ = 0;
};

}  // namespace engine
