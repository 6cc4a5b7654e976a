// One run started from the window: the body of its thread, which turns the events of the shared
// run (rodar_lote.h) into the runner's queue messages, and the message at its end. The window
// makes the shared run's two calls: preparar_rodada on its UI thread (the answer to the preflight
// is a modal question, and Tk is touched from that thread alone), then continuar_rodada here.
#pragma once

#include <string>

#include "engine/lote/lote.h"
#include "logica/gerador.h"
#include "logica/rodar_lote.h"

namespace logica {

// How the end of a run is put to the user: a question when everything went well, a warning when
// images failed and others were written, an error when nothing was written or the run failed.
struct AvisoFim {
  enum class Tipo { pronto, aviso, erro };
  Tipo tipo = Tipo::pronto;
  std::string titulo;
  std::string texto;
  bool abrir_pasta = false;  // the text asks (yes or no) whether to open the output folder
};

// The message at the end of a run that was not cancelled, from what it made of its images and the
// failure of the whole run ("" when it ran to its end).
AvisoFim aviso_do_fim(const engine::ContagemLote& contagem, const std::string& erro);

// The window's sink for a run: log lines and progress as queue messages of `g`, the cancel and
// pause requests read from it. Reports what follows the checks (continuar_rodada's events); the
// checks themselves are said by the window on its UI thread.
DestinoRodada destino_da_janela(Gerador& g);

// The run's body: continuar_rodada with destino_da_janela and the plan the checks read. Runs on the
// generation thread: posts the first line, the batch's lines and progress, the ending and exactly
// one final message (MsgFim, MsgFimTeste for a test that did not fail, or MsgPastaRecusada alone).
// Never throws.
void _worker(const EntradasRodada& e, const PlanoRodada& plano, Gerador& g,
             const FuncaoLote& lote = lote_do_plano);

}  // namespace logica
