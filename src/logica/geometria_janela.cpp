// The windows' sizes on the display: scale, fit into a work area, a saved place brought back.
#include "logica/geometria_janela.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace logica {

namespace {

// The surface two rectangles share (0 when apart).
long long superficie_comum(const Retangulo& a, const Retangulo& b) {
  const long long larg =
      std::min<long long>(a.x + a.largura, b.x + b.largura) - std::max<long long>(a.x, b.x);
  const long long alt =
      std::min<long long>(a.y + a.altura, b.y + b.altura) - std::max<long long>(a.y, b.y);
  return larg > 0 && alt > 0 ? larg * alt : 0;
}

// The frame around inside `r` as a rectangle of the desktop.
Retangulo por_fora(const Retangulo& r, Tamanho moldura) {
  return {r.x, r.y, r.largura + moldura.largura, r.altura + moldura.altura};
}

}  // namespace

double escala_da_tela(double pixels_por_polegada) {
  if (!(pixels_por_polegada > 0)) return 1.0;  // not known: as made
  const double quartos = std::round(pixels_por_polegada / 96.0 * 4.0);
  return std::max(1.0, quartos / 4.0);
}

int escalar(int pixels, double escala) {
  return static_cast<int>(std::lround(pixels * escala));
}

Tamanho moldura_da_janela(double escala) {
  // Windows 10's borders (about 8 on each side) and title bar (about 31) at 100%; X11's window
  // managers draw less.
  return {escalar(16, escala), escalar(40, escala)};
}

Retangulo janela_na_area(Tamanho desejado, const Retangulo& area, Tamanho moldura) {
  const int larg = std::max(1, std::min(desejado.largura, area.largura - moldura.largura));
  const int alt = std::max(1, std::min(desejado.altura, area.altura - moldura.altura));
  const int x = area.x + std::max(0, (area.largura - larg - moldura.largura) / 2);
  const int y = area.y + std::max(0, (area.altura - alt - moldura.altura) / 2);
  return {x, y, larg, alt};
}

std::optional<Retangulo> restaurar_na_tela(const Retangulo& salvo,
                                           const std::vector<Retangulo>& areas, Tamanho moldura,
                                           Tamanho minimo) {
  const Retangulo fora = por_fora(salvo, moldura);
  const Retangulo* melhor = nullptr;
  long long maior = 0;
  for (const auto& area : areas) {
    const long long comum = superficie_comum(fora, area);
    if (comum > maior) {
      maior = comum;
      melhor = &area;
    }
  }
  if (!melhor) return std::nullopt;
  const Retangulo& a = *melhor;
  Retangulo r = salvo;
  r.largura =
      std::max(1, std::min(std::max(salvo.largura, minimo.largura), a.largura - moldura.largura));
  r.altura =
      std::max(1, std::min(std::max(salvo.altura, minimo.altura), a.altura - moldura.altura));
  r.x = std::clamp(salvo.x, a.x, std::max(a.x, a.x + a.largura - r.largura - moldura.largura));
  r.y = std::clamp(salvo.y, a.y, std::max(a.y, a.y + a.altura - r.altura - moldura.altura));
  return r;
}

namespace {

// A whole number at the start of `t` (a sign allowed when `com_sinal`), consumed; nothing when
// none.
std::optional<int> numero(std::string_view& t, bool com_sinal) {
  if (t.empty() || (!com_sinal && t.front() == '-')) return std::nullopt;
  int v = 0;
  const auto [fim, erro] = std::from_chars(t.data(), t.data() + t.size(), v);
  if (erro != std::errc()) return std::nullopt;
  t.remove_prefix(static_cast<std::size_t>(fim - t.data()));
  return v;
}

// Consumes `c` at the start of `t`.
bool tirar(std::string_view& t, char c) {
  if (t.empty() || t.front() != c) return false;
  t.remove_prefix(1);
  return true;
}

}  // namespace

std::optional<Retangulo> ler_geometria(std::string_view texto) {
  std::string_view t = texto;
  const auto larg = numero(t, false);
  if (!larg || !tirar(t, 'x')) return std::nullopt;
  const auto alt = numero(t, false);
  if (!alt || !tirar(t, '+')) return std::nullopt;
  const auto x = numero(t, true);
  if (!x || !tirar(t, '+')) return std::nullopt;
  const auto y = numero(t, true);
  if (!y || !t.empty() || *larg <= 0 || *alt <= 0) return std::nullopt;
  return Retangulo{*x, *y, *larg, *alt};
}

std::string texto_geometria(const Retangulo& r) {
  return std::to_string(r.largura) + "x" + std::to_string(r.altura) + "+" + std::to_string(r.x) +
         "+" + std::to_string(r.y);
}

}  // namespace logica
