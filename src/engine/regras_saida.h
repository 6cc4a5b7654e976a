// What a batch's outputs may be, stated once for every layer: the file format, the JPEG quality's
// range and default, and the ways an output is named. The store, the command and the window take
// these values and only turn them into their own texts.
#pragma once

#include <array>
#include <string_view>

namespace engine {

// Output format of a batch image. WebP takes the quality as JPEG does, and at the highest quality
// it is lossless.
enum class FormatoSaida { jpeg, png, webp };

// Every output format, in the order they are offered.
inline constexpr std::array<FormatoSaida, 3> FORMATOS_SAIDA = {
    FormatoSaida::jpeg, FormatoSaida::png, FormatoSaida::webp};

// The extension of an output file of format `f`, without the dot.
constexpr std::string_view extensao(FormatoSaida f) {
  switch (f) {
    case FormatoSaida::png:
      return "png";
    case FormatoSaida::webp:
      return "webp";
    case FormatoSaida::jpeg:
      break;
  }
  return "jpg";
}

// True when WebP at `qualidade` is written lossless.
constexpr bool webp_sem_perdas(int qualidade) {
  return qualidade >= 100;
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

// The output size: the longer side of every output, in whole pixels. Below the smallest a mockup
// shows nothing worth seeing; 0 stands for the photo's own size.
inline constexpr int LADO_MAIOR_MIN = 64;
inline constexpr int LADO_MAIOR_ORIGINAL = 0;

// Beyond any photo's side: a larger size is the photo's own size (a photo is never enlarged).
inline constexpr int LADO_MAIOR_MAX = 1'000'000;

// True when `lado` is an output size a model, the command line and the window accept.
constexpr bool lado_maior_aceito(long long lado) {
  return lado >= LADO_MAIOR_MIN;
}

// The size a batch works with for an accepted `lado`: itself, or the photo's own past the largest.
constexpr int lado_maior_de(long long lado) {
  return lado > LADO_MAIOR_MAX ? LADO_MAIOR_ORIGINAL : static_cast<int>(lado);
}

// An output's size in pixels.
struct TamanhoSaida {
  int largura = 0;
  int altura = 0;
  bool operator==(const TamanhoSaida&) const = default;
};

// The size of the outputs of an upright photo of largura x altura for `lado_maior`: the longer
// side exactly `lado_maior`, the other in proportion (rounded, at least 1); the photo's own size
// for LADO_MAIOR_ORIGINAL or when the photo is not larger (a photo is never enlarged).
constexpr TamanhoSaida tamanho_saida(int largura, int altura, int lado_maior) {
  const int maior = largura >= altura ? largura : altura;
  if (lado_maior <= 0 || maior <= lado_maior) return {largura, altura};
  const int menor = largura >= altura ? altura : largura;
  const long long proporcional = (2LL * menor * lado_maior + maior) / (2LL * maior);
  const int outro = proporcional < 1 ? 1 : static_cast<int>(proporcional);
  return largura >= altura ? TamanhoSaida{lado_maior, outro} : TamanhoSaida{outro, lado_maior};
}

// How a finished image is named.
enum class Nomeacao {
  numero,       // the artwork's name and the photo's number: "Leao 1"
  arte_mockup,  // the artwork's name and the photo's: "Leao camiseta"
  mockup,       // the photo's name and the artwork's: "camiseta_Leao"
};

}  // namespace engine
