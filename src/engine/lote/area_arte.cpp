// A design from a folder: image i of a photo takes the folder's i-th file (or its row's file).
#include "engine/lote/areas_do_lote.h"

namespace engine {

namespace {

class AreaArte final : public AreaDoLote {
 public:
  AreaArte(const Area& area, const ComumDasAreas& comum) : AreaDoLote(area), comum_(comum) {}

  std::shared_ptr<const Colocado> colocar(const FotoDoLote& foto, int i,
                                          std::vector<Corte>& cortes) const override {
    const std::string arte = comum_.plano.arte_da_linha(area(), i);
    return comum_.colocados.obter(
        chave_colocado(arte, area(), foto.largura, foto.altura),
        [&] {
          const ImagemAberta aberta = abrir_imagem(arte, Acesso::sequencial, Uso::arte);
          if (aberta.cortada() && comum_.cortes.primeira_vez(arte)) {
            cortes.push_back({nome_arquivo(arte), linhas_faltando(aberta)});
          }
          return engine::colocar(aberta.rgba(), area(), foto.largura, foto.altura);
        },
        foto.guardar);
  }

 private:
  ComumDasAreas comum_;
};

}  // namespace

std::unique_ptr<AreaDoLote> area_de_arte(const Area& area, const ComumDasAreas& comum) {
  return std::make_unique<AreaArte>(area, comum);
}

}  // namespace engine
