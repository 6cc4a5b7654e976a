// The exit status of a finished, cancelled or refused run.
#include "cli/resumo.h"

#include "cli/execucao.h"

namespace cli {

// Cancellation outranks the count: a batch stopped midway returns 130 even when every image made
// before the stop succeeded.
int codigo_de_saida(const engine::ContagemLote& c, bool cancelado) {
  if (cancelado) return SAIDA_CANCELADO;
  return c.tudo_certo() ? SAIDA_PRONTO : SAIDA_FALHOU;
}

// Only parada_antes and terminou can give anything but SAIDA_FALHOU; every other ending falls
// through to it.
int codigo_de_saida(const logica::ResultadoRodada& r) {
  using logica::Desfecho;
  switch (r.desfecho) {
    case Desfecho::parada_antes:
      return SAIDA_CANCELADO;
    case Desfecho::terminou:
      return codigo_de_saida(r.contagem, r.parado);
    case Desfecho::recusada:
    case Desfecho::nada_pra_gerar:
    case Desfecho::desistiu:
    case Desfecho::pasta_recusada:
    case Desfecho::falhou:
      break;
  }
  return SAIDA_FALHOU;
}

}  // namespace cli
