// Drawing a text area: libvips' text operation (Pango) sized to the box, an outline grown from the
// text's own mask, colours, alignment; which family a font resolves to.
#include "engine/texto/desenho_texto.h"

#include <glib.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "engine/caracteres.h"
#include "engine/colocacao/colocacao_direta.h"
#include "engine/colocacao/mapa_cantos.h"
#include "engine/texto/face_da_fonte.h"
#include "engine/texto/fio_das_fontes.h"
#include "engine/texto/mapa_de_caracteres.h"
#include "plataforma/arquivos.h"
#include "plataforma/falha.h"
#include "plataforma/fontes.h"
#include "plataforma/plataforma.h"

namespace engine {

namespace {

using vips::VImage;

// The resolution every text is drawn at. Its size is set by the font description's point size
// instead: changing the resolution of Pango's font map clears its font caches, and Pango matches
// fonts on threads of its own, one of which, ending while a clearing rebuilt the caches, crashed
// inside GLib about one batch of 500 names in fifteen. Kept fixed, the caches also serve the next
// name.
constexpr int DPI = 600;

// The point size a text is first drawn at to measure it: 12 points at 600 dpi are 100 pixels,
// enough for its width to scale within a pixel or two to any size. Text of one line scales with
// its size, so one small drawing tells the size that fits, and the text is drawn once more at that
// size. Asking the text operation to fit the box itself lays the text out and draws it over and
// over while it searches, and that search was most of a name's cost.
constexpr double PONTOS_MEDIDA = 12;

// The largest font file read. The biggest real ones (CJK collections) are a few tens of
// megabytes; a path to something far larger is not a font, and reading it whole would take the
// memory of the batch.
constexpr std::uintmax_t MAX_BYTES_FONTE = 128 * 1024 * 1024;

// The bytes of a font file, checked as image files are before any reader opens it: a FIFO would
// block the open for good, /dev/zero would never end, and a folder fails the read in the C++
// library's English. Throws plataforma::ErroFalha (fonte_ilegivel, fonte_grande_demais).
std::string bytes_da_fonte(const std::string& caminho) {
  using plataforma::Falha;
  using plataforma::TipoFalha;
  const auto fs_caminho = plataforma::caminho_fs(caminho);
  const plataforma::EstadoArquivo estado = plataforma::examinar_arquivo(fs_caminho);
  if (!estado.legivel()) {
    Falha f{TipoFalha::fonte_ilegivel, caminho};
    f.sistema = estado.causa();
    throw plataforma::ErroFalha(std::move(f));
  }
  std::error_code ec;
  const std::uintmax_t tamanho = std::filesystem::file_size(fs_caminho, ec);
  if (!ec && tamanho > MAX_BYTES_FONTE) {
    Falha f{TipoFalha::fonte_grande_demais, caminho};
    f.numero = static_cast<std::int64_t>(tamanho);
    f.limite = static_cast<std::int64_t>(MAX_BYTES_FONTE);
    throw plataforma::ErroFalha(std::move(f));
  }
  // No more than the size just seen is read, whatever the path has turned into since.
  std::string dados(ec ? 0 : static_cast<std::size_t>(tamanho), '\0');
  std::ifstream arquivo(fs_caminho, std::ios::binary);
  arquivo.read(dados.data(), static_cast<std::streamsize>(dados.size()));
  if (!arquivo || static_cast<std::size_t>(arquivo.gcount()) != dados.size()) {
    Falha f{TipoFalha::fonte_ilegivel, caminho};
    f.sistema = {plataforma::MotivoSistema::erro_de_leitura, ""};
    throw plataforma::ErroFalha(std::move(f));
  }
  return dados;
}

// Family and style inside a font file, read once per file.
const FaceDaFonte& face_do_arquivo(const std::string& caminho) {
  static std::mutex mutex;
  static std::map<std::string, FaceDaFonte> lidas;
  std::lock_guard trava(mutex);
  if (const auto it = lidas.find(caminho); it != lidas.end()) return it->second;
  const auto face = face_da_fonte(bytes_da_fonte(caminho));
  if (!face) {
    throw plataforma::ErroFalha(plataforma::Falha{plataforma::TipoFalha::fonte_ilegivel, caminho});
  }
  return lidas.emplace(caminho, *face).first->second;
}

// The characters a font file has, read from its character map once per file.
const MapaDeCaracteres& mapa_do_arquivo(const std::string& caminho) {
  static std::mutex mutex;
  static std::map<std::string, MapaDeCaracteres> lidos;
  std::lock_guard trava(mutex);
  if (const auto it = lidos.find(caminho); it != lidos.end()) return it->second;
  return lidos.emplace(caminho, mapa_de_caracteres(bytes_da_fonte(caminho))).first->second;
}

// The Pango description of the area's font, without size.
std::string descricao_da_fonte(const TextoArea& t) {
  if (eh_arquivo_de_fonte(t.fonte)) {
    const FaceDaFonte& face = face_do_arquivo(t.fonte);
    return face.estilo.empty() ? face.familia : face.familia + " " + face.estilo;
  }
  return aparar(t.fonte).empty() ? std::string("Sans") : aparar(t.fonte);
}

// "#rrggbb" as three channel values; black for anything else.
std::vector<double> cor_de(const std::string& cor) {
  if (cor.size() == 7 && cor[0] == '#') {
    std::vector<double> rgb;
    for (int k = 0; k < 3; ++k) {
      const std::string par = cor.substr(1 + 2 * k, 2);
      char* fim = nullptr;
      const long v = std::strtol(par.c_str(), &fim, 16);
      if (fim != par.c_str() + 2) return {0, 0, 0};
      rgb.push_back(static_cast<double>(v));
    }
    return rgb;
  }
  return {0, 0, 0};
}

// Weights of a Gaussian blur as the image library makes them: cut where they fall below a fifth
// of the peak, summing to one.
std::vector<float> pesos_gauss(double sigma) {
  int n = 0;
  while (n < 5000 && std::exp(-(n * n) / (2.0 * sigma * sigma)) >= 0.2) ++n;
  const int r = std::max(0, n - 1);
  std::vector<float> p;
  double soma = 0;
  for (int x = -r; x <= r; ++x) soma += std::exp(-(x * x) / (2.0 * sigma * sigma));
  for (int x = -r; x <= r; ++x) {
    p.push_back(static_cast<float>(std::exp(-(x * x) / (2.0 * sigma * sigma)) / soma));
  }
  return p;
}

// One pass of a separable blur of a w x h image, along its rows or its columns, the edges
// repeated.
void borrar(const std::vector<float>& de, std::vector<float>& para, int w, int h, bool colunas,
            const std::vector<float>& pesos) {
  const int r = static_cast<int>(pesos.size() / 2);
  para.assign(de.size(), 0.0f);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      float v = 0;
      for (int k = -r; k <= r; ++k) {
        const int xx = colunas ? x : std::clamp(x + k, 0, w - 1);
        const int yy = colunas ? std::clamp(y + k, 0, h - 1) : y;
        v += pesos[static_cast<std::size_t>(k + r)] * de[static_cast<std::size_t>(yy) * w + xx];
      }
      para[static_cast<std::size_t>(y) * w + x] = v;
    }
  }
}

// How far the ink of mask `m` (w x h) spreads when grown by about `raio` pixels on every side: a
// blur of it, whose faint tail a steep ramp turns into the new border. A true round dilation costs
// the square of the radius per pixel; this costs the radius. The blur is smooth, so it is made on a
// copy shrunk until sigma is about 2 pixels and enlarged back with a linear filter: at full size a
// thick outline on a big number cost a quarter of a second. The enlarged spread is handed out a row
// at a time: held whole, a big number's took 6 MB of fresh pages per drawing.
class Espalhamento {
 public:
  Espalhamento(const std::uint8_t* m, int w, int h, double raio) : w_(w) {
    const double sigma = std::max(0.5, raio / 2.0);
    f_ = std::max(1, static_cast<int>(sigma / 2));
    pw_ = (w + f_ - 1) / f_;
    ph_ = (h + f_ - 1) / f_;
    pequena_.assign(static_cast<std::size_t>(pw_) * ph_, 0.0f);
    for (int y = 0; y < ph_; ++y) {
      for (int x = 0; x < pw_; ++x) {
        int soma = 0, n = 0;
        for (int yy = y * f_; yy < std::min(h, (y + 1) * f_); ++yy) {
          for (int xx = x * f_; xx < std::min(w, (x + 1) * f_); ++xx, ++n) {
            soma += m[static_cast<std::size_t>(yy) * w + xx];
          }
        }
        pequena_[static_cast<std::size_t>(y) * pw_ + x] = static_cast<float>(soma) / n;
      }
    }
    const std::vector<float> pesos = pesos_gauss(sigma / f_);
    std::vector<float> meio;
    borrar(pequena_, meio, pw_, ph_, false, pesos);
    borrar(meio, pequena_, pw_, ph_, true, pesos);
    if (f_ == 1) return;
    // Full-size pixel X reads the shrunk copy at X / f - 0.5, as the library's linear enlargement
    // does, so the outline lands where it always has.
    ax_ = amostras(w, pw_);
    ay_ = amostras(h, ph_);
    linha_pequena_.resize(static_cast<std::size_t>(pw_));
    linha_.resize(static_cast<std::size_t>(w));
  }

  // The grid the spread is shrunk on, and how far past a pixel the spread reads for it: a part of
  // a mask whose corner lies on the grid, taken with that margin past what is wanted, spreads there
  // as the whole mask does.
  static std::pair<int, int> alcance(double raio) {
    const double sigma = std::max(0.5, raio / 2.0);
    const int f = std::max(1, static_cast<int>(sigma / 2));
    const int r = static_cast<int>(pesos_gauss(sigma / f).size() / 2);
    return {f, (r + 3) * f};
  }

  // Row y of the spread ink: w values.
  const float* linha(int y) {
    if (f_ == 1) return &pequena_[static_cast<std::size_t>(y) * w_];
    const Amostra& b = ay_[static_cast<std::size_t>(y)];
    const float* l0 = &pequena_[static_cast<std::size_t>(b.i0) * pw_];
    const float* l1 = &pequena_[static_cast<std::size_t>(b.i1) * pw_];
    for (int x = 0; x < pw_; ++x)
      linha_pequena_[static_cast<std::size_t>(x)] = l0[x] + (l1[x] - l0[x]) * b.t;
    for (int x = 0; x < w_; ++x) {
      const Amostra& a = ax_[static_cast<std::size_t>(x)];
      linha_[static_cast<std::size_t>(x)] =
          linha_pequena_[a.i0] + (linha_pequena_[a.i1] - linha_pequena_[a.i0]) * a.t;
    }
    return linha_.data();
  }

 private:
  struct Amostra {
    int i0, i1;
    float t;
  };
  std::vector<Amostra> amostras(int n, int pn) const {
    std::vector<Amostra> a(static_cast<std::size_t>(n));
    for (int X = 0; X < n; ++X) {
      const double u = std::clamp(static_cast<double>(X) / f_ - 0.5, 0.0, pn - 1.0);
      const int i0 = static_cast<int>(u);
      a[static_cast<std::size_t>(X)] = {i0, std::min(i0 + 1, pn - 1), static_cast<float>(u - i0)};
    }
    return a;
  }

  int w_, f_ = 1, pw_ = 0, ph_ = 0;
  std::vector<float> pequena_, linha_pequena_, linha_;
  std::vector<Amostra> ax_, ay_;
};

// The outline's alpha at one pixel from the spread ink `e` and the text's own alpha `m`: 2.3% of
// full ink lies two sigmas out from a wide edge, where the ramp starts; the outline covers the
// text's own ink too (the larger of the two).
std::uint8_t alfa_do_contorno(float e, std::uint8_t m) {
  // Most pixels lie before the ramp or past it.
  if (e <= 2.0f) return m;
  if (e >= 10.0f) return 255;
  const double borda = std::clamp((e - 2.0) * (255.0 / 8.0), 0.0, 255.0);
  return std::max(static_cast<std::uint8_t>(borda), m);
}

// One RGBA pixel: the text's colour at alpha `m` over the outline's at alpha `g` (0 without an
// outline), the usual "over" of two layers, so the outline shows only where the text's ink fades.
void pixel_sobre(std::uint8_t* d, const std::vector<double>& cor, std::uint8_t m,
                 const std::vector<double>& cor_contorno, std::uint8_t g) {
  // Most pixels are plain text, plain outline or clear.
  const auto por = [d](const std::vector<double>& c, std::uint8_t a) {
    for (int k = 0; k < 3; ++k) d[k] = static_cast<std::uint8_t>(c[k]);
    d[3] = a;
  };
  if (m == 255) return por(cor, 255);
  if (m == 0) return por(cor_contorno, g);
  const double at = m / 255.0, ac = g / 255.0 * (1.0 - at);
  const double a = at + ac;
  if (a <= 0) {
    d[0] = d[1] = d[2] = d[3] = 0;
    return;
  }
  for (int k = 0; k < 3; ++k) {
    d[k] =
        static_cast<std::uint8_t>(std::clamp((cor[k] * at + cor_contorno[k] * ac) / a, 0.0, 255.0));
  }
  d[3] = static_cast<std::uint8_t>(std::clamp(a * 255.0, 0.0, 255.0));
}

// The text operation of the libvips this program is built against (8.14) notes which font files
// it has handed to fontconfig in a table keyed by the operation's own copy of the path, which goes
// with the operation. Now and then the next operation with that file missed it, added the file to
// fontconfig again (its font list grew each time) and cleared Pango's font caches, with the risk
// told at DPI. The first operation of each file is kept for the life of the program, so its key
// stays valid and the file is added once. Font thread only.
void manter_primeira_do_arquivo(const std::string& arquivo, VipsOperation* op) {
  static std::map<std::string, VipsOperation*> primeiras;
  if (primeiras.emplace(arquivo, op).second) g_object_ref(op);
}

// Characters of the Pango markup `marcado` as the user wrote them: an escape (&amp;) is one.
std::int64_t caracteres_do_marcado(std::string_view marcado) {
  std::int64_t n = 0;
  for (std::size_t i = 0; i < marcado.size(); ++i) {
    const auto c = static_cast<unsigned char>(marcado[i]);
    if ((c & 0xC0) == 0x80) continue;
    if (c == '&') i = std::min(marcado.size() - 1, marcado.find(';', i));
    ++n;
  }
  return n;
}

// The text library's refusal as a reason of ours: its words (English, with a line break) are kept
// for logs only. It refuses a drawing wider than its surfaces go as "too big".
plataforma::Falha falha_do_desenho(const vips::VError& e, std::string_view marcado) {
  const std::string mensagem = e.what();
  vips_error_clear();
  const bool longo = mensagem.find("too big") != std::string::npos;
  plataforma::Falha f{longo ? plataforma::TipoFalha::texto_longo_demais
                            : plataforma::TipoFalha::texto_nao_desenhado,
                      "", longo ? "" : mensagem};
  f.numero = caracteres_do_marcado(marcado);
  return f;
}

// The mask of the Pango markup `marcado` in the font `familia` of `t` (a description without
// size) at `pontos` points. Throws plataforma::ErroFalha when the text library refuses it.
VImage desenhar_mascara(const char* marcado, const TextoArea& t, const std::string& familia,
                        double pontos) {
  // Written without the locale's decimal comma, the way Pango reads it.
  char tamanho[32];
  const auto fim =
      std::to_chars(tamanho, tamanho + sizeof tamanho, pontos, std::chars_format::fixed, 3);
  const std::string fonte = familia + " " + std::string(tamanho, fim.ptr);
  VImage mascara;
  no_fio_das_fontes([&] {
    // Built here rather than through the library's operation cache: a cached text operation keeps
    // its Pango layout, and the cache lets it go from whichever thread evicts it.
    VipsOperation* op = vips_operation_new("text");
    if (!op) throw vips::VError();
    std::unique_ptr<VipsOperation, decltype(&g_object_unref)> dono(op, &g_object_unref);
    vips_object_set(VIPS_OBJECT(op), "text", marcado, "font", fonte.c_str(), "dpi", DPI, "wrap",
                    VIPS_TEXT_WRAP_NONE, nullptr);
    const bool de_arquivo = eh_arquivo_de_fonte(t.fonte);
    if (de_arquivo) vips_object_set(VIPS_OBJECT(op), "fontfile", t.fonte.c_str(), nullptr);
    const bool construida = vips_object_build(VIPS_OBJECT(op)) == 0;
    if (de_arquivo) manter_primeira_do_arquivo(t.fonte, op);
    if (!construida) {
      vips_object_unref_outputs(VIPS_OBJECT(op));
      throw plataforma::ErroFalha(falha_do_desenho(vips::VError(), marcado));
    }
    VipsImage* saida = nullptr;
    g_object_get(op, "out", &saida, nullptr);
    vips_object_unref_outputs(VIPS_OBJECT(op));
    if (!saida) throw vips::VError();
    mascara = VImage(saida).copy_memory();
  });
  return mascara;
}

// A text drawn for its area, before its colours: the mask of its ink and where it goes in the
// drawn image.
struct Letreiro {
  VImage mascara;             // the ink, one band
  int largura = 0, alto = 0;  // the drawn image: the area's share of its box, the text's height
  int raio = 0;               // the outline's
  int x = 0;                  // where the text with its outline's margin starts in the drawn image
  int tw = 0;                 // and how wide it is there
};

// The most pixels one text may be drawn at, and the longest side: past this the drawing library
// fails on a side, and memory runs out on the pixels. A drawn text is larger than its photo only
// when its box reaches far past the photo; such a text is refused as an image area this large is.
constexpr int LADO_MAXIMO_TEXTO = 32767;
constexpr std::int64_t PIXELS_MAXIMOS_TEXTO = GUARDA_PIXELS;

// `texto` measured and drawn for `area` on a base of largura_base x altura_base. Nothing for an
// empty text. Throws plataforma::ErroFalha (area_grande_demais) for a text too large to draw,
// before drawing it.
std::optional<Letreiro> letreiro(const Area& area, std::string_view texto, int largura_base,
                                 int altura_base) {
  if (!area.texto || aparar(texto).empty()) return std::nullopt;
  const TextoArea& t = *area.texto;
  const Caixa caixa = caixa_da_area(area, largura_base, altura_base);
  Letreiro l;
  l.largura = std::max(1, static_cast<int>(std::lround(caixa.largura * area.larg)));
  const int altura = std::max(1, caixa.altura);
  // The outline is measured against the box's height, so it is as thick for "ANA" as for "ANDRÉ".
  l.raio = std::clamp(static_cast<int>(std::lround(t.contorno * altura)), 0, altura / 3);
  const int raio = l.raio;
  const int cabe_l = std::max(1, l.largura - 2 * raio);
  const int cabe_a = std::max(1, altura - 2 * raio);

  std::unique_ptr<gchar, decltype(&g_free)> marcado(
      g_markup_escape_text(texto.data(), static_cast<gssize>(texto.size())), &g_free);
  const std::string familia = descricao_da_fonte(t);
  const VImage medida = desenhar_mascara(marcado.get(), t, familia, PONTOS_MEDIDA);
  const double cabe = std::min(static_cast<double>(cabe_l) / std::max(1, medida.width()),
                               static_cast<double>(cabe_a) / std::max(1, medida.height()));
  // In whole 600ths of the measuring size, as when the resolution set the size.
  const double pontos = PONTOS_MEDIDA * std::max(1, static_cast<int>(DPI * cabe)) / DPI;
  // Text of one line scales with its size: what it would come to is known before it is drawn.
  const double vezes = pontos / PONTOS_MEDIDA;
  const double w_previsto = medida.width() * vezes, h_previsto = medida.height() * vezes;
  if (w_previsto > LADO_MAXIMO_TEXTO || h_previsto > LADO_MAXIMO_TEXTO ||
      w_previsto * h_previsto > static_cast<double>(PIXELS_MAXIMOS_TEXTO)) {
    throw plataforma::ErroFalha(plataforma::TipoFalha::area_grande_demais);
  }
  l.mascara =
      pontos == PONTOS_MEDIDA ? medida : desenhar_mascara(marcado.get(), t, familia, pontos);
  // Glyphs do not scale exactly with the resolution; a line that came out past the box is shrunk.
  if (l.mascara.width() > cabe_l || l.mascara.height() > cabe_a) {
    const double esc = std::min(static_cast<double>(cabe_l) / l.mascara.width(),
                                static_cast<double>(cabe_a) / l.mascara.height());
    l.mascara = l.mascara.resize(esc, VImage::option()->set("kernel", VIPS_KERNEL_LANCZOS3))
                    .cast(VIPS_FORMAT_UCHAR)
                    .copy_memory();
  }
  l.alto = l.mascara.height() + 2 * raio;
  const int folga = l.largura - (l.mascara.width() + 2 * raio);
  l.x = t.alinhamento == Alinhamento::esquerda  ? 0
        : t.alinhamento == Alinhamento::direita ? std::max(0, folga)
                                                : std::max(0, folga / 2);
  l.tw = std::min(l.largura - l.x, l.mascara.width() + 2 * raio);
  return l;
}

// The part `parte` (not empty) of the drawn text `l` in its colours, with its outline: RGBA pixels
// of that part's size, allocated with g_malloc for the caller to free. The outline of a part is the
// whole's there: the ink it spreads from is taken with a margin past the part, on the spread's own
// grid.
std::uint8_t* pintar(const Letreiro& l, const TextoArea& t, Retangulo parte) {
  const int raio = l.raio;
  const int largura = std::max(0, parte.x1 - parte.x0);
  const int alto = std::max(0, parte.y1 - parte.y0);
  // The columns of the text (with its outline's margin) inside the part, in the text's own.
  const int i0 = std::clamp(parte.x0 - l.x, 0, l.tw), i1 = std::clamp(parte.x1 - l.x, 0, l.tw);
  // The ink taken: the part's, widened by how far the outline reads and aligned to its grid.
  Retangulo lida{i0, parte.y0, i1, parte.y1};
  if (raio > 0 && i0 < i1) {
    const auto [passo, margem] = Espalhamento::alcance(raio);
    lida = {std::max(0, (i0 - margem) / passo * passo),
            std::max(0, (parte.y0 - margem) / passo * passo), std::min(l.tw, i1 + margem),
            std::min(l.alto, parte.y1 + margem)};
  }
  const int lw = std::max(0, lida.x1 - lida.x0), la = std::max(0, lida.y1 - lida.y0);
  // Outline and colours are worked out only over the text and its outline's margin, in one pass
  // over plain pixels, and that part is then set into the box's width.
  VImage justa;
  const std::uint8_t* m = nullptr;
  if (lw > 0 && la > 0) {
    justa =
        l.mascara
            .embed(raio - lida.x0, raio - lida.y0, lw, la, VImage::option()->set("extend", "black"))
            .cast(VIPS_FORMAT_UCHAR)
            .copy_memory();
    m = static_cast<const std::uint8_t*>(justa.data());
  }
  std::optional<Espalhamento> espalhada;
  if (raio > 0 && m) espalhada.emplace(m, lw, la, raio);
  const std::vector<double> cor = cor_de(t.cor);
  const std::vector<double> cor_contorno = cor_de(t.cor_contorno);
  // The two plain cases of pixel_sobre, worked out once.
  std::array<std::uint8_t, 4> so_texto{0, 0, 0, 255}, so_contorno{};
  pixel_sobre(so_texto.data(), cor, 255, cor_contorno, 0);
  pixel_sobre(so_contorno.data(), cor, 0, cor_contorno, 255);
  // Every byte is written below, so they start unset: zeroing megabytes first cost as much as the
  // drawing.
  auto* rgba = static_cast<std::uint8_t*>(g_malloc(static_cast<std::size_t>(largura) * alto * 4));
  // Columns [a, b) of a row of the part hold the text.
  const int a = i0 + l.x - parte.x0, b = i1 + l.x - parte.x0;
  for (int y = 0; y < alto; ++y) {
    std::uint8_t* saida = rgba + static_cast<std::size_t>(y) * largura * 4;
    if (b <= a) {
      std::memset(saida, 0, static_cast<std::size_t>(largura) * 4);
      continue;
    }
    std::memset(saida, 0, static_cast<std::size_t>(a) * 4);
    std::memset(saida + static_cast<std::size_t>(b) * 4, 0,
                static_cast<std::size_t>(largura - b) * 4);
    const int yl = parte.y0 + y - lida.y0;
    const std::uint8_t* mm = m + static_cast<std::size_t>(yl) * lw + (i0 - lida.x0);
    const float* e = espalhada ? espalhada->linha(yl) + (i0 - lida.x0) : nullptr;
    for (int i = 0; i < b - a; ++i) {
      const std::uint8_t g = e ? alfa_do_contorno(e[i], mm[i]) : 0;
      std::uint8_t* d = saida + static_cast<std::size_t>(a + i) * 4;
      if (mm[i] == 255) {
        std::memcpy(d, so_texto.data(), 4);
      } else if (mm[i] == 0) {
        if (g == 0) {
          std::memset(d, 0, 4);  // left clear
        } else {
          std::memcpy(d, so_contorno.data(), 3);
          d[3] = g;
        }
      } else {
        pixel_sobre(d, cor, mm[i], cor_contorno, g);
      }
    }
  }
  return rgba;
}

// The whole of the drawn text `l` as an image of the library.
VImage pintada_inteira(const Letreiro& l, const TextoArea& t) {
  std::uint8_t* rgba = pintar(l, t, {0, 0, l.largura, l.alto});
  const std::size_t bytes = static_cast<std::size_t>(l.largura) * l.alto * 4;
  VipsImage* imagem =
      vips_image_new_from_memory(rgba, bytes, l.largura, l.alto, 4, VIPS_FORMAT_UCHAR);
  if (!imagem) {
    g_free(rgba);
    throw vips::VError();
  }
  // The pixels are handed to the image, which frees them when it goes.
  g_signal_connect(imagem, "postclose",
                   G_CALLBACK(+[](VipsImage*, gpointer dados) { g_free(dados); }), rgba);
  return VImage(imagem).copy(VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB));
}

}  // namespace

std::string texto_da_celula(const TextoArea& t, std::string_view celula) {
  std::string s = aparar(celula);
  if (!t.maiusculas || s.empty()) return s;
  std::unique_ptr<gchar, decltype(&g_free)> alta(
      g_utf8_strup(s.data(), static_cast<gssize>(s.size())), &g_free);
  return alta ? std::string(alta.get()) : s;
}

bool eh_arquivo_de_fonte(std::string_view fonte) {
  const std::string f = minusculas_ascii(aparar(fonte));
  return f.ends_with(".ttf") || f.ends_with(".otf") || f.ends_with(".ttc") ||
         f.find('/') != std::string::npos || f.find('\\') != std::string::npos;
}

std::string familia_da_fonte(const TextoArea& t) {
  if (eh_arquivo_de_fonte(t.fonte)) return face_do_arquivo(t.fonte).familia;
  const std::string nome = aparar(t.fonte).empty() ? std::string("Sans") : aparar(t.fonte);
  // On the thread that draws, so that fontconfig is asked from one thread only.
  std::string familia;
  no_fio_das_fontes([&] { familia = plataforma::familia_instalada(nome); });
  return familia;
}

std::string caracteres_sem_fonte(const Area& area, std::string_view texto) {
  if (!area.texto) return {};
  std::u32string perguntar;
  for (std::size_t pos = 0; pos < texto.size();) {
    const auto c = proximo_caractere(texto, pos);
    if (!c) continue;
    const GUnicodeType tipo = g_unichar_type(*c);
    // White space, controls, joiners and variation selectors take no glyph of their own.
    if (g_unichar_isspace(*c) || tipo == G_UNICODE_CONTROL || tipo == G_UNICODE_FORMAT ||
        (*c >= 0xFE00 && *c <= 0xFE0F) || (*c >= 0xE0100 && *c <= 0xE01EF)) {
      continue;
    }
    perguntar += *c;
  }
  // What the area's own font file has is drawn from it; the rest falls back to the installed fonts.
  if (eh_arquivo_de_fonte(area.texto->fonte)) {
    const MapaDeCaracteres& proprio = mapa_do_arquivo(area.texto->fonte);
    std::erase_if(perguntar, [&](char32_t c) { return proprio.tem(c); });
  }
  if (perguntar.empty()) return {};
  std::u32string faltam;
  no_fio_das_fontes([&] { faltam = plataforma::sem_fonte(perguntar); });
  std::string utf8;
  for (const char32_t c : faltam) {
    char bytes[6];
    utf8.append(bytes, static_cast<std::size_t>(g_unichar_to_utf8(c, bytes)));
  }
  return utf8;
}

std::optional<VImage> desenhar_texto(const Area& area, std::string_view texto, int largura_base,
                                     int altura_base) {
  const auto l = letreiro(area, texto, largura_base, altura_base);
  if (!l) return std::nullopt;
  return pintada_inteira(*l, *area.texto);
}

std::optional<Colocado> colocar_texto(const Area& area, std::string_view texto, int largura_base,
                                      int altura_base) {
  auto l = letreiro(area, texto, largura_base, altura_base);
  if (!l) return std::nullopt;
  // A text larger than the photo (its box reaching far past it) is coloured only where it lands:
  // coloured whole, a box three times the photo took gigabytes. Placed at the size it was drawn
  // (not in perspective), the part of it that lands is known in its own pixels.
  const bool maior_que_a_foto = static_cast<std::int64_t>(l->largura) * l->alto >
                                static_cast<std::int64_t>(largura_base) * altura_base;
  const Geometria g = geometria_colocacao(l->largura, l->alto, area, largura_base, altura_base);
  if (!maior_que_a_foto || em_perspectiva(area) || g.nw != l->largura || g.nh != l->alto) {
    return colocar(pintada_inteira(*l, *area.texto), area, largura_base, altura_base);
  }
  const TelaDoGiro tela = tela_do_giro(g.nw, g.nh, area.angulo);
  const auto [x, y] = g.canto(tela.largura, tela.altura);
  // The part of the (turned) canvas on the photo, and the part of the text that it reads.
  const Retangulo corte{std::max(0, -x), std::max(0, -y), std::min(tela.largura, largura_base - x),
                        std::min(tela.altura, altura_base - y)};
  const bool reto = std::fmod(area.angulo, 360.0) == 0.0;
  const Retangulo parte =
      corte.vazio() || reto ? corte : lido_pelo_recorte(g.nw, g.nh, area.angulo, tela, corte);
  if (parte.vazio()) {
    return Colocado(
        x, y, tela.largura, tela.altura, 0, 0, [](int) { return Colocado::Faixa{}; }, 0);
  }
  Imagem pintada = Imagem::do_buffer_vips(pintar(*l, *area.texto, parte), parte.x1 - parte.x0,
                                          parte.y1 - parte.y0);
  // The whole ink (one byte a pixel of the whole text) is let go before the part is placed: the
  // next worker's text is drawn meanwhile.
  l->mascara = VImage();
  premultiplicar(pintada.linha(0), static_cast<std::size_t>(pintada.largura()) * pintada.altura());
  if (!reto) {
    // Turned as colocar turns a design, from the part alone.
    PedidoColocacao pedido;
    pedido.fonte = pintada.linha(0);
    pedido.largura = pedido.nw = pintada.largura();
    pedido.altura = pedido.nh = pintada.altura();
    pedido.nao_nula = caixa_nao_nula(pedido.fonte, pedido.largura, pedido.altura);
    pedido.angulo = area.angulo;
    pedido.tela = tela;
    pedido.x = x;
    pedido.y = y;
    pedido.recorte = {-x, -y, largura_base - x, altura_base - y};
    pedido.du = parte.x0;
    pedido.dv = parte.y0;
    return colocar_em_uma_passada(pedido);
  }
  // Unturned, kept as the placement keeps a text drawn at its placed size: premultiplied, as it
  // is, with room set aside for its visible runs alone.
  std::size_t reserva = 0;
  for (int r = 0; r < pintada.altura(); ++r) {
    const std::uint8_t* p = pintada.linha(r);
    int a = 0, b = pintada.largura();
    while (a < b && p[a * 4 + 3] == 0) ++a;
    while (b > a && p[(b - 1) * 4 + 3] == 0) --b;
    reserva += static_cast<std::size_t>(b - a) * 4;
  }
  return Colocado(
      x, y, g.nw, g.nh, parte.y0, pintada.altura(),
      [&](int i) {
        return Colocado::Faixa{pintada.linha(i), parte.x0, parte.x1, true};
      },
      reserva);
}

}  // namespace engine
