// The desktop shell (default browser, default application of a file) and the UI font families.
#pragma once

#include <string>
#include <vector>

namespace plataforma {

// Hands a web address to the desktop's default browser and returns without waiting for it. The
// opener runs directly with the address as its one argument (no shell). Throws std::system_error
// when the opener cannot be started, ErroFalha (endereco_invalido) for an address that begins with
// "-".
void abrir_endereco(const std::string& endereco);

// Opens a file or folder (UTF-8 path) with its default application, like abrir_endereco.
void abrir_arquivo(const std::string& caminho);

// Which of the program's two faces a font is for.
enum class Fonte { interface, monoespacada };

// Preferred families (the ones the window was drawn with) and their fallbacks where those are
// missing.
inline constexpr const char* FONTE_INTERFACE = "Segoe UI";
inline constexpr const char* FONTE_MONO = "Consolas";
inline constexpr const char* FONTE_INTERFACE_RESERVA = "DejaVu Sans";
inline constexpr const char* FONTE_MONO_RESERVA = "DejaVu Sans Mono";

// The family to use for `tipo`: the preferred one when `instaladas` lists it (in any letter case),
// else its fallback.
std::string familia_fonte(Fonte tipo, const std::vector<std::string>& instaladas);

}  // namespace plataforma
