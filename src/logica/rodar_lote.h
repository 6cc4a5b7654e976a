// One batch from start to end, for the window and the batch command alike: the checks, the
// preflight, the batch itself and its ending, reported as typed events to whoever started it.
#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/area.h"
#include "engine/lote/lote.h"
#include "engine/lote/preflight.h"
#include "engine/regras_saida.h"
#include "logica/textos_lote.h"
#include "store/saida.h"
#include "store/snapshot.h"

namespace logica {

// Private copies of everything a run needs: the model's lists and output settings and what this run
// asks beyond them. Nothing the user does after the start reaches the run.
struct EntradasRodada {
  std::vector<std::string> mockups;
  std::vector<engine::Area> slots;
  std::string saida;
  models::Formato formato;  // an unknown one fails the run as the batch would
  int qualidade = engine::QUALIDADE_PADRAO;
  engine::Nomeacao nomeacao = engine::Nomeacao::numero;
  int lado_maior = engine::LADO_MAIOR_ORIGINAL;  // the outputs' longer side (tamanho_saida)
  bool pular_existentes = false;
  bool teste = false;  // the one-image test: a plan of the batch's first image
  bool agrupar_arte = false;
  engine::Parte parte{};  // the share of a batch split over several machines
  // The spreadsheet whose rows are the images (read by the starter), and its name column.
  std::shared_ptr<const engine::Planilha> planilha{};
  std::string coluna_nome{};
};

// A full run of the snapshot `s` as it stands: its lists, folder, format, quality, naming and size;
// nothing skipped, no grouping, the whole batch.
EntradasRodada entradas_do_modelo(const models::Snapshot& s);

// The first reason why the run may not start (mockups, areas): validar_geracao's text.
struct Recusada {
  std::string motivo;
};
// The preflight counts nothing to make.
struct NadaPraGerar {
  engine::RelatorioLote relatorio;
};
// The preflight's summary, asked about before a full run; `parte` is texto_parte's line, or "" for
// a whole batch.
struct Previa {
  Confirmacao confirmacao;
  std::string parte;
};
// The output folder cannot take a file: the run stops before its first image.
struct PastaRecusada {
  std::string motivo;  // the reason, in words
};
// The batch starts now.
struct Inicio {
  bool teste = false;
};
// The run failed as a whole; `motivo` is the failure's own text.
struct FalhaDoLote {
  std::string motivo;
};
// The batch returned: cancelled or not, what it made of its images, where.
struct FimDoLote {
  bool parado = false;
  engine::ContagemLote contagem;
  std::string saida;
  bool teste = false;
};

// Everything a run reports, in the order it happens; the batch's own events (progress included)
// come as they are.
using EventoRodada = std::variant<Recusada, NadaPraGerar, Previa, PastaRecusada, Inicio,
                                  engine::EventoLote, FalhaDoLote, FimDoLote>;

// Where a run reports, and what it asks of its starter. Every member may be left empty.
struct DestinoRodada {
  // Called on the thread of the step that reports (the batch's events: the generation thread).
  std::function<void(const EventoRodada&)> evento;
  // After the preflight: true to go on. None goes on.
  std::function<bool(const Previa&)> confirmar;
  // Read on the generation thread and the pool's workers.
  std::function<bool()> cancelado;
  // Read on the generation thread.
  std::function<bool()> pausado;
};

// The batch a run calls: gerar_lote, or a stand-in in tests.
using FuncaoLote = std::function<engine::ContagemLote(const engine::Plano&, const std::string&,
                                                      const engine::OpcoesLote&)>;

// A run's plan, made once from its entries and handed as it is to every step: the preflight, the
// names, the batch. A plan that cannot be made (an art folder that cannot be read) keeps its reason
// for the batch to report.
struct PlanoRodada {
  std::shared_ptr<const engine::Plano> plano;  // null when planning failed
  std::exception_ptr falha;
};

// The plan of `e`: the whole batch, its part, or the one-image test's one image. Never throws.
PlanoRodada planejar_rodada(const EntradasRodada& e);

// The options the batch of `e` runs with (the window's and the command's alike).
engine::OpcoesLote opcoes_da_rodada(const EntradasRodada& e);

// engine::gerar_lote of a plan.
engine::ContagemLote lote_do_plano(const engine::Plano& plano, const std::string& saida,
                                   const engine::OpcoesLote& opcoes);

// How a run ended.
enum class Desfecho {
  recusada,        // the lists do not allow a run (Recusada)
  nada_pra_gerar,  // the preflight counts nothing (NadaPraGerar)
  desistiu,        // the starter said no to the preflight
  parada_antes,    // cancelled before the batch started
  pasta_recusada,  // the output folder cannot take a file (PastaRecusada)
  falhou,          // the batch failed as a whole (FalhaDoLote)
  terminou,        // the batch returned (FimDoLote)
};

// What a run came to: its ending, and for a batch that returned whether it was cancelled and what
// it made of its images.
struct ResultadoRodada {
  Desfecho desfecho = Desfecho::terminou;
  bool parado = false;
  engine::ContagemLote contagem{};
};

// The checks before a run: the lists (Recusada), then for a full run the preflight (NadaPraGerar,
// or Previa and the starter's answer); a one-image test asks nothing. A preflight that fails itself
// only informs: the run goes on without it and the batch says what is wrong. Returns nothing when
// the run may start. Runs on the thread that may ask the starter (the window's UI thread).
std::optional<Desfecho> preparar_rodada(const EntradasRodada& e, const PlanoRodada& p,
                                        const DestinoRodada& d);

// Everything of a run after preparar_rodada: a cancel that came meanwhile (FimDoLote, stopped,
// nothing counted); the output folder proved writable (PastaRecusada); executar_rodada. Never
// throws. Runs on the generation thread.
ResultadoRodada continuar_rodada(const EntradasRodada& e, const PlanoRodada& p,
                                 const DestinoRodada& d, const FuncaoLote& lote = lote_do_plano);

// The batch and its ending: Inicio, the batch's events, then FimDoLote or FalhaDoLote. Never
// throws. Runs on the generation thread.
ResultadoRodada executar_rodada(const EntradasRodada& e, const PlanoRodada& p,
                                const DestinoRodada& d, const FuncaoLote& lote = lote_do_plano);

// A whole run on one thread: planejar_rodada, preparar_rodada, then continuar_rodada with the same
// plan. The batch command's run; the window makes the same calls, the plan and the checks on its UI
// thread and the rest on the generation thread. Runs on the generation thread (the caller's).
ResultadoRodada rodar_lote(const EntradasRodada& e, const DestinoRodada& d,
                           const FuncaoLote& lote = lote_do_plano);

}  // namespace logica
