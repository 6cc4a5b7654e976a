// The results row. Opening the folder, the gallery and the CSV list come with the results tools and
// do nothing yet.
#include "app/painel_resultados.h"

#include <utility>

namespace app {

PainelResultados::PainelResultados(Contexto& ctx, const tk::Widget& pai, std::function<std::string()> pasta_saida)
    : ctx_(ctx), pasta_saida_(std::move(pasta_saida)), cmd_(ctx.interp) {
  auto l = pai.child("ttk::frame");
  l.pack({"-fill", "x", "-pady", ui::par(4, 0)});
  ui::botao(l, "Abrir pasta", cmd_([this] { _abrir_saida(); })).pack({"-side", "left"});
  ui::botao(l, "Ver resultados", cmd_([this] { _galeria(); })).pack({"-side", "left", "-padx", 4});
  ui::botao(l, "Exportar CSV", cmd_([this] { _exportar_csv(); })).pack({"-side", "left"});
}

void PainelResultados::_abrir_saida() {}
void PainelResultados::_galeria() {}
void PainelResultados::_exportar_csv() {}

}  // namespace app
