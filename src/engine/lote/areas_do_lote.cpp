// What the area kinds share: the files said to be cut short, and the drawing order.
#include "engine/lote/areas_do_lote.h"

namespace engine {

// The insert runs under the lock, so when two workers report the same file at once only one of
// them gets true and the file is said once.
bool CortesDitos::primeira_vez(const std::string& caminho) {
  std::lock_guard trava(mutex_);
  return ditos_.insert(caminho).second;
}

// For example, a file whose height is 3000 rows but which holds 1200 whole rows gives numero 1200
// and limite 3000.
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
    // Counted from the areas already kept, so an unknown kind skipped earlier takes no number:
    // with the second area in order of kind outro, the third gets indice 2.
    const int indice = static_cast<int>(areas.size()) + 1;
    TipoDaArea tipo;
    switch (a.tipo) {
      case TipoArea::fixo:
        // Captures copy comum, a struct of references, and keep logos by reference, so the plan,
        // the cache, the logos and the area must outlive every area made here.
        tipo = [&logos, comum](const Area& b) { return area_de_logo(b, logos, comum); };
        break;
      case TipoArea::arte:
        tipo = [comum](const Area& b) { return area_de_arte(b, comum); };
        break;
      case TipoArea::texto:
        tipo = [indice, comum](const Area& b) { return area_de_texto(b, indice, comum); };
        break;
      case TipoArea::outro:  // a kind this program does not know places nothing
        continue;
    }
    // The smart-object wrapper keeps tipo and calls it again for each image, with the fitted area
    // on a layered file and the plain area on a photo.
    areas.push_back(a.camada_psd ? area_de_objeto_psd(a, std::move(tipo)) : tipo(a));
  }
  return areas;
}

}  // namespace engine
