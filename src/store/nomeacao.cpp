// Stored naming texts to labels.
#include "store/nomeacao.h"

#include "engine/caracteres.h"

namespace models {

// An exact label is returned as it is; any other text falls back by the ASCII "mockup" test, so
// "Arte + nome do mockup" is only ever returned from an exact match.
std::string rotulo_nomeacao(std::string_view valor) {
  for (const auto& [rotulo, nomeacao] : LABELS_NOME) {
    if (valor == rotulo) return std::string(valor);
  }
  const bool fala_de_mockup = engine::minusculas_ascii(valor).find("mockup") != std::string::npos;
  return std::string(LABELS_NOME[fala_de_mockup ? 2 : 0].first);
}

}  // namespace models
