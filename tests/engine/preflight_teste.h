// The preflight of a batch as a run makes it: its plan first, then the report of that plan.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/lote/lote.h"
#include "engine/lote/preflight.h"

namespace teste {

// The preflight of the plan of `mockups` with `slots` (and a spreadsheet's rows) into `saida`.
inline engine::RelatorioLote analisar(const std::vector<std::string>& mockups,
                                      const std::vector<engine::Area>& slots,
                                      const std::string& saida = "",
                                      const engine::Planilha* planilha = nullptr,
                                      std::string_view coluna_nome = {}) {
  engine::OpcoesLote op;
  if (planilha) op.planilha = std::make_shared<const engine::Planilha>(*planilha);
  op.coluna_nome = coluna_nome;
  return engine::analisar_lote(engine::planejar(mockups, slots, op), saida);
}

}  // namespace teste
