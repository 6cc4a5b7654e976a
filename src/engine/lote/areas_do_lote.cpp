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
  falta.limite = img.altura();
  return falta;
}

std::vector<std::unique_ptr<AreaDoLote>> areas_do_lote(const LogosDoLote& logos,
                                                       const ComumDasAreas& comum) {
  std::vector<std::unique_ptr<AreaDoLote>> areas;
  for (const Area& a : comum.plano.fixos) areas.push_back(area_de_logo(a, logos, comum));
  for (const Area& a : comum.plano.artes) areas.push_back(area_de_arte(a, comum));
  for (const Area& a : comum.plano.textos) {
    areas.push_back(area_de_texto(a, static_cast<int>(areas.size()) + 1, comum));
  }
  return areas;
}

}  // namespace engine
