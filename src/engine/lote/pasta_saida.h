// The output folder of a batch, made ready before its first image.
#pragma once

#include <filesystem>

namespace engine {

// Creates the output folder, proves that it takes a file, and clears the temporaries that a killed
// run left in it and in its group folders. Throws plataforma::ErroFalha with the reason.
void preparar_pasta_de_saida(const std::filesystem::path& saida);

}  // namespace engine
