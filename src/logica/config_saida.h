// The output settings of the generation panel as one record: what a model stores of them and what
// a run reads, shared by the panels that show or apply them.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>

#include "engine/regras_saida.h"
#include "logica/avisos.h"
#include "logica/tamanho_saida.h"
#include "store/saida.h"
#include "store/snapshot.h"

namespace logica {

// A quality field that holds no whole number in the batch's range; what() is the message for the
// user.
class QualidadeInvalida : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The output folder, format, quality and naming as the window holds them. The quality is the
// field's text, whatever it holds, so that an edit to a text that is no quality still counts as an
// edit and can be refused in the field's own words.
struct ConfigSaida {
  std::string pasta;  // the output folder as typed ("" for the default one)
  models::Formato formato;
  std::string qualidade = std::to_string(engine::QUALIDADE_PADRAO);  // the quality field's text
  engine::Nomeacao nomeacao = engine::Nomeacao::numero;
  std::string tamanho{ROTULO_ORIGINAL};  // the size field's text (ler_tamanho)

  // Told by whoever changes the record for the panel that shows it (a model applied).
  Avisos mudou;

  // The quality as ler_qualidade reads the field's text; nothing for a text that is no quality,
  // except for PNG output, which has none and takes the default whatever the field holds.
  std::optional<int> qualidade_valida() const;
  // The quality as qualidade_valida(); throws QualidadeInvalida with the message otherwise.
  int qualidade_ou_erro() const;

  // The size as ler_tamanho reads the field's text; throws TamanhoInvalido with the message when
  // it is not one.
  int lado_maior_ou_erro() const;

  // The five members as texts, one a line: what tells an edit of them apart. Never throws.
  std::string impressao() const;

  // Writes the folder (as typed), format, quality, naming label and size into `s`; throws
  // QualidadeInvalida when the quality is not one, TamanhoInvalido when the size is not one.
  void para_snapshot(models::Snapshot& s) const;
  // Takes the folder, format, quality, naming and size of a checked snapshot; does not tell
  // `mudou`.
  void de_snapshot(const models::Snapshot& s);
};

}  // namespace logica
