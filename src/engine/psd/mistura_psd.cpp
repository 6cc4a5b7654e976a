// The blend formulas. Separable modes work channel by channel; hue, saturation, colour and
// luminosity work on the colour as a whole.
#include "engine/psd/mistura_psd.h"

#include <algorithm>
#include <cmath>

namespace engine::psd {

namespace {

float tela(float b, float s) {
  return b + s - b * s;
}

float luz_direta(float b, float s) {
  // Below half, the base is multiplied by twice the layer's value (b 0.8, s 0.25 gives 0.4). Above
  // half, it is screened by 2s-1, so s 0.5 leaves b unchanged either way.
  return s <= 0.5f ? b * 2 * s : tela(b, 2 * s - 1);
}

float luz_suave(float b, float s) {
  if (s <= 0.5f) return b - (1 - 2 * s) * b * (1 - b);
  // d is the target the light half pulls toward: a cubic for bases up to 0.25, the square root
  // above that.
  const float d = b <= 0.25f ? ((16 * b - 12) * b + 4) * b : std::sqrt(b);
  return b + (2 * s - 1) * (d - b);
}

float separavel(ModoMistura m, float b, float s) {
  switch (m) {
    case ModoMistura::multiplicacao:
      return b * s;
    case ModoMistura::tela:
      return tela(b, s);
    case ModoMistura::sobrepor:
      // Overlay is hard light with the two roles swapped, so the base decides between multiply and
      // screen.
      return luz_direta(s, b);
    case ModoMistura::escurecer:
      return std::min(b, s);
    case ModoMistura::clarear:
      return std::max(b, s);
    case ModoMistura::subexposicao_de_cores:
      // Pure black stays black even under a white layer, because this is checked before s >= 1
      // would give 1.
      if (b <= 0) return 0;
      return s >= 1 ? 1 : std::min(1.0f, b / (1 - s));
    case ModoMistura::superexposicao_de_cores:
      if (b >= 1) return 1;
      return s <= 0 ? 0 : 1 - std::min(1.0f, (1 - b) / s);
    case ModoMistura::luz_direta:
      return luz_direta(b, s);
    case ModoMistura::luz_suave:
      return luz_suave(b, s);
    case ModoMistura::diferenca:
      return std::abs(b - s);
    case ModoMistura::exclusao:
      return b + s - 2 * b * s;
    case ModoMistura::subexposicao_linear:
      return std::min(1.0f, b + s);
    case ModoMistura::superexposicao_linear:
      return std::max(0.0f, b + s - 1);
    // Normal, and every mode without a formula here, takes the layer's colour as it is.
    default:
      return s;
  }
}

float lum(Rgb c) {
  return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
}

Rgb recortar_cor(Rgb c) {
  const float l = lum(c);
  const float n = std::min({c.r, c.g, c.b});
  const float x = std::max({c.r, c.g, c.b});
  auto ajustar = [&](float& v) {
    // Each channel is pulled toward the luminosity by the same ratio until the lowest reaches 0 or
    // the highest reaches 1. Luminosity is kept while the colour comes back into 0..1.
    if (n < 0) v = l + (v - l) * l / (l - n);
    if (x > 1) v = l + (v - l) * (1 - l) / (x - l);
  };
  ajustar(c.r), ajustar(c.g), ajustar(c.b);
  return c;
}

Rgb com_lum(Rgb c, float l) {
  const float d = l - lum(c);
  return recortar_cor({c.r + d, c.g + d, c.b + d});
}

float sat(Rgb c) {
  return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b});
}

Rgb com_sat(Rgb c, float s) {
  float* v[3] = {&c.r, &c.g, &c.b};
  // Sorting pointers, not values, writes each result back into the channel it came from.
  std::sort(v, v + 3, [](const float* a, const float* b) { return *a < *b; });
  float& menor = *v[0];
  float& meio = *v[1];
  float& maior = *v[2];
  if (maior > menor) {
    // The middle channel keeps its relative place between the other two. Channels 0.2, 0.5, 0.8
    // with s 0.3 become 0, 0.15, 0.3.
    meio = (meio - menor) * s / (maior - menor);
    maior = s;
  } else {
    // A grey has no hue to scale, so all three channels become 0. The callers then pass it through
    // com_lum, which restores the luminosity.
    meio = maior = 0;
  }
  menor = 0;
  return c;
}

}  // namespace

Rgb misturar(ModoMistura m, Rgb b, Rgb s) {
  switch (m) {
    case ModoMistura::matiz:
      return com_lum(com_sat(s, sat(b)), lum(b));
    case ModoMistura::saturacao:
      return com_lum(com_sat(b, sat(s)), lum(b));
    case ModoMistura::cor:
      return com_lum(s, lum(b));
    case ModoMistura::luminosidade:
      return com_lum(b, lum(s));
    default:
      return {separavel(m, b.r, s.r), separavel(m, b.g, s.g), separavel(m, b.b, s.b)};
  }
}

}  // namespace engine::psd
