// The preview's picture: the chosen photo fitted to the canvas and zoomed, with every area's
// artwork composited by the batch's own placement and compositing, in the batch's drawing order,
// and the caches that keep a render from reading files.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/area.h"
#include "engine/colocacao/colocacao_cantos.h"
#include "engine/colocacao/encaixe.h"
#include "engine/entrada/imagem.h"

namespace logica {

class PlanilhaJanela;

// Largest photo kept decoded for the preview, and largest artwork preview.
inline constexpr int MAX_FOTO_PREVIEW = 1400;
inline constexpr int MAX_ARTE_PREVIEW = 1000;

// What a render shows.
struct Quadro {
  enum class Estado { sem_mockup, nao_encontrado, ok };
  Estado estado = Estado::sem_mockup;
  engine::Imagem imagem;  // the working image when `ok`
};

// Composes preview pictures on the UI thread. Owns the three caches of the preview and empties them
// only through the operations named after the commands that must empty them.
class Preview {
 public:
  // The picture of the photo at `caminho` (nothing: no photo chosen) for a canvas of cw x ch at
  // `zoom`, with `areas` composited as the batch composites an output of that photo, in its order
  // (engine::ordem_de_desenho): at the photo's own size it is the batch's output. Reads files only
  // when the photo or an area's source is not cached.
  Quadro compor(const std::optional<std::string>& caminho, const std::vector<engine::Area>& areas,
                int cw, int ch, double zoom);

  // The preview image of an area's source for the photo at `caminho`: its logo (per-mockup or
  // default) or the first image of its art folder, at most MAX_ARTE_PREVIEW on a side; null when
  // there is none or it cannot be read (remembered until the artwork cache is emptied).
  std::shared_ptr<const engine::Imagem> _art_preview(const engine::Area& area,
                                                     const std::optional<std::string>& caminho);

  // "Remover este": the photo and the scaled base go.
  void esvaziar_foto();
  // Undo, a kind switch, a source chosen, per-mockup logos saved: the artwork previews go.
  void esvaziar_artes();
  // A new model or a model applied: everything goes.
  void esvaziar() {
    esvaziar_foto();
    esvaziar_artes();
  }

  // Whether the caches hold something (for tests of the emptying rules).
  bool tem_foto() const { return _src_cache.has_value(); }
  bool tem_base() const { return _base_cache.has_value(); }
  std::size_t artes() const { return _art_cache.size(); }
  // Bytes of pixels the caches hold (the photo, the scaled base, the artwork previews, the placed
  // art).
  std::size_t bytes() const;

  // The spreadsheet whose row shown fills the text areas (set by the window; null: none).
  const PlanilhaJanela* planilha = nullptr;

 private:
  // (path, zoom to 3 decimals, canvas width, canvas height): what the scaled base depends on.
  using ChaveBase = std::tuple<std::string, double, int, int>;
  std::optional<std::pair<ChaveBase, engine::Imagem>> _base_cache;
  std::optional<std::pair<std::string, engine::Imagem>> _src_cache;
  std::map<std::pair<engine::TipoArea, std::string>, std::shared_ptr<const engine::Imagem>>
      _art_cache;
  // Placed artwork of the last render, by source, scaled size and angle: a move that keeps an
  // area's size and angle, or a render of another area, reuses it instead of scaling and turning
  // again.
  std::map<std::string, std::shared_ptr<engine::Colocado>> colocados_;
  // Artwork previews made ready for perspective, by source (as the batch places them, from the
  // whole design): a corner drag places the artwork again on every motion, from these.
  std::map<std::string, std::shared_ptr<const engine::DesignEmPerspectiva>> preparados_;
  // Draws text area `area` with the row shown onto `img`, as the batch draws it.
  void compor_texto(engine::Imagem& img, const engine::Area& area) const;
};

}  // namespace logica
