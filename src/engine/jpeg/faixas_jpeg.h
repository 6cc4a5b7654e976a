// The JPEG outputs of one photo, coded a row of MCUs at a time: the rows nothing is placed on are
// the same in every output, so they are coded once and their bytes copied after that.
#pragma once

#include <cstdint>
#include <cstdio>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "engine/jpeg/gravacao.h"

namespace engine {

// Half-open ranges of pixel rows [first, second).
using FaixasDeLinhas = std::vector<std::pair<int, int>>;

// A photo's outputs as JPEG at one quality, with a restart marker after every row of MCUs. Such a
// row is coded apart from the rest (its first DC value is not predicted from the row before), so
// its bytes depend on its own pixels only: those of the rows no placed image reaches are kept the
// first time an output codes them and copied into every later output. A file made this way is the
// one the encoder makes of the whole image with the same markers, byte for byte. Shared by every
// job of the photo at once.
class FaixasJpeg {
 public:
  FaixasJpeg(int largura, int altura, int qualidade);

  // Writes the output whose row y is fonte(y) to `arquivo`. Outside `tocadas` its rows must be the
  // photo's (the same for every output); `fonte` is called for the rows coded this time only, y
  // increasing. Throws plataforma::ErroFalha with the encoder's message, or what `fonte` throws.
  // Runs on a pool worker.
  void gravar(std::FILE* arquivo, const FaixasDeLinhas& tocadas, const FonteLinhas& fonte) const;

 private:
  int largura_, altura_, qualidade_, altura_mcu_, linhas_mcu_;
  mutable std::mutex mutex_;
  // Guarded by mutex_. A row's bytes are set once and never change after, so a job reads the ones
  // it found set without the lock.
  mutable std::vector<std::string> faixas_;
  mutable std::string cabecalho_;  // up to the scan's first byte, with the whole photo's height
};

}  // namespace engine
