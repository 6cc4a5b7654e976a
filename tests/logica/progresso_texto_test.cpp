// Tests of the progress text: the estimate of the time left and its rounding.
#include "logica/progresso_texto.h"

#include <gtest/gtest.h>

namespace {

TEST(TextoProgresso, EstimativaDoTempoQueFalta) {
  struct Caso {
    int feito, total;
    double decorrido;
    const char* esperado;
  };
  const Caso casos[] = {
      {0, 10, 5.0, "0 / 10"},  // nothing done: no estimate
      {-1, 10, 5.0, "-1 / 10"},
      {5, 20, 10.0, "5 / 20  ~30s"},
      {1, 100, 30.0, "1 / 100  ~50 min"},
      {1, 2, 59.9, "1 / 2  ~59s"},  // truncated under a minute
      {1, 2, 60.0, "1 / 2  ~1 min"},
      {1, 2, 90.0, "1 / 2  ~2 min"},   // 1.5 rounds to 2
      {1, 2, 150.0, "1 / 2  ~2 min"},  // 2.5 rounds to 2 as well
      {1, 2, 210.0, "1 / 2  ~4 min"},  // 3.5 rounds to 4
      {10, 10, 99.0, "10 / 10  ~0s"},
  };
  for (const Caso& c : casos) {
    EXPECT_EQ(logica::texto_progresso(c.feito, c.total, c.decorrido), c.esperado)
        << c.feito << "/" << c.total << " em " << c.decorrido << "s";
  }
}

TEST(FmtEta, SegundosTruncadosMinutosArredondadosAoPar) {
  const std::pair<double, const char*> casos[] = {
      {59.9, "~59s"}, {90.0, "~2 min"}, {150.0, "~2 min"}, {0.4, "~0s"}, {60.0, "~1 min"}};
  for (const auto& [restante, texto] : casos)
    EXPECT_EQ(logica::_fmt_eta(restante), texto) << restante;
}

}  // namespace
