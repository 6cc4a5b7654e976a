// The models bar: the combo of saved models and the new, save and delete commands.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "app/contexto.h"
#include "store/models.h"
#include "tk/var.h"
#include "tk/widget.h"

namespace app {

// Owns the model library in memory and the widgets that show and change it.
class PainelModelos {
 public:
  // Builds the "Meus modelos" frame at the end of `pai`.
  PainelModelos(Contexto& ctx, const tk::Widget& pai);

  // Start-up: reads the library (an unreadable file is set aside and said in the log) and fills the combo.
  void carregar_biblioteca();
  // Start-up: applies the model used last, when it still exists, without writing the library.
  void restaurar_ultimo();

  void _refresh_modelos_cb();
  void _novo_modelo();
  void _salvar_modelo();
  void _carregar_modelo();
  void _excluir_modelo();
  void _aplicar_config(const nlohmann::ordered_json& c);

  tk::Var modelo_atual;
  tk::Widget cb_modelo;
  models::Modelos modelos = models::Modelos::object();
  std::string _ultimo;

 private:
  Contexto& ctx_;
  Comandos cmd_;
};

}  // namespace app
