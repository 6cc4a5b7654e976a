// Window arithmetic that needs no widget.
#include "logica/medidas.h"

#include <algorithm>

namespace logica {

int altura_janela(int conteudo, int altura_tela) {
  const int necessaria = conteudo + 52;
  const int alvo = std::max(necessaria, 720);
  const int maximo = altura_tela - 80;
  return std::max(600, std::min(alvo, maximo));
}

int passos_roda(int delta) {
  // Integer division truncates toward zero, as the rule asks.
  return -(delta / 120);
}

}  // namespace logica
