// The one place that picks the UI fonts (plataforma/desktop): preferred family or its fallback.
#include "plataforma/desktop.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "plataforma/falha.h"

namespace {

using plataforma::Fonte;

TEST(Desktop, FamiliaDaFonte) {
  struct Caso {
    Fonte tipo;
    std::vector<std::string> instaladas;
    const char* esperada;
  };
  const Caso casos[] = {
      {Fonte::interface, {"Arial", "Segoe UI", "Consolas"}, "Segoe UI"},
      {Fonte::interface, {"segoe ui"}, "Segoe UI"},
      {Fonte::interface, {"DejaVu Sans", "Segoe UI Emoji"}, "DejaVu Sans"},
      {Fonte::monoespacada, {"Consolas"}, "Consolas"},
      {Fonte::monoespacada, {}, "DejaVu Sans Mono"},
  };
  for (const auto& c : casos)
    EXPECT_EQ(plataforma::familia_fonte(c.tipo, c.instaladas), c.esperada);
}

TEST(Desktop, EnderecoQueComecaComTracoEhRecusado) {
  // The opener would take it as one of its own options.
  try {
    plataforma::abrir_endereco("--help");
    ADD_FAILURE() << "handed to the opener";
  } catch (const plataforma::ErroFalha& e) {
    EXPECT_EQ(e.falha(), plataforma::Falha(plataforma::TipoFalha::endereco_invalido, "", "--help"));
  }
}

}  // namespace
