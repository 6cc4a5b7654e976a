// The summary line and exit status of a finished or cancelled batch.
#include "cli/resumo.h"

#include "cli/execucao.h"

namespace cli {

std::string linha_resumo(const engine::ContagemLote& c) {
  std::string linha = "Resumo: " + std::to_string(c.gravadas) + " gravada(s), " +
                      std::to_string(c.puladas) + " pulada(s) por ja existir, " +
                      std::to_string(c.falhas + c.sem_mockup) + " com falha";
  if (c.sem_mockup > 0) linha += " (" + std::to_string(c.sem_mockup) + " sem mockup)";
  return linha + "\n";
}

int codigo_de_saida(const engine::ContagemLote& c, bool cancelado) {
  if (cancelado) return SAIDA_CANCELADO;
  return c.tudo_certo() ? SAIDA_PRONTO : SAIDA_FALHOU;
}

}  // namespace cli
