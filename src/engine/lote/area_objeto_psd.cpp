// An area tied to a smart object of a layered mockup file: the design takes the smart object's
// place in the stack, so the file's shading, clipped layers and the layer's own mask fall on it.
#include <algorithm>
#include <cmath>

#include "engine/colocacao/mapa_cantos.h"
#include "engine/lote/areas_do_lote.h"
#include "engine/psd/composicao_psd.h"
#include "engine/psd/foto_psd.h"

namespace engine {

namespace {

// The smart object layer called `nome`, searched through the groups too; null when none.
const psd::Camada* objeto_chamado(const std::vector<psd::Camada>& pilha, const std::string& nome) {
  for (const psd::Camada& c : pilha) {
    if (c.tipo == psd::TipoCamada::objeto_inteligente && c.objeto && c.nome == nome) return &c;
    if (const psd::Camada* dentro = objeto_chamado(c.filhas, nome)) return dentro;
  }
  return nullptr;
}

// `area` as it is fitted into the smart object `o` of a document of largura x altura: its box
// has the content's proportions, as large as the document holds (the design is drawn at about
// the size it lands at), and it is seen on the content's corners. Width share and anchor stay the
// area's; its own turn, bend and realism have no part here.
Area no_objeto(const Area& area, const psd::ObjetoInteligente& o, int largura, int altura) {
  Area a = area;
  const double escala = std::min(largura / o.largura, altura / o.altura);
  a.x0 = 0;
  a.y0 = 0;
  a.x1 = o.largura * escala / largura;
  a.y1 = o.altura * escala / altura;
  a.angulo = 0;
  a.curvatura = 0;
  a.realismo = 0;
  Cantos cantos{};
  for (std::size_t k = 0; k < 4; ++k) cantos[k] = {o.cantos[k].x / largura, o.cantos[k].y / altura};
  a.cantos = cantos;
  a.camada_psd.reset();
  return a;
}

// The smart object's layer with the placed design as its pixels (none when nothing is placed):
// its mask, blend mode, opacity, clipping and visibility stay the layer's.
psd::Camada com_desenho(const psd::Camada& objeto, const Colocado* c, int largura, int altura) {
  psd::Camada nova = objeto;
  nova.tipo = psd::TipoCamada::pixels;
  nova.objeto.reset();
  for (psd::Plano& p : nova.cor) p = {};
  nova.alfa = {};
  nova.caixa = {};
  if (!c) return nova;
  const int x0 = std::max(0, c->x()), x1 = std::min(largura, c->x() + c->largura());
  const int y0 = std::max(0, c->y()), y1 = std::min(altura, c->y() + c->altura());
  if (x1 <= x0 || y1 <= y0) return nova;
  nova.caixa = {x0, y0, x1, y1};
  const std::size_t n = static_cast<std::size_t>(x1 - x0) * (y1 - y0);
  for (psd::Plano* p : {&nova.cor[0], &nova.cor[1], &nova.cor[2], &nova.alfa}) {
    p->largura = x1 - x0;
    p->altura = y1 - y0;
    p->amostras.resize(n);
  }
  std::size_t i = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x, ++i) {
      const auto px = c->pixel(x - c->x(), y - c->y());  // colour premultiplied
      nova.alfa.amostras[i] = px[3];
      for (int k = 0; k < 3; ++k)
        nova.cor[k].amostras[i] =
            px[3] == 0
                ? 0
                : static_cast<std::uint8_t>(std::min(255, (px[k] * 255 + px[3] / 2) / px[3]));
    }
  return nova;
}

psd::Retangulo unir(const psd::Retangulo& a, const psd::Retangulo& b) {
  if (a.vazio()) return b;
  if (b.vazio()) return a;
  return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

// `img` (straight alpha, at document position x, y) as a placed image on a photo of largura x
// altura: the photo may be the document made smaller for the output's size limit.
std::shared_ptr<const Colocado> colocado_na_foto(Imagem img, int x, int y, const FotoDoLote& foto,
                                                 const psd::DocumentoPsd& doc) {
  if (foto.largura != doc.largura || foto.altura != doc.altura) {
    const double ex = static_cast<double>(foto.largura) / doc.largura;
    const double ey = static_cast<double>(foto.altura) / doc.altura;
    const int nx = static_cast<int>(std::floor(x * ex)), ny = static_cast<int>(std::floor(y * ey));
    const int fx = static_cast<int>(std::ceil((x + img.largura()) * ex));
    const int fy = static_cast<int>(std::ceil((y + img.altura()) * ey));
    const vips::VImage menor = img.como_vips().premultiply().resize(
        static_cast<double>(fx - nx) / img.largura(),
        vips::VImage::option()->set("vscale", static_cast<double>(fy - ny) / img.altura()));
    img = materializar(menor.cast(VIPS_FORMAT_UCHAR));
    return std::make_shared<const Colocado>(img, nx, ny);
  }
  const std::size_t n = static_cast<std::size_t>(img.largura()) * img.altura();
  std::uint8_t* p = img.linha(0);
  for (std::size_t k = 0; k < n; ++k, p += 4)
    for (int c = 0; c < 3; ++c) p[c] = static_cast<std::uint8_t>((p[c] * p[3] + 127) / 255);
  return std::make_shared<const Colocado>(img, x, y);
}

class AreaObjetoPsd final : public AreaDoLote {
 public:
  AreaObjetoPsd(const Area& area, TipoDaArea tipo)
      : AreaDoLote(area), tipo_(std::move(tipo)), na_foto_(tipo_(area)) {}

  std::shared_ptr<const Colocado> colocar(const FotoDoLote& foto, int i,
                                          std::vector<Corte>& cortes) const override {
    if (!foto.psd) return na_foto_->colocar(foto, i, cortes);
    const psd::DocumentoPsd& doc = *foto.psd;
    const psd::Camada* objeto = objeto_chamado(doc.camadas, *area().camada_psd);
    if (!objeto || !(objeto->objeto->largura > 0 && objeto->objeto->altura > 0)) {
      throw plataforma::ErroFalha(plataforma::TipoFalha::psd_sem_objeto, area().nome,
                                  *area().camada_psd);
    }
    // The design as the kind places it on the document, through the smart object's box.
    const Area no = no_objeto(area(), *objeto->objeto, doc.largura, doc.altura);
    // A damaged file's corners that fold the box give no transform of it: the image fails.
    if (const DefeitoCantos d = defeito_cantos(*no.cantos);
        d == DefeitoCantos::nao_numeros || d == DefeitoCantos::nao_convexos) {
      throw plataforma::ErroFalha(plataforma::TipoFalha::area_cantos_nao_convexos, area().nome);
    }
    FotoDoLote documento{doc.largura, doc.altura, foto.nome, foto.guardar, nullptr};
    const auto desenho = tipo_(no)->colocar(documento, i, cortes);
    // Outside the stored content and the design the stack is what the photo already shows.
    const psd::Camada nova = com_desenho(*objeto, desenho.get(), doc.largura, doc.altura);
    const psd::ImagemComposta parte =
        psd::compor(doc, unir(objeto->caixa, nova.caixa), {objeto, &nova});
    if (parte.largura <= 0 || parte.altura <= 0) return nullptr;
    return colocado_na_foto(psd::em_8_bits(parte), parte.x0, parte.y0, foto, doc);
  }

  bool com_realismo(const FotoDoLote& foto) const override { return !foto.psd; }

 private:
  TipoDaArea tipo_;
  std::unique_ptr<AreaDoLote> na_foto_;
};

}  // namespace

std::unique_ptr<AreaDoLote> area_de_objeto_psd(const Area& area, TipoDaArea tipo) {
  return std::make_unique<AreaObjetoPsd>(area, std::move(tipo));
}

}  // namespace engine
