// The batch: a plan's images made on a worker pool (or one after the other), as typed events.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/area.h"
#include "engine/entrada/imagem.h"
#include "engine/lote/eventos.h"
#include "engine/lote/parte.h"
#include "engine/lote/plano.h"
#include "engine/regras_saida.h"
#include "engine/texto/planilha.h"

namespace engine {

// Optional parameters of a batch, with their defaults. The first group shapes the plan (names,
// rows, the part); the rest how it runs.
struct OpcoesLote {
  FormatoSaida fmt = FormatoSaida::jpeg;
  int qual = QUALIDADE_PADRAO;  // JPEG quality, from QUALIDADE_MIN to QUALIDADE_MAX
  Nomeacao nomeacao = Nomeacao::numero;
  int lado_maior = LADO_MAIOR_ORIGINAL;             // the outputs' longer side (tamanho_saida)
  std::function<void(const EventoLote&)> evento{};  // called on the generation thread
  // Read from the generation thread, the pool's threads and a photo's coefficient reader.
  std::function<bool()> cancelar{};
  std::function<bool()> pausar{};  // read from the generation thread
  bool pular_existentes = false;
  bool agrupar_por_arte = false;
  bool paralelo = true;  // off: every image on the generation thread, one after the other
  std::int64_t max_saida_mp = MAX_SAIDA_MP;  // 0 = no cap
  // Off: every output is encoded whole, even where the photo's JPEG blocks could be copied (the
  // benchmark compares both ways).
  bool copiar_blocos_jpeg = true;
  // Only this part of the batch is made; names, numbering and the plan stay those of the whole.
  Parte parte{};
  // The spreadsheet whose rows are the images, and its column that names them ("" for the first).
  std::shared_ptr<const Planilha> planilha{};
  std::string coluna_nome{};
  // The output folder, where no planned name may replace a file the batch reads ("": not looked
  // at). gerar_lote's own folder is the one written.
  std::string saida{};
};

// The plan of the batch of `mockups` with areas `slots`: its areas, rows, images and names (the
// whole plan's, clashes and names of its own inputs in `opcoes.saida` numbered), and the images of
// `opcoes.parte` to make. Reads folder listings; writes nothing. Throws what planejar_areas throws.
Plano planejar(const std::vector<std::string>& mockups, const std::vector<Area>& slots,
               const OpcoesLote& opcoes = {});

// Makes the plan's images to make (`plano.a_fazer`) into `saida` and returns what became of them.
// The plan's own members (format, names, rows) hold; of `opcoes` only how it runs is read.
// Runs on the generation thread. Throws when the run as a whole fails: plataforma::ErroFalha with
// the reason (output folder, empty art folder, unreadable fixed logo, a spreadsheet column
// missing), or a callback's own error.
ContagemLote gerar_lote(const Plano& plano, const std::string& saida, const OpcoesLote& opcoes);

// planejar, then gerar_lote: the output folder is made first, so it exists even when planning
// fails.
ContagemLote gerar_lote(const std::vector<std::string>& mockups, const std::vector<Area>& slots,
                        const std::string& saida, const OpcoesLote& opcoes = {});

// Creates the output folder with its parents and proves that a file can be written in it (a probe
// file created exclusively and removed at once). Throws plataforma::ErroFalha with the reason.
void verificar_pasta_de_saida(const std::string& saida);

// Worker count of the parallel path: the logical processors, between 1 and 8 (2 when unknown).
int numero_de_workers();

}  // namespace engine
