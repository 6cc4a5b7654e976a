// Results tools: output folder, gallery, CSV list. These handlers come with the results tools and do
// nothing yet.
#include "app/app.h"

namespace app {

void App::_abrir_saida() {}
void App::_galeria() {}
void App::_exportar_csv() {}

}  // namespace app
