// Opening image files with the decoder settings, and moving pixels between the library and our
// buffers.
#include "engine/entrada/imagem.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string_view>
#include <vector>

#include "engine/entrada/integridade.h"
#include "plataforma/arquivos.h"
#include "plataforma/plataforma.h"

namespace engine {

namespace {

using plataforma::Falha;
using plataforma::TipoFalha;

// The library's own error text as one line (it ends every message in a line break, and a log line
// must stay one line), as a failure of kind `tipo`; that kind's own words for `caminho` when it
// gave none, as its PNG loader does for a damaged header.
Falha da_biblioteca(const vips::VError& e, TipoFalha tipo, const std::string& caminho = {}) {
  std::string m;
  for (char c : std::string(e.what())) {
    if (c == '\n' || c == '\r') {
      if (!m.empty() && m.back() != ' ') m += "; ";
    } else {
      m += c;
    }
  }
  while (!m.empty() && (m.back() == ' ' || m.back() == ';')) m.pop_back();
  vips_error_clear();
  // The strict PNG decode (see falha_png) says no more than this about damaged data.
  if (m.find("libpng read error") != std::string::npos) {
    return {TipoFalha::png_dados_corrompidos, "", m};
  }
  return m.empty() ? Falha{tipo, caminho} : Falha{tipo, "", m};
}

// A reason found for a file, said with the file's path.
Falha no_caminho(Falha falha, const std::string& caminho) {
  falha.caminho = caminho;
  return falha;
}

std::atomic<bool> g_iniciada{false};

// Every entry point of the engine checks that main started the library: a missed call fails loudly
// as an image error instead of starting it on whatever thread happens to open the first image.
void exigir_biblioteca() {
  if (!g_iniciada.load()) throw ErroImagem(TipoFalha::biblioteca_parada);
}

enum class Formato { jpeg, png, webp };

Formato formato_do_arquivo(const std::string& caminho) {
  const char* carregador = vips_foreign_find_load(caminho.c_str());
  vips_error_clear();
  if (!carregador) throw ErroImagem(TipoFalha::nao_e_imagem, caminho);
  std::string_view c = carregador;
  if (c == "VipsForeignLoadJpegFile") return Formato::jpeg;
  if (c == "VipsForeignLoadPngFile") return Formato::png;
  if (c == "VipsForeignLoadWebpFile") return Formato::webp;
  throw ErroImagem(TipoFalha::formato_nao_aceito, caminho);
}

// The rows a PNG holds whole, all of them (-1) for a whole one; a whole one is decoded strictly,
// one cut short tolerantly. Throws for a corrupt one, and for one cut short when it is a photo or
// when nothing of it is whole.
int linhas_png(const std::string& caminho, Uso uso, VipsFailOn& falha) {
  EstadoImagem estado;
  try {
    estado = examinar_png(plataforma::caminho_fs(caminho));
    if (estado.tipo == EstadoImagem::cortado && uso != Uso::previa) {
      estado.linhas = linhas_png_cortado(plataforma::caminho_fs(caminho));
    }
  } catch (const std::exception& e) {
    throw ErroImagem(no_caminho(plataforma::falha_de(e), caminho));
  }
  if (estado.tipo == EstadoImagem::corrompido) throw ErroImagem(no_caminho(estado.falha, caminho));
  falha = estado.tipo == EstadoImagem::inteiro ? VIPS_FAIL_ON_ERROR : VIPS_FAIL_ON_NONE;
  return estado.tipo == EstadoImagem::inteiro || uso == Uso::previa ? -1 : estado.linhas;
}

// The rows a JPEG holds whole, all of them (-1) for a whole one. Every use counts its scans; the
// batch's uses decode it once on trial, which sorts damage from an early end. Throws for a file the
// use cannot take.
int linhas_jpeg(const std::string& caminho, Uso uso) {
  std::vector<std::uint8_t> dados;
  try {
    std::ifstream in(plataforma::caminho_fs(caminho), std::ios::binary);
    if (!in) throw ErroImagem(TipoFalha::arquivo_nao_abre, caminho);
    dados.assign(std::istreambuf_iterator<char>(in), {});
  } catch (const std::exception& e) {
    throw ErroImagem(no_caminho(plataforma::falha_de(e), caminho));
  }
  if (uso == Uso::previa) {
    if (contar_varreduras_jpeg(dados.data(), dados.size()) > MAX_VARREDURAS_JPEG) {
      Falha motivo{TipoFalha::jpeg_varreduras_demais, caminho};
      motivo.limite = MAX_VARREDURAS_JPEG;
      throw ErroImagem(std::move(motivo));
    }
    return -1;
  }
  const EstadoImagem estado = examinar_jpeg(dados);
  if (estado.tipo == EstadoImagem::corrompido) throw ErroImagem(no_caminho(estado.falha, caminho));
  return estado.tipo == EstadoImagem::inteiro ? -1 : estado.linhas;
}

}  // namespace

void iniciar() {
  static std::once_flag feito;
  std::call_once(feito, [] {
    // A truncated file is decoded as far as it goes; the warnings the library would print for it
    // on the console are not for our users.
    g_setenv("VIPS_WARNING", "0", FALSE);
    if (VIPS_INIT("marvessa") != 0) {
      throw ErroImagem(TipoFalha::biblioteca_nao_iniciou);
    }
    // Loaders marked untrusted (ImageMagick and friends) stay off even for previews.
    vips_block_untrusted_set(TRUE);
    // A batch never repeats an operation, so the operation cache would only grow memory.
    vips_cache_set_max(0);
    plataforma::reter_memoria_liberada();
    g_iniciada.store(true);
  });
}

void LiberarPixels::operator()(std::uint8_t* p) const {
  if (do_vips) {
    g_free(p);
  } else {
    delete[] p;
  }
}

Imagem::Imagem(int largura, int altura)
    : largura_(largura),
      altura_(altura),
      dados_(new std::uint8_t[static_cast<std::size_t>(largura) * altura * 4](),
             LiberarPixels{false}) {}

Imagem Imagem::do_buffer_vips(void* dados, int largura, int altura) {
  Imagem img;
  img.largura_ = largura;
  img.altura_ = altura;
  img.dados_ = std::unique_ptr<std::uint8_t[], LiberarPixels>(static_cast<std::uint8_t*>(dados),
                                                              LiberarPixels{true});
  return img;
}

vips::VImage Imagem::como_vips() const {
  exigir_biblioteca();
  vips::VImage v =
      vips::VImage::new_from_memory(dados_.get(), bytes(), largura_, altura_, 4, VIPS_FORMAT_UCHAR);
  return v.copy(vips::VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB));
}

ImagemAberta abrir_imagem(const std::string& caminho, Acesso acesso, Uso uso) {
  exigir_biblioteca();
  // Before any loader touches it: a FIFO or a device would block or never end, and the loaders'
  // own words for a missing permission ("not a known format") would mislead.
  const plataforma::EstadoArquivo estado =
      plataforma::examinar_arquivo(plataforma::caminho_fs(caminho));
  if (!estado.legivel()) {
    Falha motivo{TipoFalha::arquivo_inacessivel, caminho};
    motivo.sistema = estado.causa();
    throw ErroImagem(std::move(motivo));
  }
  const Formato formato = formato_do_arquivo(caminho);
  // Worked out before any option object exists: the loader call owns and frees those.
  VipsFailOn falha = VIPS_FAIL_ON_NONE;
  int linhas = -1;
  if (formato == Formato::png) linhas = linhas_png(caminho, uso, falha);
  if (formato == Formato::jpeg) linhas = linhas_jpeg(caminho, uso);
  try {
    // The loader is named, not sniffed again: what was checked above is what gets opened.
    auto opcoes = [acesso] {
      return vips::VImage::option()->set(
          "access", acesso == Acesso::sequencial ? VIPS_ACCESS_SEQUENTIAL : VIPS_ACCESS_RANDOM);
    };
    vips::VImage img;
    switch (formato) {
      case Formato::jpeg:
        img = vips::VImage::jpegload(caminho.c_str(), opcoes());
        break;
      case Formato::png:
        img = vips::VImage::pngload(caminho.c_str(), opcoes()->set("fail_on", falha));
        break;
      case Formato::webp:
        img = vips::VImage::webpload(caminho.c_str(), opcoes());
        break;
    }
    const std::int64_t px = static_cast<std::int64_t>(img.width()) * img.height();
    if (px > 2 * GUARDA_PIXELS) {
      Falha motivo{TipoFalha::imagem_grande_demais, caminho};
      motivo.numero = px;
      motivo.limite = 2 * GUARDA_PIXELS;
      throw ErroImagem(std::move(motivo));
    }
    if (linhas >= 0) {
      linhas = std::min(linhas, img.height());
      if (uso == Uso::foto || linhas == 0) {
        Falha motivo{TipoFalha::arquivo_cortado, caminho};
        motivo.numero = linhas;
        motivo.limite = img.height();
        throw ErroImagem(std::move(motivo));
      }
    }
    return ImagemAberta(std::move(img), linhas);
  } catch (const vips::VError& e) {
    throw ErroImagem(da_biblioteca(e, TipoFalha::imagem_ilegivel, caminho));
  }
}

vips::VImage para_rgba(const vips::VImage& img) {
  exigir_biblioteca();
  try {
    vips::VImage x = img;
    if (x.get_typeof(VIPS_META_ICC_NAME) != 0) {
      try {
        x = x.icc_transform("srgb", vips::VImage::option()->set("embedded", true));
      } catch (const vips::VError&) {
        // A broken embedded profile: fall back to the plain conversion below.
        vips_error_clear();
        x = img;
      }
    }
    // colourspace() scales 16-bit and converts grey and CMYK; cast() then keeps 8 bits.
    x = x.colourspace(VIPS_INTERPRETATION_sRGB).cast(VIPS_FORMAT_UCHAR);
    if (x.bands() == 3) {
      x = vips::VImage::bandjoin(
          {x,
           vips::VImage::black(x.width(), x.height()).new_from_image(255).cast(VIPS_FORMAT_UCHAR)});
    } else if (x.bands() > 4) {
      x = x.extract_band(0, vips::VImage::option()->set("n", 4));
    }
    vips::VImage rgba =
        x.copy(vips::VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB));
    // The pixels are plain sRGB now; a profile left attached would be applied again by the next
    // conversion (an artwork is converted once on opening and once when it is placed).
    rgba.remove(VIPS_META_ICC_NAME);
    return rgba;
  } catch (const vips::VError& e) {
    throw ErroImagem(da_biblioteca(e, TipoFalha::conversao_de_cores));
  }
}

ImagemAberta::ImagemAberta(vips::VImage img, int linhas)
    : img_(std::move(img)), linhas_(linhas < 0 ? img_.height() : linhas) {
  // Anything outside 1 to 8 is no orientation a camera writes: taken as upright.
  if (img_.get_typeof(VIPS_META_ORIENTATION) != 0) {
    const int o = img_.get_int(VIPS_META_ORIENTATION);
    if (o >= 1 && o <= 8) orientacao_ = o;
  }
}

vips::VImage ImagemAberta::rgba() const {
  vips::VImage x = para_rgba(img_);
  try {
    // The decoder's filling below the cut (grey, or earlier rows again) becomes transparent.
    if (cortada()) x = x.crop(0, 0, x.width(), linhas_).embed(0, 0, x.width(), x.height());
    if (orientacao_ == 1) return x;
    // A turn reads the rows out of order, which a file opened for one pass down cannot give: the
    // pixels are decoded first. The turned image carries no orientation any more.
    x = x.copy_memory();
    x.set(VIPS_META_ORIENTATION, orientacao_);
    return x.autorot();
  } catch (const vips::VError& e) {
    throw ErroImagem(da_biblioteca(e, TipoFalha::imagem_ilegivel));
  }
}

Imagem ImagemAberta::decodificar() const {
  return materializar(rgba());
}

ImagemAberta ImagemAberta::reduzida_na_leitura(const std::string& caminho, int largura,
                                               int altura) const {
  if (formato_do_arquivo(caminho) != Formato::jpeg) return *this;
  int reducao = 1;
  for (const int r : {8, 4, 2}) {
    if (static_cast<std::int64_t>(largura) * r <= this->largura() &&
        static_cast<std::int64_t>(altura) * r <= this->altura()) {
      reducao = r;
      break;
    }
  }
  if (reducao == 1) return *this;
  try {
    vips::VImage img = vips::VImage::jpegload(
        caminho.c_str(),
        vips::VImage::option()->set("access", VIPS_ACCESS_SEQUENTIAL)->set("shrink", reducao));
    ImagemAberta reduzida(std::move(img));
    // The decoder rounds a scaled side up: it covers the size asked for whenever the whole did.
    if (reduzida.largura() < largura || reduzida.altura() < altura) return *this;
    return reduzida;
  } catch (const vips::VError& e) {
    throw ErroImagem(da_biblioteca(e, TipoFalha::imagem_ilegivel, caminho));
  }
}

vips::VImage redimensionar(const vips::VImage& rgba, int largura, int altura) {
  try {
    const double fx = static_cast<double>(largura) / rgba.width();
    const double fy = static_cast<double>(altura) / rgba.height();
    vips::VImage x = rgba.premultiply().resize(
        fx, vips::VImage::option()->set("vscale", fy)->set("kernel", VIPS_KERNEL_LANCZOS3));
    // The library lands on the exact size in practice; make it a guarantee.
    if (x.width() != largura || x.height() != altura) {
      x = x.embed(0, 0, largura, altura, vips::VImage::option()->set("extend", VIPS_EXTEND_COPY));
    }
    return x.unpremultiply().cast(VIPS_FORMAT_UCHAR);
  } catch (const vips::VError& e) {
    throw ErroImagem(da_biblioteca(e, TipoFalha::redimensionamento));
  }
}

vips::VImage limitar_saida(const vips::VImage& base, std::int64_t max_mp) {
  if (max_mp <= 0) return base;
  const std::int64_t px = static_cast<std::int64_t>(base.width()) * base.height();
  if (px <= max_mp) return base;
  const double f = std::sqrt(static_cast<double>(max_mp) / static_cast<double>(px));
  const int nw = std::max(1, static_cast<int>(base.width() * f));
  const int nh = std::max(1, static_cast<int>(base.height() * f));
  return redimensionar(base, nw, nh);
}

Imagem materializar(const vips::VImage& rgba) {
  try {
    std::size_t tamanho = 0;
    void* dados = rgba.write_to_memory(&tamanho);
    if (tamanho != static_cast<std::size_t>(rgba.width()) * rgba.height() * 4) {
      g_free(dados);
      throw ErroImagem(TipoFalha::rgba_invalida);
    }
    return Imagem::do_buffer_vips(dados, rgba.width(), rgba.height());
  } catch (const vips::VError& e) {
    throw ErroImagem(da_biblioteca(e, TipoFalha::imagem_ilegivel));
  }
}

void fim_de_thread() {
  if (g_iniciada.load()) vips_thread_shutdown();
}

}  // namespace engine
