// Asking the system which installed font family a name resolves to.
#pragma once

#include <string>

namespace plataforma {

// The installed family the system's font matcher picks for `nome`: the one the text renderer will
// draw with, so a family the machine lacks shows as its replacement. On Windows, where the
// renderer's matcher lives inside the image library and is not ours to ask, `nome` itself.
// Not safe to call while another thread renders text: the caller holds its font lock.
std::string familia_instalada(const std::string& nome);

// The characters of `caracteres` that no installed font has, in their order: where the text
// renderer, falling back through the installed fonts for a character its font lacks, finds none
// and draws a box. On Linux asked of fontconfig, as the renderer does; on Windows, where the image
// library keeps its font matcher to itself, of the fonts the system lists (in 16-bit units, so a
// character past them is never said to be missing).
// Not safe to call while another thread renders text: the caller holds its font lock.
std::u32string sem_fonte(const std::u32string& caracteres);

}  // namespace plataforma
