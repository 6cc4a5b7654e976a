// Output formats and namings to and from their texts.
#include "store/saida.h"

#include <cstddef>

#include "store/nomeacao.h"

namespace models {

namespace {

// The position of each naming in LABELS_NOME.
std::size_t indice(Nomeacao n) {
  switch (n) {
    case Nomeacao::numero:
      return 0;
    case Nomeacao::arte_mockup:
      return 1;
    case Nomeacao::mockup:
      return 2;
  }
  return 0;
}

}  // namespace

Formato Formato::de_texto(std::string_view texto) {
  if (texto == "jpg") return {};
  if (texto == "png") return {TipoFormato::png, ""};
  return {TipoFormato::outro, std::string(texto)};
}

std::string Formato::texto() const {
  switch (tipo) {
    case TipoFormato::jpg:
      return "jpg";
    case TipoFormato::png:
      return "png";
    case TipoFormato::outro:
      break;
  }
  return outro;
}

std::string_view rotulo_de(Nomeacao n) {
  return LABELS_NOME[indice(n)].first;
}

Nomeacao nomeacao_do_rotulo(std::string_view rotulo) {
  if (rotulo == LABELS_NOME[1].first) return Nomeacao::arte_mockup;
  if (rotulo == LABELS_NOME[2].first) return Nomeacao::mockup;
  return Nomeacao::numero;
}

std::string_view chave_de(Nomeacao n) {
  return LABELS_NOME[indice(n)].second;
}

}  // namespace models
