// The mockup list: adding, clearing and removing photos, and the output folder chooser. These
// handlers come with the mockup list and do nothing yet.
#include "app/app.h"

namespace app {

void App::_add_pasta() {}
void App::_add_arquivos() {}
void App::_limpar_mockups() {}
void App::_remover_mockup() {}
void App::_pick_into(tk::Var&) {}

}  // namespace app
