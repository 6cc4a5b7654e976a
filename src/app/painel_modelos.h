// The models bar: the combo of saved models and the new, save, load and delete commands.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "app/contexto.h"
#include "logica/config_saida.h"
#include "logica/lista_areas.h"
#include "logica/lista_mockups.h"
#include "logica/planilha_janela.h"
#include "logica/preview.h"
#include "store/catalogo.h"
#include "store/snapshot.h"
#include "tk/var.h"
#include "tk/widget.h"

namespace app {

// The members of a model that the mockups panel owns, reached through functions App wires in.
struct CamposModelo {
  // The "Ver no quadro:" choice, "" for none.
  std::function<std::string()> template_atual;
  // Makes `nome` the "Ver no quadro:" choice, listed or not, without redrawing.
  std::function<void(const std::string& nome)> escolher_template;
  // Refreshes the mockup section from the shared list (summary, entries, choice), which redraws.
  std::function<void()> atualiza_mockups;
};

// Owns the model library in memory and the widgets that show and change it.
class PainelModelos {
 public:
  // Builds the "Meus modelos" frame at the end of `pai`; applying a model changes the shared lists
  // and output settings.
  PainelModelos(Contexto& ctx, const tk::Widget& pai, logica::ListaMockups& mockups,
                logica::ListaAreas& areas, logica::ConfigSaida& saida, logica::Preview& preview);

  // Start-up: reads the library (an unreadable file is set aside and said in the log) and fills the
  // combo.
  void carregar_biblioteca();
  // The model's spreadsheet, stored and applied with it; set by App.
  logica::PlanilhaJanela* planilha = nullptr;
  // Start-up: applies the model used last, when it still exists, without writing the library. A
  // model that cannot be applied leaves the window empty and says why in the log.
  void restaurar_ultimo();

  // The combo's entries: the model names in character-code order.
  void _refresh_modelos_cb();
  // True while the window's configuration differs from the model it was loaded from (or the empty
  // state after "+ Novo", or the state at start when no model was loaded). The "Ver no quadro:"
  // choice does not count: looking at another photo changes nothing to be made.
  bool modificado() const;
  // Takes the window's state as the unmodified one.
  void _marcar_limpo();
  // When the configuration is modified, asks "Salvar as alteracoes no modelo 'X'?" with Salvar,
  // Descartar and Cancelar. True when the caller may go on: nothing was modified, or it was saved
  // (an unnamed one through the name prompt), or discarded; false on Cancelar or a save that did
  // not happen, and then nothing has changed.
  bool _perguntar_se_modificado();
  // "+ Novo": empties the mockups and the areas (asking first about unsaved edits); writes nothing.
  void _novo_modelo();
  // A new stored snapshot of the window's state, sharing nothing with it. Throws
  // logica::QualidadeInvalida when the quality field holds no number, logica::TamanhoInvalido
  // when the size field holds no size.
  models::ModeloGuardado _config_atual() const;
  // Puts the snapshot `c` into the window, all of it or, when it is refused, nothing (the reason
  // goes to the log); true when applied.
  bool _aplicar_config(const models::ModeloGuardado& c);
  // "Salvar modelo": asks the name, then saves.
  void _salvar_modelo();
  void _carregar_modelo();
  void _excluir_modelo();

  // Set by App before the first command.
  CamposModelo campos;

  tk::Var modelo_atual;
  tk::Widget cb_modelo;
  models::Catalogo modelos;
  std::string _ultimo;

 private:
  // Writes `nova` with `ultimo` into the library file; on a failure logs why (`o_que` names what
  // was not done) and returns false, and the caller leaves its state as it was.
  bool _gravar(const models::Catalogo& nova, const std::string& ultimo, const std::string& o_que);
  // Saves the window's state under `nome`, or under the name the user types when none is given.
  // True when the library file holds it.
  bool _salvar_como(const std::optional<std::string>& nome);
  // The configuration as a text, template choice left out; never throws.
  std::string _impressao() const;

  Contexto& ctx_;
  logica::ListaMockups& mockups_;
  logica::ListaAreas& areas_;
  logica::ConfigSaida& saida_;
  logica::Preview& preview_;
  Comandos cmd_;
  // The model the window shows: what the combo goes back to when a chosen model is refused.
  std::string aplicado_;
  // True while a command waits on one of its dialogs, whose event loop can run Ctrl+S again.
  bool ocupado_ = false;
  std::string limpo_;  // _impressao() of the unmodified state
};

}  // namespace app
