// The JPEG quality as the window's field takes it: a whole number within the spin box's range.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace logica {

// The range the quality field offers and accepts.
inline constexpr int QUALIDADE_MIN = 60;
inline constexpr int QUALIDADE_MAX = 100;

// Title of the message that refuses a quality.
inline constexpr std::string_view TITULO_QUALIDADE = "Qualidade invalida";

// The field's text as a whole number from QUALIDADE_MIN to QUALIDADE_MAX (blanks around it
// allowed); nothing for any other text.
std::optional<int> ler_qualidade(std::string_view texto);

// Why the field's text is refused, naming the field and the range.
std::string texto_qualidade_invalida(std::string_view texto);

}  // namespace logica
