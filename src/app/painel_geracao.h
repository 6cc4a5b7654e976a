// The generation tab: output settings, the run buttons, progress, and the log pane.
#pragma once

#include <string>

#include "app/contexto.h"
#include "app/temas.h"
#include "logica/gerador.h"
#include "logica/lista_areas.h"
#include "logica/lista_mockups.h"
#include "tk/photo.h"
#include "tk/timer.h"
#include "tk/var.h"
#include "tk/widget.h"

namespace app {

// Starts runs from the shared lists and the output settings it owns, and shows how they go.
class PainelGeracao {
 public:
  // Builds the "3. Gerar" column (up to the log pane) at the end of `pai`.
  PainelGeracao(Contexto& ctx, const tk::Widget& pai, logica::ListaMockups& mockups, logica::ListaAreas& areas);
  ~PainelGeracao();

  // Appends `texto` to the log pane as it is (callers end their lines with "\n").
  void _info(const std::string& texto);
  // Puts a chosen folder into `var`; a cancelled chooser leaves it as it was.
  void _pick_into(tk::Var& var);
  void _gerar();
  void _gerar_teste();
  void _toggle_pausa();
  // The 120 ms poll of the worker queue: once now, then re-armed for the life of the window.
  void _tick();

  // Recolours the log pane (a plain Tk widget).
  void aplicar_paleta(const Paleta& p);

  tk::Var pasta_saida, formato, qualidade, nomeacao, pular_existentes, agrupar_arte;
  tk::Widget btn_gerar, btn_teste, btn_pausar, prog, lbl_prog, log;
  double _t0 = 0.0;
  tk::Photo _preview_ph;

 private:
  Contexto& ctx_;
  logica::ListaMockups& mockups_;
  logica::ListaAreas& areas_;
  Comandos cmd_;
  logica::Gerador gerador_;
  tk::Timer tique_;
};

}  // namespace app
