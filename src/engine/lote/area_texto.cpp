// A text from the spreadsheet: image i shows row i's cell, drawn in the area's font.
#include "engine/lote/areas_do_lote.h"
#include "engine/texto/desenho_texto.h"

namespace engine {

namespace {

class AreaTexto final : public AreaDoLote {
 public:
  AreaTexto(const Area& area, int indice, const ComumDasAreas& comum)
      : AreaDoLote(area), indice_(indice), comum_(comum) {}

  // A row's words are kept like an artwork: the next mockup of the same size places them again,
  // and numbers repeat within a team.
  std::shared_ptr<const Colocado> colocar(const FotoDoLote& foto, int i,
                                          std::vector<Corte>& cortes) const override {
    const std::string texto = comum_.plano.texto_da_linha(area(), i);
    if (texto.empty()) return nullptr;
    // Asked for every image, not once per drawing: a drawing kept for the next photo is no excuse
    // to say nothing on its image.
    if (std::string faltam = caracteres_sem_fonte(area(), texto); !faltam.empty()) {
      plataforma::Falha sem_fonte{plataforma::TipoFalha::caracteres_sem_fonte, "",
                                  std::move(faltam)};
      sem_fonte.numero = i + 1;
      cortes.push_back({"", std::move(sem_fonte)});
    }
    const std::string chave = "\ntexto " + std::to_string(indice_) + "\n" + texto;
    return comum_.colocados.obter(
        chave_colocado(chave, area(), foto.largura, foto.altura),
        [&] { return colocar_texto(comum_.plano, area(), i, foto.largura, foto.altura).value(); },
        foto.guardar);
  }

 private:
  int indice_;
  ComumDasAreas comum_;
};

}  // namespace

std::unique_ptr<AreaDoLote> area_de_texto(const Area& area, int indice,
                                          const ComumDasAreas& comum) {
  return std::make_unique<AreaTexto>(area, indice, comum);
}

std::optional<Colocado> colocar_texto(const Plano& plano, const Area& area, int i, int largura,
                                      int altura) {
  return colocar_texto(area, plano.texto_da_linha(area, i), largura, altura);
}

}  // namespace engine
