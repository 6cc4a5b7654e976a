// The output format and naming of a model as values, and the texts the model file and the batch
// use for them.
#pragma once

#include <string>
#include <string_view>

namespace models {

// The kinds of output format. `outro` stands for any text this program does not know: a model
// that holds one keeps it, and a run with it fails as the batch says.
enum class TipoFormato { jpg, png, outro };

// An output format, with the text of one this program does not know so that it is stored again as
// it came.
struct Formato {
  TipoFormato tipo = TipoFormato::jpg;
  std::string outro;  // the text, when `tipo` is `outro`; "" otherwise

  // "jpg" and "png" as themselves; any other text (another case, "jpeg", "") as `outro`.
  static Formato de_texto(std::string_view texto);
  // The text it came from: "jpg", "png" or the unknown one.
  std::string texto() const;

  bool operator==(const Formato&) const = default;
};

// How a finished image is named: the three choices of the file-name field.
enum class Nomeacao { numero, arte_mockup, mockup };

// The field's label for a naming ("Arte + numero (1, 2, 3)", ...).
std::string_view rotulo_de(Nomeacao n);
// The naming a label stands for; `numero` for any other text (as chave_nomeacao).
Nomeacao nomeacao_do_rotulo(std::string_view rotulo);
// The batch's naming mode text ("numero", "arte_mockup", "mockup").
std::string_view chave_de(Nomeacao n);

}  // namespace models
