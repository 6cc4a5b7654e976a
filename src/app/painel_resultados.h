// The results row: open the output folder, the gallery of results, the CSV list.
#pragma once

#include <functional>
#include <string>

#include "app/contexto.h"
#include "tk/photo.h"
#include "tk/widget.h"

namespace app {

// Looks at what runs wrote into the output folder.
class PainelResultados {
 public:
  // Builds the row of three buttons at the end of `pai`. `pasta_saida` gives the output folder field.
  PainelResultados(Contexto& ctx, const tk::Widget& pai, std::function<std::string()> pasta_saida);

  void _abrir_saida();
  void _galeria();
  void _exportar_csv();

  std::vector<tk::Photo> _galeria_thumbs;

 private:
  Contexto& ctx_;
  std::function<std::string()> pasta_saida_;
  Comandos cmd_;
};

}  // namespace app
