// The output format and naming of a model as the engine's values, and the texts the model file and
// the window's fields use for them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/regras_saida.h"

namespace models {

// An output format as a model holds it: one the batch writes, or the text of one this program does
// not know, kept so that it is stored again as it came (a run with it fails as the runner says).
struct Formato {
  std::optional<engine::FormatoSaida> tipo = engine::FormatoSaida::jpeg;  // none: unknown text
  std::string outro;  // the text, when `tipo` is none; "" otherwise

  // A known format's text is its outputs' extension ("jpg", "png"); any other text (another case,
  // "jpeg", "") is kept as unknown.
  static Formato de_texto(std::string_view texto);
  // The text it came from: the known format's extension or the unknown text.
  std::string texto() const;

  bool operator==(const Formato&) const = default;
};

// The field's label for a naming ("Arte + numero (1, 2, 3)", ...).
std::string_view rotulo_de(engine::Nomeacao n);
// The naming a label stands for; `numero` for any other text.
engine::Nomeacao nomeacao_do_rotulo(std::string_view rotulo);

}  // namespace models
