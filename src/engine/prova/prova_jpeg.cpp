// The proof sheet as JPEG pages for a chat: the PDF's layout drawn into pixels, the pictures
// shrunk while they are decoded, the words drawn by the image library's text operation on the
// thread that owns the fonts.
#include <glib.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vips/vips8>

#include "engine/entrada/miniatura.h"
#include "engine/jpeg/gravacao.h"
#include "engine/prova/folha_prova.h"
#include "engine/prova/pagina_prova.h"
#include "engine/texto/fio_das_fontes.h"
#include "plataforma/plataforma.h"

namespace engine {

namespace {

using plataforma::ErroFalha;
using plataforma::TipoFalha;

constexpr double PIXELS_POR_PONTO = PROVA_DPI_JPEG / 72;
constexpr int QUALIDADE_DAS_PAGINAS = 88;
constexpr std::uint8_t TINTA = 40;  // the words' grey

int px(double pontos) {
  return static_cast<int>(std::lround(pontos * PIXELS_POR_PONTO));
}

// A white page of RGBA pixels.
class Pagina {
 public:
  Pagina() : img_(px(PAGINA_LARGURA), px(PAGINA_ALTURA)) {
    std::fill(img_.linha(0), img_.linha(0) + img_.bytes(), std::uint8_t{255});
  }
  const Imagem& imagem() const { return img_; }

  // `foto` (RGBA) over white at (x, y).
  void colar(const Imagem& foto, int x0, int y0) {
    for (int y = 0; y < foto.altura(); ++y) {
      if (y0 + y < 0 || y0 + y >= img_.altura()) continue;
      const std::uint8_t* s = foto.linha(y);
      std::uint8_t* d = img_.linha(y0 + y);
      for (int x = 0; x < foto.largura(); ++x) {
        const int xx = x0 + x;
        if (xx < 0 || xx >= img_.largura()) continue;
        const int a = s[x * 4 + 3];
        for (int k = 0; k < 3; ++k) {
          d[xx * 4 + k] =
              static_cast<std::uint8_t>((s[x * 4 + k] * a + d[xx * 4 + k] * (255 - a)) / 255);
        }
      }
    }
  }

  // A one-band coverage mask painted in the words' grey at (x, y).
  void pintar(const vips::VImage& mascara, int x0, int y0) {
    const int w = mascara.width(), h = mascara.height();
    if (w <= 0 || h <= 0) return;
    std::size_t n = 0;
    const std::unique_ptr<std::uint8_t, decltype(&g_free)> m(
        static_cast<std::uint8_t*>(mascara.write_to_memory(&n)), g_free);
    for (int y = 0; y < h; ++y) {
      if (y0 + y < 0 || y0 + y >= img_.altura()) continue;
      std::uint8_t* d = img_.linha(y0 + y);
      for (int x = 0; x < w; ++x) {
        const int xx = x0 + x;
        if (xx < 0 || xx >= img_.largura()) continue;
        const int a = m.get()[static_cast<std::size_t>(y) * w + x];
        for (int k = 0; k < 3; ++k) {
          d[xx * 4 + k] = static_cast<std::uint8_t>((TINTA * a + d[xx * 4 + k] * (255 - a)) / 255);
        }
      }
    }
  }

  void linha_horizontal(double y, double x0, double x1) {
    std::uint8_t* d = img_.linha(px(y));
    for (int x = px(x0); x < px(x1); ++x) {
      for (int k = 0; k < 3; ++k) d[x * 4 + k] = 150;
    }
  }

 private:
  Imagem img_;
};

// `texto` as a coverage mask in the system's sans-serif at `corpo` points; empty text gives a
// 1 x 1 blank. On the fonts' thread.
vips::VImage mascara_de_texto(const std::string& texto, double corpo, bool negrito) {
  vips::VImage r;
  no_fio_das_fontes([&] {
    const std::unique_ptr<char, decltype(&g_free)> marcado(g_markup_escape_text(texto.c_str(), -1),
                                                           g_free);
    const std::string fonte = std::string(negrito ? "Sans Bold " : "Sans ") + std::to_string(corpo);
    r = vips::VImage::text(marcado.get(), vips::VImage::option()
                                              ->set("font", fonte.c_str())
                                              ->set("dpi", static_cast<int>(PROVA_DPI_JPEG)))
            .cast(VIPS_FORMAT_UCHAR)
            .copy_memory();
  });
  return r;
}

// The mask's width in points: what the caption's cut measures with.
double largura_em_pontos(const std::string& texto, double corpo) {
  return mascara_de_texto(texto, corpo, false).width() / PIXELS_POR_PONTO;
}

// Words with their top at `topo` points and starting at `x` (or centred in `largura` points).
void escrever(Pagina& p, const std::string& texto, double x, double topo, double corpo,
              bool negrito = false, double largura = 0) {
  if (texto.empty()) return;
  const vips::VImage m = mascara_de_texto(texto, corpo, negrito);
  const int esquerda = largura > 0 ? px(x + largura / 2) - m.width() / 2 : px(x);
  p.pintar(m, esquerda, px(topo));
}

}  // namespace

ResultadoProva gravar_prova_jpeg(const std::vector<std::string>& imagens,
                                 const CabecalhoProva& cabecalho,
                                 const std::filesystem::path& pasta, const std::string& nome) {
  ResultadoProva r;
  // The pictures first, shrunk to their boxes: the foot's page count leaves out what cannot be
  // read.
  const CaixaProva caixa = caixa_da_imagem(0);
  std::vector<std::pair<Imagem, std::string>> postas;
  for (const std::string& caminho : imagens) {
    try {
      postas.emplace_back(abrir_reduzida(caminho, px(caixa.largura), px(caixa.altura)),
                          plataforma::texto_utf8(plataforma::caminho_fs(caminho).filename()));
    } catch (const ErroFalha& e) {
      r.ilegiveis.push_back(e.falha());
    }
  }
  if (postas.empty()) throw ErroFalha(TipoFalha::prova_sem_imagens);
  r.imagens = static_cast<int>(postas.size());
  r.paginas = paginas_da_prova(r.imagens);
  for (int pagina = 0; pagina < r.paginas; ++pagina) {
    Pagina p;
    escrever(p, cabecalho.loja, MARGEM_PROVA, MARGEM_PROVA, CORPO_LOJA, true);
    escrever(p, cabecalho.contato, MARGEM_PROVA, MARGEM_PROVA + CORPO_LOJA + 6, CORPO_TEXTO);
    const double w_data = largura_em_pontos(cabecalho.data, CORPO_TEXTO);
    escrever(p, cabecalho.data, PAGINA_LARGURA - MARGEM_PROVA - w_data, MARGEM_PROVA + 4,
             CORPO_TEXTO);
    p.linha_horizontal(LINHA_DO_CABECALHO, MARGEM_PROVA, PAGINA_LARGURA - MARGEM_PROVA);
    escrever(p, texto_da_pagina(pagina + 1, r.paginas), 0, LINHA_DO_RODAPE - CORPO_TEXTO,
             CORPO_TEXTO, false, PAGINA_LARGURA);
    for (int k = 0; k < PROVA_POR_PAGINA; ++k) {
      const int i = pagina * PROVA_POR_PAGINA + k;
      if (i >= r.imagens) break;
      const auto& [foto, arquivo] = postas[i];
      const CaixaProva c = encaixar_na_caixa(caixa_da_imagem(k), foto.largura(), foto.altura());
      p.colar(foto, px(c.x), px(c.y));
      const CaixaProva l = caixa_da_legenda(k);
      const std::string legenda = caber_na_largura(arquivo, l.largura, [](std::string_view t) {
        return largura_em_pontos(std::string(t), CORPO_LEGENDA);
      });
      escrever(p, legenda, l.x, l.y, CORPO_LEGENDA, false, l.largura);
    }
    const Imagem& img = p.imagem();
    gravar_imagem(
        pasta / plataforma::caminho_fs(nome + "-" + std::to_string(pagina + 1) + ".jpg"),
        FormatoSaida::jpeg, img.largura(), img.altura(), [&](int y) { return img.linha(y); },
        QUALIDADE_DAS_PAGINAS);
  }
  return r;
}

}  // namespace engine
