// The two colour themes of the window.
#pragma once

#include <array>
#include <string_view>
#include <utility>

namespace app {

// A theme's named colours, and the theme button's caption while it is on.
struct Paleta {
  std::string_view bg, card, line, txt, mut, entry, canvas, log_bg, log_fg, sel_bg, sel_fg, accent,
      accent_fg, accent_ativo, icone;
};

// Theme name -> palette. The log pane stays dark in both (log_bg of "claro" is dark too).
inline constexpr std::array<std::pair<std::string_view, Paleta>, 2> TEMAS = {{
    {"escuro",
     {"#0f172a", "#1e293b", "#334155", "#e2e8f0", "#94a3b8", "#0f172a", "#0b1220", "#0b1220",
      "#cbd5e1", "#2563eb", "#ffffff", "#22c55e", "#04340f", "#1fb855", "\u2600  Tema claro"}},
    {"claro",
     {"#eef2f7", "#ffffff", "#c7d2de", "#0f172a", "#5b6b7f", "#ffffff", "#dfe6ee", "#0f172a",
      "#cbd5e1", "#2563eb", "#ffffff", "#16a34a", "#ffffff", "#15803d", "\u263e  Tema escuro"}},
}};

// The palette of `nome`, or the "escuro" palette for a name that is not a theme.
const Paleta& paleta_de(std::string_view nome);

}  // namespace app
