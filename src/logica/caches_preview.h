// The preview's caches: what a render would otherwise decode or scale again on every mouse motion.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <utility>

#include "engine/imagem.h"

namespace logica {

// The decoded chosen mockup, its canvas-fitted and zoomed copy, and one preview image per area source.
// Owned by the canvas; other panels empty them through the canvas' own operations.
struct CachesPreview {
  // (path, zoom, canvas width, canvas height) -> the scaled base of the last render.
  using ChaveBase = std::tuple<std::string, double, int, int>;
  std::optional<std::pair<ChaveBase, engine::Imagem>> _base_cache;
  // path -> the decoded mockup of the last render.
  std::optional<std::pair<std::string, engine::Imagem>> _src_cache;
  // (kind, source path) -> the source's preview image, or nothing when it has none.
  std::map<std::pair<std::string, std::string>, std::optional<engine::Imagem>> _art_cache;

  // Forgets everything (a new mockup list, a loaded model).
  void esvaziar() {
    _base_cache.reset();
    _src_cache.reset();
    _art_cache.clear();
  }
};

}  // namespace logica
