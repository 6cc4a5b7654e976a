// The theme table's look-up.
#include "app/temas.h"

namespace app {

const Paleta& paleta_de(std::string_view nome) {
  for (const auto& [n, p] : TEMAS) {
    if (n == nome) return p;
  }
  return TEMAS[0].second;
}

}  // namespace app
