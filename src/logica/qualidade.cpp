// Reading the quality field.
#include "logica/qualidade.h"

#include "engine/caracteres.h"
#include "engine/nomes.h"
#include "engine/regras_saida.h"

namespace logica {

std::optional<int> ler_qualidade(std::string_view texto) {
  const std::string t = engine::aparar(texto);
  // Three digits at most: anything longer is out of range, and the sum below cannot overflow.
  if (t.empty() || t.size() > 3) return std::nullopt;
  int q = 0;
  for (char c : t) {
    if (c < '0' || c > '9') return std::nullopt;
    q = q * 10 + (c - '0');
  }
  if (!engine::qualidade_aceita(q)) return std::nullopt;
  return q;
}

std::string texto_qualidade_invalida(std::string_view texto) {
  return "O campo \"Qual\" da aba \"2. Gerar\" (qualidade do JPG) aceita so numeros inteiros de " +
         std::to_string(engine::QUALIDADE_MIN) + " a " + std::to_string(engine::QUALIDADE_MAX) +
         ".\nAgora ele tem '" + engine::para_log(texto) + "'.";
}

}  // namespace logica
