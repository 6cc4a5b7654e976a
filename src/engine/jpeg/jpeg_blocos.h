// JPEG photo in, JPEG out at the level of the photo's quantized DCT blocks: the blocks no placed
// image touches are copied as they are, only the touched ones are made again from the composited
// pixels, with the photo's own tables and chroma sampling.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/colocacao/parte_visivel.h"
#include "engine/entrada/imagem.h"
#include "engine/jpeg/gravacao.h"

namespace engine {

// A JPEG photo's coefficients, read once per mockup and then only read (by every job at once).
class BlocosJpeg {
 public:
  struct Dados;  // the library's objects; defined where they are used
  explicit BlocosJpeg(std::unique_ptr<Dados> dados);
  ~BlocosJpeg();

  int largura() const;
  int altura() const;
  // The photo's quality, estimated from its luminance quantization table (see estimar_qualidade).
  int qualidade() const;
  // Quantized coefficients (natural order) of block (bx, by) of component c (0 = Y, 1 = Cb,
  // 2 = Cr), in that component's own block grid.
  const std::int16_t* bloco(int c, int bx, int by) const;
  // Size of a component's block grid, without the blocks that only pad the last MCU.
  int blocos_na_largura(int c) const;
  int blocos_na_altura(int c) const;
  // A component's sampling factors (its blocks per MCU across and down).
  int amostragem_h(int c) const;
  int amostragem_v(int c) const;
  // Pixels of one MCU: its width and height.
  int largura_mcu() const;
  int altura_mcu() const;
  // Whether outputs copy the photo's entropy-coded bits where nothing changed (a baseline photo
  // with one interleaved scan and no restart markers), instead of coding every block again.
  bool copia_bits() const;

  const Dados& dados() const { return *dados_; }

 private:
  std::unique_ptr<Dados> dados_;
};

// Reads the coefficients of the JPEG at `caminho` when its blocks can stand in for the normal
// path's encoding at `qualidade`: an 8-bit colour (YCbCr) JPEG, baseline or progressive, read
// without damage, with no embedded colour profile other than sRGB, of quality at least
// `qualidade`, and with full chroma when the encoder would keep it at that quality (half-size
// colour would blur the placed images' edges the normal path keeps sharp). Null otherwise,
// whatever is wrong with the file: the caller then encodes the whole image. A file with more than
// MAX_VARREDURAS_JPEG scans is given up, and so is the read as soon as `cancelar` (asked about once
// per MCU row of each scan) says yes. Runs on the coefficient reader's own thread.
std::unique_ptr<const BlocosJpeg> ler_blocos_jpeg(const std::string& caminho, int qualidade,
                                                  const std::function<bool()>& cancelar = {});

// How an output's scan is made: the photo's bits copied where nothing changed when the photo allows
// it, or every block coded again by the library.
enum class ModoVarredura { copiar_bits, recodificar_tudo };

// Writes `foto` as a JPEG to `arquivo`, with the composited rows of `fonte` (called for rows that
// the rectangles `tocados`, in output pixels, touch only, y increasing) standing in for the photo
// in every MCU that a rectangle touches and whose pixels differ there from `base` (the photo's
// decoded pixels). The rest of the blocks are the photo's own. Rows are remade one MCU row at a
// time: no copy of the photo's blocks per job. Throws std::runtime_error with the library's message
// or what `fonte` threw. Runs on a pool worker.
void gravar_jpeg_blocos(std::FILE* arquivo, const BlocosJpeg& foto, const Imagem& base,
                        const std::vector<Retangulo>& tocados, const FonteLinhas& fonte,
                        ModoVarredura modo = ModoVarredura::copiar_bits);

// The quality (1 to 100) whose IJG-scaled standard luminance table is nearest to `tabela` (natural
// order, 64 entries).
int estimar_qualidade(const std::uint16_t* tabela);

}  // namespace engine
