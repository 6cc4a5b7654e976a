// The JPEG quality as a typed text takes it (the window's field, the command's option): a whole
// number within the batch's one range (engine::QUALIDADE_MIN to engine::QUALIDADE_MAX).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace logica {

// Title of the message that refuses a quality.
inline constexpr std::string_view TITULO_QUALIDADE = "Qualidade invalida";

// The text as a whole number from engine::QUALIDADE_MIN to engine::QUALIDADE_MAX (blanks around it
// allowed); nothing for any other text.
std::optional<int> ler_qualidade(std::string_view texto);

// Why the field's text is refused, naming the field and the range.
std::string texto_qualidade_invalida(std::string_view texto);

}  // namespace logica
