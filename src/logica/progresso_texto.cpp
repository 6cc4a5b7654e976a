// The progress text of a running batch, the same in the window and the batch command.
#include "logica/progresso_texto.h"

#include <cmath>
#include <cstdio>

namespace logica {

std::string _fmt_eta(double restante) {
  char estimativa[48];
  if (restante < 60) {
    std::snprintf(estimativa, sizeof estimativa, "~%llds", static_cast<long long>(restante));
  } else {
    // nearbyint in the default rounding mode rounds halves to even: 1.5 and 2.5 minutes both
    // give 2.
    std::snprintf(estimativa, sizeof estimativa, "~%lld min",
                  static_cast<long long>(std::nearbyint(restante / 60)));
  }
  return estimativa;
}

std::string texto_progresso(int feito, int total, double decorrido) {
  const std::string contagem = std::to_string(feito) + " / " + std::to_string(total);
  if (feito <= 0) return contagem;
  return contagem + "  " + _fmt_eta(decorrido / feito * (total - feito));
}

}  // namespace logica
