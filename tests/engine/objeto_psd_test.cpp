// Areas tied to a smart object of a layered mockup: the design takes the smart object's place in
// the stack, under the file's shading; a name that is no smart object of the mockup fails its
// image.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <mutex>

#include "engine/colocacao/mapa_cantos.h"
#include "engine/lote/lote.h"
#include "engine/psd/composicao_psd.h"
#include "engine/psd/foto_psd.h"
#include "engine/psd/leitura_psd.h"
#include "tests/engine/fixtures.h"

namespace {

namespace fs = std::filesystem;
using teste::Cor;

constexpr Cor VERMELHO{220, 30, 30, 255}, VERDE{30, 200, 60, 255};

// A design of the smart object's proportions (8 x 6): red on its left half, green on its right.
std::string desenho_duas_cores(const teste::PastaTemp& pasta) {
  engine::Imagem img(16, 12);
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 16; ++x)
      for (int k = 0; k < 4; ++k)
        img.linha(y)[x * 4 + k] = static_cast<std::uint8_t>((x < 8 ? VERMELHO : VERDE)[k]);
  teste::salvar(teste::copia_vips(img), pasta / "artes/D.png");
  return pasta / "artes";
}

engine::Area no_objeto(const std::string& artes, const std::string& camada) {
  engine::Area a = teste::nova_area(engine::TipoArea::arte, artes, 0.1, 0.1, 0.4, 0.4, 1.0);
  a.camada_psd = camada;
  return a;
}

struct Execucao {
  std::vector<engine::EventoLote> eventos;
  int contar(engine::TipoEvento tipo) const {
    return static_cast<int>(std::count_if(eventos.begin(), eventos.end(),
                                          [&](const auto& e) { return e.tipo == tipo; }));
  }
};

Execucao rodar(const std::vector<std::string>& mockups, const engine::Area& area,
               const std::string& saida) {
  Execucao ex;
  std::mutex m;
  engine::OpcoesLote op;
  op.fmt = engine::FormatoSaida::png;
  op.evento = [&](const engine::EventoLote& e) {
    std::lock_guard t(m);
    if (e.tipo != engine::TipoEvento::progresso) ex.eventos.push_back(e);
  };
  engine::gerar_lote(mockups, {area}, saida, op);
  return ex;
}

// The stack with the smart object's content replaced by the design drawn independently: each
// pixel sampled 4 x 4 times, each sample traced back through the corners into the design.
engine::Imagem esperada(const std::string& psd) {
  engine::psd::DocumentoPsd doc = engine::psd::abrir_psd(psd);
  engine::psd::Camada& objeto = doc.camadas.at(1);
  EXPECT_EQ(objeto.nome, "Estampa");
  std::array<engine::PontoP, 4> q{};
  for (int k = 0; k < 4; ++k) q[k] = {objeto.objeto->cantos[k].x, objeto.objeto->cantos[k].y};
  const engine::Homografia volta = engine::Homografia::do_quadrado(q).inversa();
  objeto.tipo = engine::psd::TipoCamada::pixels;
  objeto.caixa = {0, 0, doc.largura, doc.altura};
  for (engine::psd::Plano* p : {&objeto.cor[0], &objeto.cor[1], &objeto.cor[2], &objeto.alfa}) {
    *p = {doc.largura, doc.altura, 8, {}};
    p->amostras.assign(static_cast<std::size_t>(doc.largura) * doc.altura, 0);
  }
  for (int y = 0; y < doc.altura; ++y)
    for (int x = 0; x < doc.largura; ++x) {
      double soma[3] = {0, 0, 0};
      int dentro = 0;
      for (int s = 0; s < 16; ++s) {
        const auto uv = volta.aplicar(x + (s % 4 + 0.5) / 4, y + (s / 4 + 0.5) / 4);
        if (!uv || uv->x < 0 || uv->x > 1 || uv->y < 0 || uv->y > 1) continue;
        const Cor& c = uv->x < 0.5 ? VERMELHO : VERDE;
        for (int k = 0; k < 3; ++k) soma[k] += c[k];
        ++dentro;
      }
      const std::size_t i = static_cast<std::size_t>(y) * doc.largura + x;
      objeto.alfa.amostras[i] = static_cast<std::uint8_t>(std::lround(255.0 * dentro / 16));
      for (int k = 0; k < 3 && dentro > 0; ++k)
        objeto.cor[k].amostras[i] = static_cast<std::uint8_t>(std::lround(soma[k] / dentro));
    }
  return engine::psd::em_8_bits(engine::psd::compor(doc));
}

double psnr(const engine::Imagem& a, const engine::Imagem& b) {
  double soma = 0;
  for (int y = 0; y < a.altura(); ++y)
    for (int i = 0; i < a.largura() * 4; ++i) {
      const double d = a.linha(y)[i] - b.linha(y)[i];
      soma += d * d;
    }
  const double mse = soma / (a.largura() * a.altura() * 4.0);
  return mse <= 0 ? 99 : 10 * std::log10(255.0 * 255.0 / mse);
}

void esperar_perto(const Cor& feita, const Cor& esperada, int tolerancia) {
  for (int k = 0; k < 4; ++k) EXPECT_NEAR(feita[k], esperada[k], tolerancia) << k;
}

// The design fills the smart object's transformed box under the multiply shading, the texture
// clipped to it falls on it, its mask hides its lower rows and the placeholder is gone.
TEST(ObjetoPsd, DesenhoNoLugarDoObjetoSobAsSombras) {
  teste::PastaTemp pasta;
  const std::string psd = pasta / "mockups/camiseta.psd";
  fs::create_directories(pasta.caminho() / "mockups");
  fs::copy_file(fs::path(DADOS_TESTE_PSD) / "objeto-sombra.psd", plataforma::caminho_fs(psd));
  const Execucao ex = rodar({psd}, no_objeto(desenho_duas_cores(pasta), "Estampa"), pasta / "s");
  ASSERT_EQ(ex.contar(engine::TipoEvento::gravada), 1);
  std::string arquivo;
  for (const auto& e : ex.eventos)
    if (e.tipo == engine::TipoEvento::gravada) arquivo = e.arquivo;
  const engine::Imagem feita =
      engine::abrir_imagem(plataforma::texto_utf8(pasta.caminho() / "s" / arquivo)).decodificar();
  ASSERT_EQ(feita.largura(), 32);
  ASSERT_EQ(feita.altura(), 24);
  const double db = psnr(feita, esperada(psd));
  EXPECT_GE(db, 40);  // measured 44.4 dB: the placement filters the edges of the design
  RecordProperty("psnr", std::to_string(db));
  // By hand: red at 0.9 over the backdrop (96, 100, 177), times the shading (207, 207, 225).
  esperar_perto(teste::pixel(feita, 12, 10), {169, 30, 39, 255}, 3);
  // Under the layer's mask only the backdrop and the shading: (96, 170, 156) x (207, 207, 204).
  esperar_perto(teste::pixel(feita, 12, 17), {78, 138, 125, 255}, 2);
}

// A name that is no smart object of the mockup fails that image and says why; on a photo the
// same area is placed as it is drawn.
TEST(ObjetoPsd, CamadaQueNaoEObjetoFalhaAImagem) {
  teste::PastaTemp pasta;
  const std::string psd = pasta / "mockups/camiseta.psd";
  fs::create_directories(pasta.caminho() / "mockups");
  fs::copy_file(fs::path(DADOS_TESTE_PSD) / "objeto-sombra.psd", plataforma::caminho_fs(psd));
  const std::string foto =
      teste::salvar_cor(pasta / "mockups/foto.png", 40, 40, {128, 128, 128, 255});
  for (const char* camada : {"Sombra", "Nenhuma"}) {
    const Execucao ex =
        rodar({psd, foto}, no_objeto(desenho_duas_cores(pasta), camada), pasta / camada);
    EXPECT_EQ(ex.contar(engine::TipoEvento::gravada), 1) << camada;
    ASSERT_EQ(ex.contar(engine::TipoEvento::falhou), 1) << camada;
    for (const auto& e : ex.eventos) {
      if (e.tipo != engine::TipoEvento::falhou) continue;
      EXPECT_EQ(e.motivo,
                (plataforma::Falha{plataforma::TipoFalha::psd_sem_objeto, "Area", camada}));
    }
  }
}

}  // namespace
