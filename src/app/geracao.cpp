// Generation control: the run buttons and the 120 ms poll of the worker queue. The run itself comes
// with generation control; for now the poll only keeps its rhythm.
#include "app/app.h"

namespace app {

void App::_gerar() {}
void App::_gerar_teste() {}
void App::_toggle_pausa() {}

void App::_tick() {
  // Re-armed from inside its own callback: assigning the new timer is safe there (tk::Timer).
  tique_ = tk::Timer(interp, 120, [this] { _tick(); });
}

void App::_abrir_arquivo(const std::string& caminho) {
  try {
    servicos.abrir_arquivo(caminho);
  } catch (const std::exception&) {
    // Opening a file or folder for a look is a convenience: a failure says nothing.
  }
}

}  // namespace app
