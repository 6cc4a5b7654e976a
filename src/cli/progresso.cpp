// The progress text of a running batch, with the same estimate the window shows.
#include "cli/progresso.h"

#include <cmath>
#include <cstdio>

namespace cli {

std::string texto_progresso(int feito, int total, double decorrido) {
  char texto[96];
  if (feito <= 0) {
    std::snprintf(texto, sizeof texto, "%d / %d", feito, total);
    return texto;
  }
  const double resta = decorrido / feito * (total - feito);
  char estimativa[48];
  if (resta < 60) {
    std::snprintf(estimativa, sizeof estimativa, "~%llds", static_cast<long long>(resta));
  } else {
    // nearbyint in the default rounding mode rounds halves to even: 1.5 and 2.5 minutes both give 2.
    std::snprintf(estimativa, sizeof estimativa, "~%lld min",
                  static_cast<long long>(std::nearbyint(resta / 60)));
  }
  std::snprintf(texto, sizeof texto, "%d / %d  %s", feito, total, estimativa);
  return texto;
}

}  // namespace cli
