// Drawing a text area: libvips' text operation (Pango) sized to the box, an outline grown from the
// text's own mask, colours, alignment; which family a font resolves to.
#include "engine/desenho_texto.h"

#include <glib.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>

#include "engine/face_da_fonte.h"
#include "engine/texto.h"
#include "plataforma/arquivos.h"
#include "plataforma/falha.h"
#include "plataforma/fontes.h"
#include "plataforma/plataforma.h"

namespace engine {

namespace {

using vips::VImage;

// The point size the font description names; the text operation then picks the resolution that
// makes the text fit, so only the ratio matters.
constexpr const char* TAMANHO_PONTOS = " 12";

// One lock for every use of Pango and fontconfig here. The text operation of the libvips this
// program is built against (8.14.1) registers font files under its own lock but lays out and draws
// on each thread's own Pango font map, over the process's one fontconfig configuration; two pool
// workers drawing names at once crashed inside GLib in a 1,000-image batch. Drawing a name takes a
// few milliseconds, so doing it one at a time costs the batch little.
std::mutex& trava_de_fontes() {
  static std::mutex m;
  return m;
}

// Family and style inside a font file, read once per file.
const FaceDaFonte& face_do_arquivo(const std::string& caminho) {
  static std::map<std::string, FaceDaFonte> lidas;
  std::lock_guard trava(trava_de_fontes());
  if (const auto it = lidas.find(caminho); it != lidas.end()) return it->second;
  std::ifstream arquivo(plataforma::caminho_fs(caminho), std::ios::binary);
  const std::string dados((std::istreambuf_iterator<char>(arquivo)),
                          std::istreambuf_iterator<char>());
  const auto face = arquivo ? face_da_fonte(dados) : std::nullopt;
  if (!face) {
    throw plataforma::ErroFalha(plataforma::Falha{plataforma::TipoFalha::fonte_ilegivel, caminho});
  }
  return lidas.emplace(caminho, *face).first->second;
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

// An RGBA image of one colour over the alpha `mascara`.
VImage pintar(const VImage& mascara, const std::vector<double>& rgb) {
  const VImage cor = (mascara.new_from_image(rgb))
                         .copy(VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB));
  return VImage::bandjoin({cor.cast(VIPS_FORMAT_UCHAR), mascara})
      .copy(VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB));
}

// The mask grown by about `raio` pixels on every side, with a soft edge: a blur spreads the ink and
// a steep ramp over its faint tail makes the new border. A true round dilation costs the square of
// the radius per pixel; this costs the radius.
VImage engrossar(const VImage& mascara, double raio) {
  const double sigma = std::max(0.5, raio / 2.0);
  // The blur is smooth, so it is made on a copy shrunk until sigma is about 2 pixels and enlarged
  // back: at full size a thick outline on a big number cost a quarter of a second.
  const int f = std::max(1, static_cast<int>(sigma / 2));
  const VImage base = f > 1 ? mascara.shrink(f, f) : mascara;
  VImage espalhada =
      base.gaussblur(sigma / f, VImage::option()->set("precision", VIPS_PRECISION_FLOAT));
  if (f > 1) {
    espalhada = espalhada.resize(f, VImage::option()->set("kernel", VIPS_KERNEL_LINEAR))
                    .embed(0, 0, mascara.width(), mascara.height(),
                           VImage::option()->set("extend", VIPS_EXTEND_COPY));
  }
  // 2.3% of full ink lies two sigmas out from a wide edge.
  const VImage borda = (espalhada - 2.0) * (255.0 / 8.0);
  const VImage limitada =
      (borda < 0).ifthenelse(0.0, (borda > 255).ifthenelse(255.0, borda)).cast(VIPS_FORMAT_UCHAR);
  // The outline covers the text's own ink too (the larger of the two at each pixel).
  return (limitada > mascara).ifthenelse(limitada, mascara);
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
  std::lock_guard trava(trava_de_fontes());
  return plataforma::familia_instalada(nome);
}

std::optional<VImage> desenhar_texto(const Area& area, std::string_view texto, int largura_base,
                                     int altura_base) {
  if (!area.texto || aparar(texto).empty()) return std::nullopt;
  const TextoArea& t = *area.texto;
  const Caixa caixa = caixa_da_area(area, largura_base, altura_base);
  const int largura = std::max(1, static_cast<int>(std::lround(caixa.largura * area.larg)));
  const int altura = std::max(1, caixa.altura);
  // The outline is measured against the box's height, so it is as thick for "ANA" as for "ANDRÉ".
  const int raio = std::clamp(static_cast<int>(std::lround(t.contorno * altura)), 0, altura / 3);
  const int cabe_l = std::max(1, largura - 2 * raio);
  const int cabe_a = std::max(1, altura - 2 * raio);

  std::unique_ptr<gchar, decltype(&g_free)> marcado(
      g_markup_escape_text(texto.data(), static_cast<gssize>(texto.size())), &g_free);
  auto opcoes = VImage::option()
                    ->set("font", (descricao_da_fonte(t) + TAMANHO_PONTOS).c_str())
                    ->set("width", cabe_l)
                    ->set("height", cabe_a)
                    ->set("wrap", VIPS_TEXT_WRAP_NONE);
  if (eh_arquivo_de_fonte(t.fonte)) opcoes->set("fontfile", t.fonte.c_str());
  VImage mascara;
  {
    std::lock_guard trava(trava_de_fontes());
    mascara = VImage::text(marcado.get(), opcoes).copy_memory();
  }
  // The fit is the text operation's; a line it could not bring within the box is shrunk here.
  if (mascara.width() > cabe_l || mascara.height() > cabe_a) {
    const double esc = std::min(static_cast<double>(cabe_l) / mascara.width(),
                                static_cast<double>(cabe_a) / mascara.height());
    mascara = mascara.resize(esc, VImage::option()->set("kernel", VIPS_KERNEL_LANCZOS3))
                  .cast(VIPS_FORMAT_UCHAR);
  }
  const int alto = mascara.height() + 2 * raio;
  const int folga = largura - (mascara.width() + 2 * raio);
  const int x = t.alinhamento == Alinhamento::esquerda  ? 0
                : t.alinhamento == Alinhamento::direita ? std::max(0, folga)
                                                        : std::max(0, folga / 2);
  const VImage posta =
      mascara.embed(x + raio, raio, largura, alto, VImage::option()->set("extend", "black"));
  VImage desenho = pintar(posta, cor_de(t.cor));
  if (raio > 0) {
    const VImage contorno = pintar(engrossar(posta, raio), cor_de(t.cor_contorno));
    desenho = contorno.composite2(desenho, VIPS_BLEND_MODE_OVER).cast(VIPS_FORMAT_UCHAR);
  }
  return desenho.copy_memory();
}

}  // namespace engine
