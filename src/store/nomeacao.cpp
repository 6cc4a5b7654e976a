// Naming labels to naming modes, and stored texts to labels.
#include "store/nomeacao.h"

#include "engine/texto.h"

namespace models {

std::string rotulo_nomeacao(std::string_view valor) {
  for (const auto& [rotulo, chave] : LABELS_NOME) {
    if (valor == rotulo) return std::string(valor);
  }
  const bool fala_de_mockup = engine::minusculas_ascii(valor).find("mockup") != std::string::npos;
  return std::string(LABELS_NOME[fala_de_mockup ? 2 : 0].first);
}

std::string chave_nomeacao(std::string_view rotulo) {
  for (const auto& [texto, chave] : LABELS_NOME) {
    if (rotulo == texto) return std::string(chave);
  }
  return std::string(engine::NOMEACAO_NUMERO);
}

}  // namespace models
