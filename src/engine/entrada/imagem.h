// Image files and pixels: opening with the decoder settings, 8-bit RGBA buffers, resizing and
// capping.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vips/vips8>

#include "plataforma/falha.h"

namespace engine {

// Largest base photo a batch keeps, in pixels (width x height).
inline constexpr std::int64_t MAX_SAIDA_MP = 40'000'000;

// Pixel guard: up to this opens silently; above twice this an image is refused when opened.
inline constexpr std::int64_t GUARDA_PIXELS = 300'000'000;

// Starts the image library with the decoder settings (truncated files accepted, untrusted loaders
// off, no operation cache). Called once by each program's main before any image is opened; every
// other engine call that touches pixels throws ErroImagem until it has run. Throws ErroImagem.
void iniciar();

// Failure of an image operation: its reason, with the library's message when it gave one.
class ErroImagem : public plataforma::ErroFalha {
 public:
  using plataforma::ErroFalha::ErroFalha;
};

// Frees pixel memory by whoever allocated it (our new[] or the image library's g_malloc).
struct LiberarPixels {
  bool do_vips = false;
  void operator()(std::uint8_t* p) const;
};

// 8-bit RGBA pixels with rows packed one after another (row stride = largura * 4).
class Imagem {
 public:
  Imagem() = default;
  // A fully transparent image of that size.
  Imagem(int largura, int altura);
  // Takes over a buffer allocated by the image library (released with g_free).
  static Imagem do_buffer_vips(void* dados, int largura, int altura);

  int largura() const { return largura_; }
  int altura() const { return altura_; }
  bool vazia() const { return !dados_; }
  std::uint8_t* linha(int y) { return dados_.get() + static_cast<std::size_t>(y) * largura_ * 4; }
  const std::uint8_t* linha(int y) const {
    return dados_.get() + static_cast<std::size_t>(y) * largura_ * 4;
  }
  std::size_t bytes() const { return static_cast<std::size_t>(largura_) * altura_ * 4; }

  // A library view of these pixels, without copying; valid while this image lives.
  vips::VImage como_vips() const;

 private:
  int largura_ = 0;
  int altura_ = 0;
  std::unique_ptr<std::uint8_t[], LiberarPixels> dados_;
};

// A file opened for its header only: the size is known, the pixels are decoded on first use.
// Its size and pixels are those of the picture upright: a file whose EXIF orientation says it was
// stored turned or mirrored (as phones store portrait photos) is turned back when decoded.
class ImagemAberta {
 public:
  // `linhas`: the rows the file holds whole (-1: all of them).
  explicit ImagemAberta(vips::VImage img, int linhas = -1);
  int largura() const { return deitada() ? img_.height() : img_.width(); }
  int altura() const { return deitada() ? img_.width() : img_.height(); }
  std::int64_t pixels() const { return static_cast<std::int64_t>(largura()) * altura(); }
  // The EXIF orientation (1 to 8); 1, stored upright, when the file has none.
  int orientacao() const { return orientacao_; }
  // True for an artwork cut short: rows from linhas_inteiras() down (of the file as stored) are
  // transparent.
  bool cortada() const { return linhas_ < img_.height(); }
  int linhas_inteiras() const { return linhas_; }
  // True when the file has an alpha channel (a photo with its background cut out).
  bool tem_alfa() const { return img_.has_alpha(); }
  // The rows the file stores, before any turn.
  int linhas_no_arquivo() const { return img_.height(); }
  // The pixels as 8-bit sRGB RGBA, upright, without decoding yet (a turned file is decoded here).
  vips::VImage rgba() const;
  // Decodes the whole file into an RGBA buffer.
  Imagem decodificar() const;
  // This picture, opened from `caminho` again (its header only) so that a JPEG is decoded at the
  // largest scale its decoder offers (1/2, 1/4 or 1/8) whose upright picture still covers
  // largura x altura; itself for other formats, or when no scale does. Decoding at a scale costs a
  // fraction of a whole decode and reduces its pixels as well as a filter would. Throws ErroImagem.
  ImagemAberta reduzida_na_leitura(const std::string& caminho, int largura, int altura) const;

 private:
  // Orientations 5 to 8 store the picture's columns as rows.
  bool deitada() const { return orientacao_ >= 5; }
  vips::VImage img_;
  int linhas_;
  int orientacao_ = 1;
};

// Opens a JPEG, PNG or WebP file, reading its header only. Throws ErroImagem when the file cannot
// be read, is not one of those formats, or has more than twice GUARDA_PIXELS pixels. Other formats
// the library knows (PDF, SVG and what ImageMagick reads) are refused: a file a user drops in a
// folder must not reach those loaders. With Acesso::sequencial the pixels can be read once only,
// top to bottom, without a decoded copy in between: the way a base photo is read. A JPEG with
// more than MAX_VARREDURAS_JPEG scans is refused whatever the use.
enum class Acesso { aleatorio, sequencial };
// What the file is opened for, which decides what a damaged one is worth:
// - previa: shown on screen; a file cut short is decoded as far as it goes, a PNG whose data is
//   damaged is refused.
// - foto: a batch's base photo; damaged data or a file cut short is refused (an output on a photo
//   with an invented lower half is no mockup).
// - arte: an artwork or logo of a batch; damaged data is refused, a file cut short keeps its whole
//   rows and the rest is transparent (ImagemAberta::cortada says so).
// A file cut short or damaged is told apart by a trial decode (JPEG) or the checksums (PNG), which
// costs a read of the whole file for foto and arte.
enum class Uso { previa, foto, arte };
ImagemAberta abrir_imagem(const std::string& caminho, Acesso acesso = Acesso::aleatorio,
                          Uso uso = Uso::previa);

// Any image as 8-bit sRGB RGBA (profile applied when embedded, grey and CMYK converted, alpha
// added).
vips::VImage para_rgba(const vips::VImage& img);

// Resizes to exactly largura x altura with the Lanczos filter on premultiplied colour.
vips::VImage redimensionar(const vips::VImage& rgba, int largura, int altura);

// Caps an image at max_mp pixels keeping its proportions (0 = no cap); the same image when under
// it.
vips::VImage limitar_saida(const vips::VImage& base, std::int64_t max_mp = MAX_SAIDA_MP);

// Releases the image library's buffers of the calling thread; called by a thread of ours that may
// have opened images, as it ends. Nothing when no image was ever opened.
void fim_de_thread();

// Evaluates a (lazy) RGBA image into a buffer of our own.
Imagem materializar(const vips::VImage& rgba);

}  // namespace engine
