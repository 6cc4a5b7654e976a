// What a batch's outputs may be, stated once for every layer: the file format, the JPEG quality's
// range and default, and the ways an output is named. The store, the command and the window take
// these values and only turn them into their own texts.
#pragma once

#include <array>
#include <string_view>

namespace engine {

// Output format of a batch image.
enum class FormatoSaida { jpeg, png };

// Every output format, in the order they are offered.
inline constexpr std::array<FormatoSaida, 2> FORMATOS_SAIDA = {FormatoSaida::jpeg,
                                                               FormatoSaida::png};

// The extension of an output file of format `f`, without the dot.
constexpr std::string_view extensao(FormatoSaida f) {
  return f == FormatoSaida::png ? "png" : "jpg";
}

// The JPEG qualities a batch writes with: all those the encoder takes. A model, the command line
// and the window's field accept exactly these.
inline constexpr int QUALIDADE_MIN = 1;
inline constexpr int QUALIDADE_MAX = 100;
// The quality of a new model and of a model that names none.
inline constexpr int QUALIDADE_PADRAO = 92;

// True when `q` is a quality a batch writes with.
constexpr bool qualidade_aceita(long long q) {
  return q >= QUALIDADE_MIN && q <= QUALIDADE_MAX;
}

// How a finished image is named.
enum class Nomeacao {
  numero,       // the artwork's name and the photo's number: "Leao 1"
  arte_mockup,  // the artwork's name and the photo's: "Leao camiseta"
  mockup,       // the photo's name and the artwork's: "camiseta_Leao"
};

}  // namespace engine
