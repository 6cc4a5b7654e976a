// The model library's commands. The combo box is filled here; new, save, load, delete and apply come
// with the model library and do nothing yet.
#include <algorithm>

#include "app/app.h"

namespace app {

void App::_refresh_modelos_cb() {
  std::vector<std::string> nomes;
  if (modelos.is_object()) {
    for (const auto& item : modelos.items()) nomes.push_back(item.key());
  }
  // Byte order of UTF-8 is code point order: upper case before lower case, accents after z.
  std::sort(nomes.begin(), nomes.end());
  std::vector<tk::TclObj> valores(nomes.begin(), nomes.end());
  cb_modelo.configure({"-values", tk::TclObj::list(valores)});
}

void App::_novo_modelo() {}
void App::_salvar_modelo() {}
void App::_carregar_modelo() {}
void App::_excluir_modelo() {}
void App::_aplicar_config(const nlohmann::ordered_json&) {}

}  // namespace app
