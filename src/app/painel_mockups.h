// The mockup section: adding and clearing photos, the summary line and the "Ver no quadro:" choice.
#pragma once

#include <optional>
#include <string>

#include "app/contexto.h"
#include "logica/avisos.h"
#include "logica/lista_mockups.h"
#include "logica/preview.h"
#include "tk/var.h"
#include "tk/widget.h"

namespace app {

// Edits the shared mockup list and owns the choice of the photo shown on the canvas.
class PainelMockups {
 public:
  // Builds the "1. Mockups" section at the end of `pai`.
  PainelMockups(Contexto& ctx, const tk::Widget& pai, logica::ListaMockups& mockups,
                logica::Preview& preview);

  void _add_pasta();
  void _add_arquivos();
  void _limpar_mockups();
  void _remover_mockup();
  // Summary, entries and choice from the list (a choice still listed stays), then tells the list's
  // listeners (the canvas redraws).
  void _atualiza_mockups();
  // The full path of the photo chosen for the canvas: the first of the list whose file name is the
  // choice; nothing when none is (the empty choice included).
  std::optional<std::string> _template_path() const;

  // Told when another photo is chosen for the canvas.
  logica::Avisos template_mudou;

  tk::Var resumo_mockups;
  tk::Var template_atual;
  tk::Widget cb_template;

 private:
  Contexto& ctx_;
  logica::ListaMockups& mockups_;
  logica::Preview& preview_;
  Comandos cmd_;
};

}  // namespace app
