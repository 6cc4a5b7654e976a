// What the area kinds share: the files said to be cut short, and the drawing order.
#include "engine/lote/areas_do_lote.h"

namespace engine {

bool CortesDitos::primeira_vez(const std::string& caminho) {
  std::lock_guard trava(mutex_);
  return ditos_.insert(caminho).second;
}

plataforma::Falha linhas_faltando(const ImagemAberta& img) {
  plataforma::Falha falta{plataforma::TipoFalha::linhas_faltando};
  falta.numero = img.linhas_inteiras();
  falta.limite = img.linhas_no_arquivo();
  return falta;
}

std::vector<std::unique_ptr<AreaDoLote>> areas_do_lote(const LogosDoLote& logos,
                                                       const ComumDasAreas& comum) {
  std::vector<std::unique_ptr<AreaDoLote>> areas;
  for (const std::size_t k : ordem_de_desenho(comum.plano.areas)) {
    const Area& a = comum.plano.areas[k];
    switch (a.tipo) {
      case TipoArea::fixo:
        areas.push_back(area_de_logo(a, logos, comum));
        break;
      case TipoArea::arte:
        areas.push_back(area_de_arte(a, comum));
        break;
      case TipoArea::texto:
        areas.push_back(area_de_texto(a, static_cast<int>(areas.size()) + 1, comum));
        break;
      case TipoArea::outro:  // a kind this program does not know places nothing
        break;
    }
  }
  return areas;
}

}  // namespace engine
