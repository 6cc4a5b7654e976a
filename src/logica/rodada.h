// One run started from the window: its inputs, fixed when it starts, and the body of its thread,
// which reports everything through the runner's queue.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/area.h"
#include "engine/lote.h"
#include "logica/gerador.h"

namespace logica {

// Private copies of everything a run needs: nothing the user does in the window after the start
// reaches the run.
struct EntradasRodada {
  std::vector<std::string> mockups;
  std::vector<engine::Area> slots;
  std::string saida;
  std::string formato = "jpg";
  int qualidade = 92;
  std::string nomeacao = std::string(engine::NOMEACAO_NUMERO);  // the naming mode, not its label
  bool pular_existentes = false;
  std::optional<int> limite;  // the one-image test stops after 1
  bool teste = false;
  bool agrupar_arte = false;
};

// The batch a run calls: gerar_lote, or a stand-in in tests.
using FuncaoLote = std::function<engine::ContagemLote(
    const std::vector<std::string>&, const std::vector<engine::Area>&, const std::string&,
    const engine::OpcoesLote&)>;

// The last log line of a full run, from what the batch returned: "Pronto!" or "Parado." with the
// images counted, preceded by the summary of the images when any failed.
std::string linha_do_fim(bool parado, const engine::ContagemLote& contagem,
                         const std::string& saida);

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

// The run's body. Runs on the generation thread: posts the first line, the batch's lines and
// progress, the last line and exactly one final message (MsgFim, or MsgFimTeste for a test that did
// not fail), reading the cancel and pause requests from `g`. Never throws.
void _worker(const EntradasRodada& e, Gerador& g, const FuncaoLote& lote = engine::gerar_lote);

}  // namespace logica
