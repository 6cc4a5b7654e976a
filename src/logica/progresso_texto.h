// The progress text of a running batch: done, total and the estimate of the time left.
#pragma once

#include <string>

namespace logica {

// The estimate of the time left: "~%ds" under a minute (truncated), else "~%d min" (rounded half to
// even: 90 s and 150 s both give "~2 min").
std::string _fmt_eta(double restante);

// "%d / %d" while nothing is done, else "%d / %d  ~%ds" (under a minute left, truncated) or
// "%d / %d  ~%d min" (minutes rounded half to even), the time left extrapolated from `decorrido`,
// the seconds since the run started.
std::string texto_progresso(int feito, int total, double decorrido);

}  // namespace logica
