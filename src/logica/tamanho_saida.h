// The output size as a typed text takes it (the window's "Tamanho" choice, the command's option):
// the photo's own size, one of the sizes offered, or a whole number of pixels for the longer side
// that engine::lado_maior_aceito accepts.
#pragma once

#include <array>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/regras_saida.h"

namespace logica {

// Title of the message that refuses a size.
inline constexpr std::string_view TITULO_TAMANHO = "Tamanho invalido";

// The choice's label for the photo's own size.
inline constexpr std::string_view ROTULO_ORIGINAL = "Original";

// A size offered by the choice, with its label: where such images usually go.
struct TamanhoOferecido {
  int lado;
  std::string_view rotulo;
};
inline constexpr std::array<TamanhoOferecido, 5> TAMANHOS_OFERECIDOS = {{
    {engine::LADO_MAIOR_ORIGINAL, ROTULO_ORIGINAL},
    {3000, "3000 px"},
    {2048, "2048 px (lojas)"},
    {1600, "1600 px"},
    {1080, "1080 px (Instagram, WhatsApp)"},
}};

// A size field that holds no size; what() is the message for the user.
class TamanhoInvalido : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The longer side the text asks for: engine::LADO_MAIOR_ORIGINAL for "Original" (any case) or an
// empty text; else a whole number, "px" after it or not, then any words in brackets (as the
// offered labels have), blanks around allowed; nothing for any other text or a size the batch
// does not accept.
std::optional<int> ler_tamanho(std::string_view texto);

// The label of a size: the offered one's, or "N px".
std::string rotulo_tamanho(int lado);

// Why the field's text is refused, naming the field and the smallest size.
std::string texto_tamanho_invalido(std::string_view texto);

}  // namespace logica
