// JPEG through libjpeg-turbo and PNG through libpng, reading rows in place, and WebP through the
// image library; files replaced whole.
#include "engine/jpeg/gravacao.h"

#include <jpeglib.h>
// After jpeglib.h, which it needs.
#include <jerror.h>
#include <png.h>

#include <algorithm>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <system_error>
#include <vector>
#include <vips/vips8>

#include "engine/entrada/erro_jpeg.h"
#include "plataforma/arquivos.h"
#include "plataforma/falha.h"
#include "plataforma/plataforma.h"

namespace engine {

namespace {

// False when libjpeg failed (message in erro). Plain C style on purpose (see ErroJpeg).
// The row source is called between libjpeg calls, never from inside them, so an exception it
// throws unwinds only our own frames; jpeg_destroy_compress then runs in the caller's catch.
// Writes to `arquivo`, or to `memoria` when that is given. With `reinicio` above 0, a restart
// marker follows every `reinicio` MCUs.
bool jpeg_codificar(jpeg_compress_struct* cinfo, ErroJpeg* erro, std::FILE* arquivo,
                    jpeg_destination_mgr* memoria, int largura, int altura,
                    const FonteLinhas* fonte, int qualidade, int reinicio, int* linha_atual) {
  if (setjmp(erro->volta)) return false;
  jpeg_create_compress(cinfo);
  if (memoria) {
    cinfo->dest = memoria;
  } else {
    jpeg_stdio_dest(cinfo, arquivo);
  }
  cinfo->image_width = static_cast<JDIMENSION>(largura);
  cinfo->image_height = static_cast<JDIMENSION>(altura);
  cinfo->input_components = 4;
  cinfo->in_color_space = JCS_EXT_RGBX;  // reads RGBA rows as they are and ignores the alpha byte
  jpeg_set_defaults(cinfo);
  jpeg_set_quality(cinfo, qualidade, TRUE);
  // The cheap path, said outright rather than left to the library's defaults: one pass over the
  // rows with the standard Huffman tables (optimizing them would need a second pass over every
  // block for a file a few percent smaller), the exact integer DCT, and a baseline (not
  // progressive) file.
  cinfo->optimize_coding = FALSE;
  cinfo->dct_method = JDCT_ISLOW;
  // Full colour resolution at 90 and above: saturated text and logo edges on a garment blur when
  // colour is kept at half size (4:2:0).
  if (croma_cheia(qualidade)) {
    cinfo->comp_info[0].h_samp_factor = 1;
    cinfo->comp_info[0].v_samp_factor = 1;
  }
  if (reinicio > 0) cinfo->restart_interval = static_cast<unsigned int>(reinicio);
  jpeg_start_compress(cinfo, TRUE);
  while (cinfo->next_scanline < cinfo->image_height) {
    *linha_atual = static_cast<int>(cinfo->next_scanline);
    JSAMPROW linha = const_cast<JSAMPROW>((*fonte)(*linha_atual));
    jpeg_write_scanlines(cinfo, &linha, 1);
  }
  jpeg_finish_compress(cinfo);
  return true;
}

// libjpeg's output into a vector that only grows, from byte `inicio` on: its bytes are kept from
// one image to the next, so a worker does not touch fresh pages for every file. `fim` says where
// the file ends.
struct DestinoMemoria {
  jpeg_destination_mgr mgr;  // first, so that the library's pointer is also ours
  std::vector<std::uint8_t>* bytes;
  std::size_t inicio;
  std::size_t fim;

  DestinoMemoria(std::vector<std::uint8_t>& saida, std::size_t de)
      : mgr{}, bytes(&saida), inicio(de), fim(de) {
    mgr.init_destination = [](j_compress_ptr cinfo) {
      auto* d = reinterpret_cast<DestinoMemoria*>(cinfo->dest);
      if (d->bytes->size() < d->inicio + 64 * 1024) crescer(cinfo, d->inicio + 64 * 1024);
      d->mgr.next_output_byte = d->bytes->data() + d->inicio;
      d->mgr.free_in_buffer = d->bytes->size() - d->inicio;
    };
    mgr.empty_output_buffer = [](j_compress_ptr cinfo) -> boolean {
      auto* d = reinterpret_cast<DestinoMemoria*>(cinfo->dest);
      const std::size_t cheio = d->bytes->size();
      crescer(cinfo, 2 * cheio);
      d->mgr.next_output_byte = d->bytes->data() + cheio;
      d->mgr.free_in_buffer = d->bytes->size() - cheio;
      return TRUE;
    };
    mgr.term_destination = [](j_compress_ptr cinfo) {
      auto* d = reinterpret_cast<DestinoMemoria*>(cinfo->dest);
      d->fim = d->bytes->size() - d->mgr.free_in_buffer;
    };
  }

  // Called from inside the library: a failure to grow leaves through its own error path, once the
  // exception is over (jumping out of a handler would leave it half-finished).
  static void crescer(j_compress_ptr cinfo, std::size_t tamanho) {
    auto* d = reinterpret_cast<DestinoMemoria*>(cinfo->dest);
    bool cresceu = true;
    try {
      d->bytes->resize(tamanho);
    } catch (const std::bad_alloc&) {
      cresceu = false;
    }
    if (!cresceu) {
      cinfo->err->msg_code = JERR_OUT_OF_MEMORY;
      (*cinfo->err->error_exit)(reinterpret_cast<j_common_ptr>(cinfo));
    }
  }
};

// An encoder's failure of kind `tipo`: when a write to `arquivo` failed (a full disk), the
// system's reason from `erro_escrita` (errno as the write left it), not the library's English.
plataforma::ErroFalha falha_ao_codificar(plataforma::TipoFalha tipo, const char* mensagem,
                                         std::FILE* arquivo, int erro_escrita) {
  plataforma::Falha falha{tipo, "", mensagem};
  if (arquivo && std::ferror(arquivo)) {
    falha.sistema = plataforma::causa_do_erro(
        std::error_code(erro_escrita != 0 ? erro_escrita : EIO, std::generic_category()));
  }
  return plataforma::ErroFalha(std::move(falha));
}

// jpeg_codificar with the compressor set up and freed, its failure thrown as
// plataforma::ErroFalha.
void codificar_jpeg(std::FILE* arquivo, jpeg_destination_mgr* memoria, int largura, int altura,
                    const FonteLinhas& fonte, int qualidade, int reinicio) {
  // The format's own limit, said in our words rather than the library's.
  if (largura > JPEG_MAX_DIMENSION || altura > JPEG_MAX_DIMENSION) {
    plataforma::Falha falha{plataforma::TipoFalha::gravar_jpeg};
    falha.numero = std::max(largura, altura);
    falha.limite = JPEG_MAX_DIMENSION;
    throw plataforma::ErroFalha(std::move(falha));
  }
  jpeg_compress_struct cinfo{};
  ErroJpeg erro{};
  cinfo.err = preparar_erro_jpeg(erro);
  int linha = 0;
  bool ok = false;
  try {
    ok = jpeg_codificar(&cinfo, &erro, arquivo, memoria, largura, altura, &fonte, qualidade,
                        reinicio, &linha);
  } catch (...) {
    jpeg_destroy_compress(&cinfo);
    throw;
  }
  const int erro_escrita = errno;
  jpeg_destroy_compress(&cinfo);
  if (!ok)
    throw falha_ao_codificar(plataforma::TipoFalha::gravar_jpeg, erro.mensagem, arquivo,
                             erro_escrita);
}

struct ErroPng {
  std::jmp_buf volta;
  char mensagem[256];
};

void png_falhou(png_structp png, png_const_charp msg) {
  auto* erro = static_cast<ErroPng*>(png_get_error_ptr(png));
  std::snprintf(erro->mensagem, sizeof erro->mensagem, "%s", msg);
  std::longjmp(erro->volta, 1);
}

void png_aviso(png_structp, png_const_charp) {}

bool png_codificar(png_structp png, png_infop info, ErroPng* erro, std::FILE* arquivo, int largura,
                   int altura, const FonteLinhas* fonte) {
  if (setjmp(erro->volta)) return false;
  png_init_io(png, arquivo);
  png_set_IHDR(png, info, static_cast<png_uint_32>(largura), static_cast<png_uint_32>(altura), 8,
               PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_set_compression_level(png, 6);
  png_write_info(png, info);
  for (int y = 0; y < altura; ++y) {
    png_write_row(png, const_cast<png_bytep>((*fonte)(y)));
  }
  png_write_end(png, info);
  return true;
}

// Throws the failure of kind `tipo` to write `destino`, for the system's reason `causa`.
[[noreturn]] void throw_sobre(plataforma::TipoFalha tipo, const std::filesystem::path& destino,
                              plataforma::CausaSistema causa) {
  plataforma::Falha falha{tipo, plataforma::texto_utf8(destino)};
  falha.sistema = std::move(causa);
  throw plataforma::ErroFalha(std::move(falha));
}

}  // namespace

void gravar_jpeg(std::FILE* arquivo, int largura, int altura, const FonteLinhas& fonte,
                 int qualidade) {
  codificar_jpeg(arquivo, nullptr, largura, altura, fonte, qualidade, 0);
}

std::size_t codificar_jpeg_com_reinicios(std::vector<std::uint8_t>& saida, std::size_t inicio,
                                         int largura, int altura, const FonteLinhas& fonte,
                                         int qualidade, int mcus_por_reinicio) {
  DestinoMemoria destino(saida, inicio);
  codificar_jpeg(nullptr, &destino.mgr, largura, altura, fonte, qualidade, mcus_por_reinicio);
  return destino.fim;
}

void gravar_png(std::FILE* arquivo, int largura, int altura, const FonteLinhas& fonte) {
  ErroPng erro{};
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &erro, png_falhou, png_aviso);
  if (!png) throw plataforma::ErroFalha(plataforma::TipoFalha::gravar_png_sem_memoria);
  png_infop info = png_create_info_struct(png);
  bool ok = false;
  try {
    ok = info && png_codificar(png, info, &erro, arquivo, largura, altura, &fonte);
  } catch (...) {
    png_destroy_write_struct(&png, &info);
    throw;
  }
  const int erro_escrita = errno;
  png_destroy_write_struct(&png, &info);
  if (!ok)
    throw falha_ao_codificar(plataforma::TipoFalha::gravar_png, erro.mensagem, arquivo,
                             erro_escrita);
}

void gravar_webp(std::FILE* arquivo, int largura, int altura, const FonteLinhas& fonte,
                 int qualidade) {
  // The image library's encoder takes the whole image at once: the rows are gathered first.
  const std::size_t passo = static_cast<std::size_t>(largura) * 4;
  std::vector<std::uint8_t> pixels(passo * static_cast<std::size_t>(altura));
  for (int y = 0; y < altura; ++y) {
    std::memcpy(pixels.data() + passo * static_cast<std::size_t>(y), fonte(y), passo);
  }
  VipsBlob* dados = nullptr;
  try {
    const vips::VImage img =
        vips::VImage::new_from_memory(pixels.data(), pixels.size(), largura, altura, 4,
                                      VIPS_FORMAT_UCHAR)
            .copy(vips::VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB));
    dados = img.webpsave_buffer(
        vips::VImage::option()->set("Q", qualidade)->set("lossless", webp_sem_perdas(qualidade)));
  } catch (const vips::VError& e) {
    vips_error_clear();
    throw plataforma::ErroFalha(
        plataforma::Falha{plataforma::TipoFalha::gravar_webp, "", e.what()});
  }
  std::size_t tamanho = 0;
  const void* bytes = vips_blob_get(dados, &tamanho);
  const bool escrito = std::fwrite(bytes, 1, tamanho, arquivo) == tamanho;
  const int erro_escrita = errno;
  vips_area_unref(VIPS_AREA(dados));
  if (!escrito)
    throw falha_ao_codificar(plataforma::TipoFalha::gravar_webp, "", arquivo, erro_escrita);
}

void gravar_imagem(const std::filesystem::path& destino, FormatoSaida formato, int largura,
                   int altura, const FonteLinhas& fonte, int qualidade) {
  gravar_imagem(destino, [&](std::FILE* arquivo) {
    switch (formato) {
      case FormatoSaida::jpeg:
        gravar_jpeg(arquivo, largura, altura, fonte, qualidade);
        break;
      case FormatoSaida::png:
        gravar_png(arquivo, largura, altura, fonte);
        break;
      case FormatoSaida::webp:
        gravar_webp(arquivo, largura, altura, fonte, qualidade);
        break;
    }
  });
}

void gravar_imagem(const std::filesystem::path& destino, const Codificador& codificar) {
  // In the target's folder so the final rename stays on one disk; exclusive and unguessable, so a
  // link planted in a shared output folder is never written through.
  plataforma::ArquivoTemporario tmp;
  try {
    tmp =
        plataforma::criar_temporario(destino.parent_path(), PREFIXO_TEMPORARIO, SUFIXO_TEMPORARIO);
  } catch (const plataforma::ErroFalha& e) {
    throw_sobre(plataforma::TipoFalha::destino_nao_criado, destino, e.falha().sistema);
  }
  const std::filesystem::path& temporario = tmp.caminho;
  std::FILE* arquivo = tmp.arquivo;
  // The encoders hand over 4 KB at a time. Each write that reaches the system costs several times
  // more on Windows than on Linux, so the file takes them in large pieces. The buffer is the
  // thread's own: the file is closed before this function returns, on this thread.
  thread_local std::vector<char> buffer(256 * 1024);
  std::setvbuf(arquivo, buffer.data(), _IOFBF, buffer.size());
  try {
    codificar(arquivo);
    // A full disk often shows only when the buffers are flushed or the file is closed. The bytes
    // reach the disk before the rename publishes the name: a power cut after it would otherwise
    // leave an empty or partial file under the final name, which a later run would take as made.
    const bool falhou_ao_escrever = !plataforma::gravar_em_disco(arquivo) || std::ferror(arquivo);
    const int erro_escrita = errno;
    const bool falhou_ao_fechar = std::fclose(arquivo) != 0;
    arquivo = nullptr;
    if (falhou_ao_escrever || falhou_ao_fechar) {
      const std::error_code erro(falhou_ao_escrever ? erro_escrita : errno,
                                 std::generic_category());
      throw_sobre(plataforma::TipoFalha::destino_nao_gravado, destino,
                  plataforma::causa_do_erro(erro));
    }
    try {
      plataforma::substituir_arquivo(temporario, destino);
    } catch (const std::filesystem::filesystem_error& e) {
      throw_sobre(plataforma::TipoFalha::destino_nao_substituido, destino,
                  plataforma::causa_do_erro(e.code()));
    }
  } catch (...) {
    if (arquivo) std::fclose(arquivo);
    std::error_code ec;
    std::filesystem::remove(temporario, ec);
    throw;
  }
}

}  // namespace engine
