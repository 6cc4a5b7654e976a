// Window arithmetic that needs no widget.
#include "logica/medidas.h"

#include <algorithm>

#include "logica/geometria_janela.h"

namespace logica {

int altura_janela(int conteudo, int altura_tela, double escala) {
  const int necessaria = conteudo + escalar(52, escala);
  const int alvo = std::max(necessaria, escalar(720, escala));
  const int maximo = altura_tela - escalar(80, escala);
  return std::max(escalar(600, escala), std::min(alvo, maximo));
}

int passos_roda(int delta) {
  // Integer division truncates toward zero, as the rule asks.
  return -(delta / 120);
}

}  // namespace logica
