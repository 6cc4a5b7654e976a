// The generation tab: output settings, the run buttons, progress, and the log pane.
#pragma once

#include <optional>
#include <string>

#include "app/contexto.h"
#include "app/temas.h"
#include "logica/config_saida.h"
#include "logica/gerador.h"
#include "logica/lista_areas.h"
#include "logica/lista_mockups.h"
#include "logica/planilha_janela.h"
#include "logica/rodada.h"
#include "logica/rodar_lote.h"
#include "plataforma/arquivos.h"
#include "tk/photo.h"
#include "tk/timer.h"
#include "tk/var.h"
#include "tk/widget.h"

namespace app {

// Starts runs from the shared lists and the output settings it owns, and shows how they go.
class PainelGeracao {
 public:
  // Builds the "3. Gerar" column (up to the log pane) at the end of `pai`. Its output fields show
  // `saida` and keep it in step: every write of a field is copied into it, and its `mudou` puts it
  // back into the fields.
  PainelGeracao(Contexto& ctx, const tk::Widget& pai, logica::ListaMockups& mockups,
                logica::ListaAreas& areas, logica::ConfigSaida& saida);
  ~PainelGeracao();

  // The model's spreadsheet, whose rows a run makes; set by App.
  const logica::PlanilhaJanela* planilha = nullptr;

  // Appends `texto` to the log pane as it is (callers end their lines with "\n").
  void _info(const std::string& texto);
  // Puts a chosen folder into `var`; a cancelled chooser leaves it as it was.
  void _pick_into(tk::Var& var);

  // True when a run may start; otherwise the "Faltou" box has said why.
  bool _validar_geracao();
  // The checks of the run `e` and, for a full run, the preflight summary of its plan
  // (logica::preparar_rodada), said in boxes; true when the run may start (confirmed, a test, or
  // the analysis itself failed).
  bool _confirmar_prevoo(const logica::EntradasRodada& e, const logica::PlanoRodada& plano);
  // "GERAR MOCKUPS" while idle: validate, confirm, start a full run.
  void _gerar();
  // "Testar 1": validate and start a one-image run into the program's temporary folder, never the
  // output folder: the test is looked at, not kept, and must not replace or count as an output.
  void _gerar_teste();
  // The pause button: pauses or resumes the run.
  void _toggle_pausa();
  // "CANCELAR": asks the run to stop and waits for its final message.
  void _cancelar_gerar();
  // Back to the idle state of the three run buttons.
  void _restaurar_botoes();
  // The progress text of `feito` of `total`, with the time left since `_t0`.
  std::string _fmt_eta(int feito, int total) const;
  // The 120 ms poll of the worker queue: once now, then re-armed for the life of the window.
  void _tick();
  // Shows the test's image in a window of its own; opens it with the desktop when it cannot be
  // read.
  void _preview_teste(const std::string& caminho);

  // True while a run's thread is under way.
  bool rodando() const { return gerador_.rodando(); }

  // Recolours the log pane (a plain Tk widget) and remembers the palette for the test preview.
  void aplicar_paleta(const Paleta& p);

  // The widgets' bindings; pasta_saida, formato, qualidade, nomeacao and tamanho mirror the shared
  // output settings, which are what the run and the other panels read.
  tk::Var pasta_saida, formato, qualidade, nomeacao, tamanho, pular_existentes, agrupar_arte;
  tk::Widget btn_gerar, btn_teste, btn_pausar, prog, lbl_prog, log;
  tk::Widget spin_qualidade;  // "Qual", disabled while the format is PNG
  double _t0 = 0.0;
  tk::Photo _preview_ph;
  tk::Widget janela_teste;  // the last test preview window

 private:
  // Puts the shared output settings into their fields.
  void _mostrar_saida();
  // The run inputs as they are now; nothing (and the message said) when the quality field holds no
  // quality (logica::ler_qualidade) or the size field no size (logica::ler_tamanho).
  std::optional<logica::EntradasRodada> _ler_entradas(bool teste) const;
  // Clears the flags, notes the start time and starts `e` on the generation thread.
  void _iniciar(logica::EntradasRodada e, logica::PlanoRodada plano);
  // Handles one message of the queue other than a log line.
  void _tratar(const logica::MensagemWorker& m);
  // The question, warning or error at the end of a run that was not cancelled.
  void _avisar_fim(const logica::AvisoFim& aviso, const std::optional<std::string>& saida);

  Contexto& ctx_;
  logica::ListaMockups& mockups_;
  logica::ListaAreas& areas_;
  logica::ConfigSaida& saida_;
  Comandos cmd_;
  const tk::Command* cmd_gerar_ = nullptr;
  const tk::Command* cmd_cancelar_ = nullptr;
  const tk::Command* cmd_destruir_ = nullptr;  // destroys the window named by its word
  const tk::Command* cmd_abrir_ = nullptr;     // opens the file named by its word with the desktop
  Paleta paleta_;
  bool no_tique_ = false;                // a poll is under way (see _tick)
  std::optional<double> pausado_desde_;  // the clock when the run was paused
  std::string texto_parada_;  // "%d / %d" of the last progress, kept when a run stops short
  // Where "Testar 1" writes; removed at the program's exit, after the run's thread has ended.
  plataforma::PastaTemporaria pasta_teste_{"marvessa-teste-"};
  logica::Gerador gerador_;
  tk::Timer tique_;
};

}  // namespace app
