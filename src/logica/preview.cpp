// The preview's picture and its caches.
#include "logica/preview.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <set>

#include "engine/colocacao/mapa_cantos.h"
#include "engine/entrada/miniatura.h"
#include "engine/texto/desenho_texto.h"
#include "logica/planilha_janela.h"
#include "logica/vista.h"

namespace logica {

namespace {

engine::Imagem copia(const engine::Imagem& img) {
  engine::Imagem c(img.largura(), img.altura());
  if (img.bytes() > 0) std::memcpy(c.linha(0), img.linha(0), img.bytes());
  return c;
}

// `img` resized to largura x altura with the Lanczos filter, or itself when it already has that
// size.
engine::Imagem redimensionada(engine::Imagem img, int largura, int altura) {
  if (img.largura() == largura && img.altura() == altura) return img;
  return engine::materializar(engine::redimensionar(img.como_vips(), largura, altura));
}

// What an area shows on the photo at `caminho`: its kind as stored and its effective source (the
// per-mockup logo, the default logo or the art folder), plus the mockup's short name for a fixed
// logo.
struct Fonte {
  std::pair<engine::TipoArea, std::string> chave;
  std::string mockup;
};

Fonte fonte_de(const engine::Area& area, const std::optional<std::string>& caminho) {
  Fonte f;
  if (area.tipo == engine::TipoArea::fixo) {
    f.mockup = caminho ? engine::nome_curto(*caminho) : std::string();
    f.chave = {area.tipo, engine::_logo_para_mockup(area, f.mockup)};
  } else {
    f.chave = {area.tipo, area.fonte()};
  }
  return f;
}

}  // namespace

std::shared_ptr<const engine::Imagem> Preview::_art_preview(
    const engine::Area& area, const std::optional<std::string>& caminho) {
  const Fonte f = fonte_de(area, caminho);
  const auto& chave = f.chave;
  const std::string& mockup = f.mockup;
  if (const auto it = _art_cache.find(chave); it != _art_cache.end()) return it->second;
  std::shared_ptr<const engine::Imagem> imagem;
  try {
    if (const auto aberta = engine::primeira_imagem(area, mockup)) {
      const vips::VImage rgba = aberta->rgba();
      const auto [w, h] = caber(rgba.width(), rgba.height(), MAX_ARTE_PREVIEW, MAX_ARTE_PREVIEW);
      imagem = std::make_shared<const engine::Imagem>(engine::materializar(
          w == rgba.width() && h == rgba.height() ? rgba : engine::redimensionar(rgba, w, h)));
    }
  } catch (const std::exception&) {
    // A source that gives no image is drawn as outline and name only; it is not tried again until
    // the artwork cache is emptied.
    imagem.reset();
  }
  _art_cache[chave] = imagem;
  return imagem;
}

Quadro Preview::compor(const std::optional<std::string>& caminho,
                       const std::vector<engine::Area>& areas, int cw, int ch, double zoom) {
  Quadro q;
  if (!caminho) return q;
  const ChaveBase chave{*caminho, zoom_da_chave(zoom), cw, ch};
  if (!_base_cache || _base_cache->first != chave) {
    if (!_src_cache || _src_cache->first != *caminho) {
      try {
        _src_cache.emplace(*caminho,
                           engine::abrir_reduzida(*caminho, MAX_FOTO_PREVIEW, MAX_FOTO_PREVIEW));
      } catch (const std::exception&) {
        // Both caches keep what they had; the next render tries the file again.
        q.estado = Quadro::Estado::nao_encontrado;
        return q;
      }
    }
    const engine::Imagem& foto = _src_cache->second;
    const auto [fw, fh] = caber(foto.largura(), foto.altura(), cw, ch);
    const auto [zw, zh] = com_zoom(fw, fh, zoom);
    _base_cache.emplace(chave, redimensionada(redimensionada(copia(foto), fw, fh), zw, zh));
  }
  q.imagem = copia(_base_cache->second);
  q.estado = Quadro::Estado::ok;

  const int w = q.imagem.largura();
  const int h = q.imagem.altura();
  std::set<std::string> usados, usados_prontos;
  for (const std::size_t indice : engine::ordem_de_desenho(areas)) {
    const engine::Area& area = areas[indice];
    if (area.tipo == engine::TipoArea::texto) {
      compor_texto(q.imagem, area);
      continue;
    }
    const auto arte = _art_preview(area, caminho);
    if (!arte) continue;
    try {
      const auto [tipo, fonte] = fonte_de(area, caminho).chave;
      const engine::Geometria g =
          engine::geometria_colocacao(arte->largura(), arte->altura(), area, w, h);
      // Keyed by what the placed pixels depend on, not by where they land: dragging an area moves
      // its placed artwork instead of scaling and turning it again on every motion. A placement
      // larger than the photo is made only where it lands, so it is kept for that spot alone.
      std::string chave_posto = std::to_string(static_cast<int>(tipo)) + '\n' + fonte + '\n' +
                                std::to_string(g.nw) + 'x' + std::to_string(g.nh) + '@' +
                                std::to_string(area.angulo);
      const bool perspectiva = engine::em_perspectiva(area);
      if (perspectiva ||
          static_cast<std::int64_t>(g.nw) * g.nh > static_cast<std::int64_t>(w) * h) {
        chave_posto += '/' + std::to_string(g.cxc) + ',' + std::to_string(g.cyc) + '/' +
                       std::to_string(w) + 'x' + std::to_string(h);
      }
      // An area in perspective lands where its corners are: its placed pixels are made for them.
      if (perspectiva) chave_posto += '/' + engine::chave_perspectiva(area);
      auto& posto = colocados_[chave_posto];
      if (perspectiva) {
        const std::string chave_pronto = std::to_string(static_cast<int>(tipo)) + '\n' + fonte;
        usados_prontos.insert(chave_pronto);
        auto& pronto = preparados_[chave_pronto];
        if (!pronto) pronto = std::make_shared<engine::DesignEmPerspectiva>(arte->como_vips());
        if (!posto) {
          posto = std::make_shared<engine::Colocado>(
              engine::colocar_em_perspectiva(*pronto, area, w, h));
        }
      }
      if (!posto)
        posto = std::make_shared<engine::Colocado>(engine::colocar(arte->como_vips(), area, w, h));
      if (!perspectiva) {
        const auto [px, py] = g.canto(posto->largura(), posto->altura());
        posto->mover_para(px, py);
      }
      usados.insert(chave_posto);
      // Realism is read from the photo without artwork, as the batch reads it; its field is small
      // at preview size, so it is made again on every render rather than kept.
      engine::compor_colocado(q.imagem, *posto, area, _base_cache->second);
    } catch (const std::exception&) {
      // An area that cannot be placed (a box of absurd size) is drawn as outline only.
    }
  }
  // Only what this render used stays: one placed artwork per area at most.
  std::erase_if(colocados_, [&](const auto& par) { return !usados.contains(par.first); });
  std::erase_if(preparados_, [&](const auto& par) { return !usados_prontos.contains(par.first); });
  return q;
}

std::size_t Preview::bytes() const {
  std::size_t total = 0;
  if (_src_cache) total += _src_cache->second.bytes();
  if (_base_cache) total += _base_cache->second.bytes();
  for (const auto& [chave, img] : _art_cache) total += img ? img->bytes() : 0;
  for (const auto& [chave, posto] : colocados_) total += posto->bytes();
  for (const auto& [chave, pronto] : preparados_) total += pronto->bytes();
  return total;
}

void Preview::compor_texto(engine::Imagem& img, const engine::Area& area) const {
  if (!planilha || !planilha->lida() || !area.texto || !_base_cache) return;
  const engine::Planilha& p = *planilha->lida();
  const auto coluna = p.coluna(area.texto->coluna);
  if (!coluna) return;
  const std::string texto = engine::texto_da_celula(
      *area.texto, p.celula(static_cast<std::size_t>(planilha->linha()), *coluna));
  try {
    const auto posto = engine::colocar_texto(area, texto, img.largura(), img.altura());
    if (posto) engine::compor_colocado(img, *posto, area, _base_cache->second);
  } catch (const std::exception&) {
    // A font that cannot be read or a box of absurd size: outline and name only, as for artworks.
  }
}

void Preview::esvaziar_foto() {
  _src_cache.reset();
  _base_cache.reset();
}

void Preview::esvaziar_artes() {
  _art_cache.clear();
  colocados_.clear();
  preparados_.clear();
}

}  // namespace logica
