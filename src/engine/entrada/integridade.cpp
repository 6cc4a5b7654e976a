// Whole, cut short or corrupt: the PNG chunk walk, the rows of a PNG cut short, the JPEG marker
// walk and trial decode.
//
// The image library decodes a PNG either tolerantly (errors end the decode quietly, the rest of the
// image black or transparent) or strictly (any error fails it). Neither alone is right: a file cut
// short by an interrupted copy still holds good rows worth using, while a file whose data is
// damaged decodes as garbage. The chunk structure tells the two apart before the decoder runs.
#include "engine/entrada/integridade.h"

#include <jerror.h>
#include <jpeglib.h>
#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <vector>

#include "engine/entrada/erro_jpeg.h"
#include "plataforma/arquivos.h"

namespace engine {

namespace {

std::uint32_t be32(const std::uint8_t* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
         p[3];
}

using plataforma::Falha;
using plataforma::TipoFalha;

EstadoImagem corrompido(Falha falha) {
  return {EstadoImagem::corrompido, std::move(falha)};
}

// Reads `n` bytes; false when the file ends first.
bool ler(std::ifstream& in, std::uint8_t* destino, std::size_t n) {
  in.read(reinterpret_cast<char*>(destino), static_cast<std::streamsize>(n));
  return static_cast<std::size_t>(in.gcount()) == n;
}

std::vector<std::uint8_t> ler_tudo(const std::filesystem::path& caminho) {
  std::ifstream in(caminho, std::ios::binary);
  if (!in) throw plataforma::ErroFalha(TipoFalha::arquivo_nao_abre);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// libpng reads from memory through this; past the end it fails as a read error.
struct LeituraPng {
  const std::vector<std::uint8_t>* dados;
  std::size_t pos;
};

void ler_png(png_structp png, png_bytep destino, png_size_t n) {
  auto* l = static_cast<LeituraPng*>(png_get_io_ptr(png));
  if (n > l->dados->size() - l->pos) png_error(png, "fim dos dados");
  std::memcpy(destino, l->dados->data() + l->pos, n);
  l->pos += n;
}

// Counts the rows read into `*linhas` until the data ends. Plain C style on purpose: libpng's
// errors jump back here, so no C++ object with a destructor lives between setjmp and the jump.
void contar_linhas_png(png_structp png, png_infop info, png_bytep linha, int* linhas) {
  if (setjmp(png_jmpbuf(png))) return;
  png_read_info(png, info);
  if (png_get_interlace_type(png, info) != PNG_INTERLACE_NONE) return;
  const png_uint_32 altura = png_get_image_height(png, info);
  for (png_uint_32 y = 0; y < altura; ++y) {
    png_read_row(png, linha, nullptr);
    ++*linhas;
  }
}

// A JPEG trial decode: what its warnings said, kept where the library's callbacks reach it.
struct ExameJpeg {
  jpeg_decompress_struct dec{};
  ErroJpeg erro{};
  jpeg_progress_mgr progresso{};
  bool fim_prematuro = false;
  bool varreduras_demais = false;   // the progress hook stopped it past MAX_VARREDURAS_JPEG
  int linhas = 0;                   // rows the interrupted scan had reached when the data ended
  char corrupcao[JMSG_LENGTH_MAX];  // the first corrupt-data warning, "" for none
  std::vector<JSAMPLE> linha;

  ExameJpeg() { corrupcao[0] = '\0'; }
  ~ExameJpeg() { jpeg_destroy_decompress(&dec); }
};

bool aviso_de_corrupcao(int codigo) {
  switch (codigo) {
    case JWRN_EXTRANEOUS_DATA:
    case JWRN_HIT_MARKER:
    case JWRN_HUFF_BAD_CODE:
    case JWRN_MUST_RESYNC:
    case JWRN_NOT_SEQUENTIAL:
    case JWRN_BOGUS_PROGRESSION:
    case JWRN_TOO_MUCH_DATA:
      return true;
    default:
      return false;  // an old JFIF version, an odd profile marker: the pixels are sound
  }
}

// Warnings after the data ended are its echo (a scan without its end), not damage of their own.
void aviso_jpeg(j_common_ptr cinfo, int nivel) {
  if (nivel >= 0) return;
  auto* x = static_cast<ExameJpeg*>(cinfo->client_data);
  if (x->fim_prematuro) return;
  if (cinfo->err->msg_code == JWRN_JPEG_EOF) {
    x->fim_prematuro = true;
    const auto& d = x->dec;
    const long linhas = static_cast<long>(d.input_iMCU_row) * d.max_v_samp_factor * DCTSIZE;
    x->linhas = static_cast<int>(std::min<long>(linhas, d.image_height));
  } else if (aviso_de_corrupcao(cinfo->err->msg_code)) {
    // One is enough to refuse the file: the rest of the decode (a scan repeated thousands of
    // times, say) is not waited for.
    (*cinfo->err->format_message)(cinfo, x->corrupcao);
    std::longjmp(x->erro.volta, 1);
  }
}

// Called by the library before every step of its input: refuses a file past the scan limit.
void progresso_jpeg(j_common_ptr cinfo) {
  const auto* d = reinterpret_cast<j_decompress_ptr>(cinfo);
  if (d->input_scan_number > MAX_VARREDURAS_JPEG) {
    auto* e = reinterpret_cast<ErroJpeg*>(cinfo->err);
    static_cast<ExameJpeg*>(cinfo->client_data)->varreduras_demais = true;
    std::longjmp(e->volta, 1);
  }
}

// False when libjpeg failed (its message in x->erro.mensagem). Plain C style (see ErroJpeg).
bool decodificar_jpeg(ExameJpeg* x, const std::vector<std::uint8_t>* dados) {
  if (setjmp(x->erro.volta)) return false;
  jpeg_create_decompress(&x->dec);
  x->dec.client_data = x;
  x->progresso.progress_monitor = progresso_jpeg;
  x->dec.progress = &x->progresso;
  jpeg_mem_src(&x->dec, dados->data(), static_cast<unsigned long>(dados->size()));
  jpeg_read_header(&x->dec, TRUE);
  x->dec.scale_num = 1;
  x->dec.scale_denom = 8;
  x->dec.dct_method = JDCT_IFAST;
  x->dec.do_fancy_upsampling = FALSE;
  jpeg_start_decompress(&x->dec);
  x->linha.resize(static_cast<std::size_t>(x->dec.output_width) * x->dec.output_components);
  JSAMPROW linha = x->linha.data();
  while (x->dec.output_scanline < x->dec.output_height) jpeg_read_scanlines(&x->dec, &linha, 1);
  jpeg_finish_decompress(&x->dec);
  return true;
}

}  // namespace

EstadoImagem examinar_png(const std::filesystem::path& caminho) {
  std::ifstream in(caminho, std::ios::binary);
  if (!in) throw plataforma::ErroFalha(TipoFalha::arquivo_nao_abre);
  in.seekg(0, std::ios::end);
  const std::uint64_t tamanho = static_cast<std::uint64_t>(in.tellg());
  in.seekg(0);
  std::uint8_t assinatura[8];
  if (!ler(in, assinatura, 8)) return corrompido({TipoFalha::png_sem_cabecalho});

  // Chunk by chunk, checksums included: a flipped byte anywhere fails here, before the decoder.
  std::uint64_t pos = 8;
  std::uint64_t dados_de_pixels = 0;
  std::vector<std::uint8_t> bloco(1 << 16);
  for (;;) {
    std::uint8_t cab[8];
    in.seekg(static_cast<std::streamoff>(pos));
    if (!ler(in, cab, 8)) break;
    const std::uint32_t n = be32(cab);
    if (n > 0x7FFFFFFFu) return corrompido({TipoFalha::png_bloco_impossivel});
    const std::string tipo(reinterpret_cast<const char*>(cab + 4), 4);
    for (char c : tipo) {
      if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')))
        return corrompido({TipoFalha::png_bloco_invalido});
    }
    const std::uint64_t presentes =
        std::min<std::uint64_t>(n, tamanho - std::min(tamanho, pos + 8));
    if (tipo == "IDAT") dados_de_pixels += presentes;
    if (pos + 12ull + n > tamanho) break;  // the last, partial chunk has no checksum to check
    // In pieces: an image's data chunk may be tens of megabytes.
    uLong crc = crc32(crc32(0L, Z_NULL, 0), cab + 4, 4);
    for (std::uint32_t falta = n; falta > 0;) {
      const std::uint32_t parte =
          std::min<std::uint32_t>(falta, static_cast<std::uint32_t>(bloco.size()));
      if (!ler(in, bloco.data(), parte)) return {EstadoImagem::cortado, {}};
      crc = crc32(crc, bloco.data(), parte);
      falta -= parte;
    }
    std::uint8_t esperado[4];
    if (!ler(in, esperado, 4)) break;
    if (crc != be32(esperado)) {
      return corrompido({TipoFalha::png_bloco_nao_confere, "", tipo});
    }
    pos += 12ull + n;
    if (tipo == "IEND") return {EstadoImagem::inteiro, {}};
  }
  if (dados_de_pixels == 0) return corrompido({TipoFalha::png_cortado_antes_dos_pixels});
  return {EstadoImagem::cortado, {}};
}

int linhas_png_cortado(const std::filesystem::path& caminho) {
  const std::vector<std::uint8_t> dados = ler_tudo(caminho);
  LeituraPng leitura{&dados, 0};
  png_structp png = png_create_read_struct(
      PNG_LIBPNG_VER_STRING, nullptr, [](png_structp p, png_const_charp) { png_longjmp(p, 1); },
      [](png_structp, png_const_charp) {});
  if (!png) throw plataforma::ErroFalha(TipoFalha::png_sem_memoria);
  png_infop info = png_create_info_struct(png);
  int linhas = 0;
  if (info) {
    png_set_read_fn(png, &leitura, ler_png);
    // A row holds at most width x 8 bytes (four 16-bit channels); the header caps the width.
    std::vector<png_byte> linha;
    if (dados.size() >= 24) {
      const std::uint32_t largura = be32(dados.data() + 16);
      if (largura > 0 && largura <= 1'000'000) linha.resize(static_cast<std::size_t>(largura) * 8);
    }
    if (!linha.empty()) contar_linhas_png(png, info, linha.data(), &linhas);
  }
  png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
  return linhas;
}

int contar_varreduras_jpeg(const std::uint8_t* p, std::size_t n, int limite) {
  if (n < 4 || p[0] != 0xFF || p[1] != 0xD8) return 0;
  int varreduras = 0;
  std::size_t i = 2;
  while (i + 1 < n) {
    if (p[i] != 0xFF || p[i + 1] == 0xFF) {  // fill bytes, or garbage between markers
      ++i;
      continue;
    }
    const std::uint8_t m = p[i + 1];
    if (m == 0xD9) break;
    if (m == 0x00 || m == 0x01 || (m >= 0xD0 && m <= 0xD7)) {  // no length follows these
      i += 2;
      continue;
    }
    if (i + 4 > n) break;
    i += 2 + ((std::size_t{p[i + 2]} << 8) | p[i + 3]);
    if (m != 0xDA) continue;
    if (++varreduras > limite) break;
    // The coded data ends at the first marker that is neither a stuffed 0xFF nor a restart.
    while (i + 1 < n) {
      const void* ff = std::memchr(p + i, 0xFF, n - i - 1);
      if (!ff) {
        i = n;
        break;
      }
      i = static_cast<std::size_t>(static_cast<const std::uint8_t*>(ff) - p);
      const std::uint8_t s = p[i + 1];
      if (s != 0x00 && !(s >= 0xD0 && s <= 0xD7)) break;
      i += 2;
    }
  }
  return varreduras;
}

namespace {

// True when the single-scan JPEG `dados`, whose decode met its end early, decodes without a
// warning once its end marker is put back: every block's code was there and only the marker was
// missing. The decoder reads ahead for the last rows, so without the marker it warns of the end
// while it still counts them as to come, and the rows it reports fall a row of blocks short. A
// file cut inside its coded data still lacks bits with the marker back, which the decoder warns
// of.
bool so_faltava_o_fim(const std::vector<std::uint8_t>& dados) {
  if (contar_varreduras_jpeg(dados.data(), dados.size()) != 1) return false;
  std::vector<std::uint8_t> com_fim(dados);
  com_fim.push_back(0xFF);
  com_fim.push_back(0xD9);
  auto x = std::make_unique<ExameJpeg>();
  x->dec.err = preparar_erro_jpeg(x->erro);
  x->erro.mgr.emit_message = aviso_jpeg;
  const bool lido = decodificar_jpeg(x.get(), &com_fim);
  return lido && !x->fim_prematuro && x->corrupcao[0] == '\0';
}

}  // namespace

EstadoImagem examinar_jpeg(const std::vector<std::uint8_t>& dados) {
  if (contar_varreduras_jpeg(dados.data(), dados.size()) > MAX_VARREDURAS_JPEG) {
    Falha demais{TipoFalha::jpeg_varreduras_demais};
    demais.limite = MAX_VARREDURAS_JPEG;
    return corrompido(std::move(demais));
  }
  auto x = std::make_unique<ExameJpeg>();
  x->dec.err = preparar_erro_jpeg(x->erro);
  x->erro.mgr.emit_message = aviso_jpeg;
  const bool lido = decodificar_jpeg(x.get(), &dados);
  if (x->corrupcao[0] != '\0') {
    return corrompido({TipoFalha::jpeg_corrompido, "", x->corrupcao});
  }
  if (!lido) {
    Falha ilegivel{TipoFalha::jpeg_ilegivel, "", x->erro.mensagem};
    if (x->varreduras_demais) {
      Falha demais{TipoFalha::jpeg_varreduras_demais};
      demais.limite = MAX_VARREDURAS_JPEG;
      return corrompido(Falha{TipoFalha::jpeg_ilegivel}.com_causa(std::move(demais)));
    }
    return corrompido(std::move(ilegivel));
  }
  if (x->fim_prematuro && !so_faltava_o_fim(dados)) return {EstadoImagem::cortado, {}, x->linhas};
  return {};
}

bool saida_inteira(const std::filesystem::path& caminho) {
  // Checked first: a FIFO under an output's name would block the open.
  if (!plataforma::examinar_arquivo(caminho).legivel()) return false;
  std::ifstream in(caminho, std::ios::binary);
  std::uint8_t inicio[8];
  if (!ler(in, inicio, sizeof inicio)) return false;
  static constexpr std::uint8_t ASSINATURA_PNG[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // An empty IEND chunk: length 0, its type and its fixed checksum.
  static constexpr std::uint8_t FIM_PNG[12] = {0,   0,   0,    0,    'I',  'E',
                                               'N', 'D', 0xAE, 0x42, 0x60, 0x82};
  const bool jpeg = inicio[0] == 0xFF && inicio[1] == 0xD8;
  const bool png = std::memcmp(inicio, ASSINATURA_PNG, sizeof inicio) == 0;
  if (std::memcmp(inicio, "RIFF", 4) == 0) {
    // A WebP file says its own length: the RIFF size plus the eight bytes before it.
    std::uint8_t tipo[4];
    if (!ler(in, tipo, sizeof tipo) || std::memcmp(tipo, "WEBP", 4) != 0) return false;
    const std::uint64_t riff =
        static_cast<std::uint64_t>(inicio[4]) | static_cast<std::uint64_t>(inicio[5]) << 8 |
        static_cast<std::uint64_t>(inicio[6]) << 16 | static_cast<std::uint64_t>(inicio[7]) << 24;
    in.seekg(0, std::ios::end);
    return in && static_cast<std::uint64_t>(in.tellg()) == riff + 8;
  }
  if (!jpeg && !png) return false;
  const std::size_t n = jpeg ? 2 : sizeof FIM_PNG;
  in.seekg(-static_cast<std::streamoff>(n), std::ios::end);
  std::uint8_t fim[sizeof FIM_PNG];
  if (!in || !ler(in, fim, n)) return false;
  return jpeg ? fim[0] == 0xFF && fim[1] == 0xD9 : std::memcmp(fim, FIM_PNG, n) == 0;
}

}  // namespace engine
