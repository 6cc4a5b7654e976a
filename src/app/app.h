// The main window: App builds the frame of the window, makes one panel per feature, shares the
// lists they all show, and wires them together. Behaviour lives in the panels.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/contexto.h"
#include "logica/config_saida.h"
#include "logica/lista_areas.h"
#include "logica/lista_mockups.h"
#include "logica/planilha_janela.h"
#include "logica/preview.h"
#include "tk/interp.h"
#include "tk/timer.h"
#include "tk/widget.h"

namespace app {

class PainelLoja;
class PainelModelos;
class PainelMockups;
class PainelAreas;
class PainelCanvas;
class PainelGeracao;
class PainelResultados;
class PainelTema;

// The one main window, on the UI thread.
class App {
 public:
  // Builds the whole window on `interp`'s root and runs the start-up sequence. Throws on a failure
  // of start-up (the caller shows it in the start-up error box).
  explicit App(tk::Interp& interp, Servicos servicos = {});
  ~App();
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  // ---- the panels ----
  PainelLoja& loja() { return *loja_; }
  PainelModelos& modelos() { return *modelos_; }
  PainelMockups& mockups() { return *mockups_; }
  PainelAreas& areas() { return *areas_; }
  PainelCanvas& canvas() { return *canvas_; }
  PainelGeracao& geracao() { return *geracao_; }
  PainelResultados& resultados() { return *resultados_; }
  PainelTema& tema() { return *tema_; }

  // ---- the data the panels share ----
  logica::ListaMockups lista_mockups;
  logica::ListaAreas lista_areas;
  // The output settings: the generation panel shows them, a model stores and applies them.
  logica::ConfigSaida config_saida;
  logica::Preview preview;  // the canvas draws with it; other panels empty its caches
  // The model's spreadsheet: the areas panel chooses it and the row shown, the canvas draws that
  // row's text, models store it and a run takes its rows.
  logica::PlanilhaJanela planilha;

  // ---- the window's frame (janela.cpp) ----
  // Lays out the two columns, the tabs and the scrolling settings column, makes the panels in them,
  // wires them, and applies the saved theme.
  void _build();
  // Fits the window height to the taller column, within the screen's work area, at the display's
  // scale; a failure keeps the size.
  void _ajustar_altura();
  // Puts the window where the preferences file says it was left, within the screens there are now
  // (maximised again if it was); nothing when it says nothing.
  void _restaurar_lugar();
  // Writes the window's place (its place before it was maximised, when it is) to the preferences.
  void _guardar_lugar();
  // Whether the window is maximised now.
  bool _maximizada();
  // Appends `texto` to the log pane.
  void _info(const std::string& texto) { ctx_.info(texto); }
  // The application-wide wheel: scrolls the settings column; a failure is ignored.
  void _roda_config(int delta);
  // Closing the window: asks whether to stop a run under way, then about unsaved edits. True when
  // the window may close (a run under way has been asked to stop).
  bool _pode_fechar();
  // The title: the program's name, after a "*" while the configuration is modified; then re-armed.
  void _atualizar_titulo();

  tk::Widget root, esquerda, nb, lcanvas, col, col2;

 private:
  Contexto ctx_;
  Comandos cmd_;
  std::string tema_salvo_;  // the theme name read at start, applied by _build
  std::unique_ptr<PainelLoja> loja_;
  std::unique_ptr<PainelModelos> modelos_;
  std::unique_ptr<PainelMockups> mockups_;
  std::unique_ptr<PainelAreas> areas_;
  std::unique_ptr<PainelGeracao> geracao_;
  std::unique_ptr<PainelResultados> resultados_;
  std::unique_ptr<PainelCanvas> canvas_;
  std::unique_ptr<PainelTema> tema_;
  std::optional<bool> marcado_;  // whether the title shows the mark now (none before the first)
  std::optional<plataforma::Retangulo> lugar_normal_;  // the place last seen not maximised
  tk::Timer titulo_;
};

}  // namespace app
