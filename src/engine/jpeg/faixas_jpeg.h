// The JPEG outputs of one photo, coded a piece at a time between restart markers: the pieces
// nothing is placed on are the same in every output, so they are coded once and their bytes copied
// after that.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

#include "engine/colocacao/parte_visivel.h"
#include "engine/jpeg/gravacao.h"

namespace engine {

// MCUs between two restart markers in an output `largura` pixels wide at `qualidade`: pieces of 8
// to 24 MCUs, as near 16 as a divisor of the row's count of MCUs gives (128 pixels at 4:4:4, twice
// that at 4:2:0), so that each ends where its row of MCUs does and an output codes little more than
// the columns its areas' ink reaches. A row of at most 24 MCUs is one piece; a count without such a
// divisor takes the next larger one (a whole row when the count is prime).
int mcus_por_reinicio(int largura, int qualidade);

// A photo's outputs as JPEG at one quality, with a restart marker every mcus_por_reinicio MCUs.
// Such a piece is coded apart from the rest (its first DC value is not predicted from the piece
// before), so its bytes depend on its own pixels only: those of the pieces no placed image reaches
// are kept the first time an output codes them (the first outputs share that coding band by band)
// and copied into every later output. A file made
// this way is the one the encoder makes of the whole image with the same markers, byte for byte.
// Shared by every job of the photo at once.
class FaixasJpeg {
 public:
  FaixasJpeg(int largura, int altura, int qualidade);

  // Writes the output whose row y is fonte(y) to `arquivo`. Outside the rectangles `tocados` its
  // pixels must be the photo's (the same for every output); `fonte` is called for the rows that
  // hold a piece coded this time only, each at most once but not always in order, and read from
  // the first such piece of a run of rows to its last.
  // Throws plataforma::ErroFalha with the encoder's message, or what `fonte` throws. Runs on a pool
  // worker.
  void gravar(std::FILE* arquivo, const std::vector<Retangulo>& tocados,
              const FonteLinhas& fonte) const;

 private:
  int largura_, altura_, qualidade_;
  int lado_mcu_;          // pixels of an MCU each way
  int linhas_mcu_;        // rows of MCUs
  int largura_pedaco_;    // pixels across a piece (the last of a row may be cut short)
  int pedacos_na_linha_;  // pieces in a row of MCUs
  int faixas_;            // bands of rows of the photo's first coding
  mutable std::mutex mutex_;
  mutable std::condition_variable faixa_feita_;
  mutable int faixa_livre_ = 0;    // guarded by mutex_: the next band no output has taken
  mutable int faixas_feitas_ = 0;  // guarded by mutex_: bands taken and ended
  // Guarded by mutex_. A piece's bytes are set once and never change after, so a job reads the
  // ones it found set without the lock.
  mutable std::vector<std::string> pedacos_;  // row by row
  mutable std::string cabecalho_;  // up to the scan's first byte, with the whole photo's size
};

}  // namespace engine
