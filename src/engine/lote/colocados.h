// Placed images kept between mockups: on bases of the same size an artwork lands in the same
// pixels, so it is decoded, scaled and turned once instead of once per mockup.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "engine/area.h"
#include "engine/colocacao/encaixe.h"

namespace engine {

// What a placed image depends on: the file, the box in pixels, larg, ancora and angulo, and the
// corners and bend of an area in perspective.
std::string chave_colocado(const std::string& arquivo, const Area& area, int largura_base,
                           int altura_base);

// Share of the machine's physical memory given to placed images, and its bounds. A design placed
// large on a 20 MP photo holds about 20 MB, so the floor keeps a handful and the ceiling about a
// hundred; the ceiling leaves room for other programs on a desktop that has plenty.
inline constexpr std::uint64_t FRACAO_MEMORIA_COLOCADOS = 8;  // one eighth
inline constexpr std::size_t MIN_ORCAMENTO_COLOCADOS = std::size_t{160} << 20;
inline constexpr std::size_t MAX_ORCAMENTO_COLOCADOS = std::size_t{2048} << 20;

// The placed-image budget for a machine with `memoria_fisica` bytes (0 = unknown: the floor).
std::size_t orcamento_colocados(std::uint64_t memoria_fisica);

// A store of placed images within a fixed memory budget. Thread-safe.
class CacheColocados {
 public:
  explicit CacheColocados(std::size_t orcamento_bytes) : orcamento_(orcamento_bytes) {}

  // The placed image under `chave`, made with `fazer` (outside the lock) when it is not kept;
  // kept for later only with `guardar` (nothing later asks for what the last photo places).
  // Runs on a pool worker.
  std::shared_ptr<const Colocado> obter(const std::string& chave,
                                        const std::function<Colocado()>& fazer,
                                        bool guardar = true);

  // Marks the start of a mockup. When the budget is full, entries not used since the last mark
  // make room first, then entries asked for fewer times than the newcomer. A batch walks the
  // artworks in the same order on every mockup: evicting the oldest entry would throw away exactly
  // what the next mockup needs first, and among equals what is kept stays kept.
  void novo_mockup();

  std::size_t bytes_em_uso() const;

 private:
  struct Entrada {
    std::shared_ptr<const Colocado> colocado;
    std::size_t bytes;
    unsigned uso;  // the last mockup that asked for it
  };
  void abrir_espaco(std::size_t bytes, unsigned pedidos_do_novo);

  mutable std::mutex mutex_;
  std::unordered_map<std::string, Entrada> entradas_;
  // How many times each key was asked for in this batch, kept or not: a logo on every image counts
  // more than a design on one image per mockup.
  std::unordered_map<std::string, unsigned> pedidos_;
  std::size_t orcamento_;
  std::size_t em_uso_ = 0;
  unsigned mockup_ = 0;
};

}  // namespace engine
