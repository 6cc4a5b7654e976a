// What the photo's block reader and the block writer share: the photo's decompressor with its
// coefficients, and the order of an MCU's blocks. Included by those two files only.
#pragma once

#include <jpeglib.h>

#include <functional>
#include <memory>
#include <vector>

#include "engine/entrada/erro_jpeg.h"
#include "engine/jpeg/jpeg_bits.h"
#include "engine/jpeg/jpeg_blocos.h"

namespace engine {

// The photo's decompressor is kept alive as long as its coefficients are: they live in its memory
// pool, which jpeg_finish_decompress would free (so it is never called).
struct BlocosJpeg::Dados {
  jpeg_decompress_struct dec{};
  ErroJpeg erro{};
  // While reading: counts the scans and looks at the cancel request (see vigiar_leitura).
  jpeg_progress_mgr progresso{};
  const std::function<bool()>* cancelar = nullptr;
  jvirt_barray_ptr* coefs = nullptr;
  // Every block row of each component's array, gathered once: the arrays stay in memory (this
  // libjpeg has no backing store), so the rows never move, and jobs read them without the library.
  std::vector<std::vector<JBLOCKROW>> linhas;
  std::vector<JOCTET> icc;  // the embedded profile (sRGB), written again into every output
  int qualidade = 0;
  // The photo's scan, when its bits can be copied (else outputs go through the transcoder).
  std::unique_ptr<const VarreduraJpeg> varredura;

  Dados() = default;
  Dados(const Dados&) = delete;
  Dados& operator=(const Dados&) = delete;
  ~Dados() { jpeg_destroy_decompress(&dec); }
};

// Calls f(c, by, bx) for each block of MCU m of MCU row r, in the scan's order: its component and
// its row and column in that component's block grid.
template <typename F>
void cada_bloco_do_mcu(const jpeg_decompress_struct& dec, int r, int m, F f) {
  for (int c = 0; c < 3; ++c) {
    const int h = dec.comp_info[c].h_samp_factor;
    const int v = dec.comp_info[c].v_samp_factor;
    for (int j = 0; j < v; ++j) {
      for (int i = 0; i < h; ++i) f(c, r * v + j, m * h + i);
    }
  }
}

}  // namespace engine
