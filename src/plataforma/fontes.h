// Asking the system which installed font family a name resolves to.
#pragma once

#include <string>

namespace plataforma {

// The installed family the system's font matcher picks for `nome`: the one the text renderer will
// draw with, so a family the machine lacks shows as its replacement. On Windows, where the
// renderer's matcher lives inside the image library and is not ours to ask, `nome` itself.
// Not safe to call while another thread renders text: the caller holds its font lock.
std::string familia_instalada(const std::string& nome);

}  // namespace plataforma
