// Output formats and namings to and from their texts.
#include "store/saida.h"

#include "store/nomeacao.h"

namespace models {

// The match is exact and case-sensitive, and the first format in FORMATOS_SAIDA whose extension
// matches wins. For example, "JPG" matches none and is kept in `outro`.
Formato Formato::de_texto(std::string_view texto) {
  for (const engine::FormatoSaida f : engine::FORMATOS_SAIDA) {
    if (texto == engine::extensao(f)) return {f, ""};
  }
  return {std::nullopt, std::string(texto)};
}

std::string Formato::texto() const {
  return tipo ? std::string(engine::extensao(*tipo)) : outro;
}

// Returns the first label paired with n; a naming with no label gets the first entry's label.
std::string_view rotulo_de(engine::Nomeacao n) {
  for (const auto& [rotulo, nomeacao] : LABELS_NOME) {
    if (nomeacao == n) return rotulo;
  }
  return LABELS_NOME[0].first;
}

// A linear scan that stops at the first label equal to the text.
engine::Nomeacao nomeacao_do_rotulo(std::string_view rotulo) {
  for (const auto& [texto, nomeacao] : LABELS_NOME) {
    if (rotulo == texto) return nomeacao;
  }
  return engine::Nomeacao::numero;
}

}  // namespace models
