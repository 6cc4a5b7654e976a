// The exit status of a finished or cancelled batch.
#include "cli/resumo.h"

#include "cli/execucao.h"

namespace cli {

int codigo_de_saida(const engine::ContagemLote& c, bool cancelado) {
  if (cancelado) return SAIDA_CANCELADO;
  return c.tudo_certo() ? SAIDA_PRONTO : SAIDA_FALHOU;
}

}  // namespace cli
