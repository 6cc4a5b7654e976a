// The preview canvas: the start hint in the theme's colour, the photo with an area's artwork
// composited where the batch would put it, the overlays, and a photo that went missing.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/painel_canvas.h"
#include "app/painel_mockups.h"
#include "app/painel_tema.h"
#include "app_teste.h"
#include "plataforma/plataforma.h"
#include "tests/engine/fixtures.h"

namespace {

using app_teste::interp;
namespace fs = std::filesystem;

class Quadro : public app_teste::Janela {
 protected:
  // Every canvas item of `tipo` ("text", "polygon", ...).
  std::vector<tk::TclObj> itens(const std::string& tipo) {
    std::vector<tk::TclObj> v;
    for (const auto& i : app->canvas().canvas.call({"find", "all"}).elements()) {
      if (app->canvas().canvas.call({"type", i}).text() == tipo) v.push_back(i);
    }
    return v;
  }
  std::string opcao(const tk::TclObj& item, const char* nome) {
    return app->canvas().canvas.call({"itemcget", item, nome}).text();
  }
  // The colour of pixel (x, y) of the picture on the canvas.
  std::string pixel(int x, int y) {
    return interp().eval({app->canvas()._tkimg, "get", x, y}).text();
  }
  std::string arquivo(const std::string& nome) const {
    return plataforma::texto_utf8(pasta / nome);
  }
  void mostrar(const std::vector<std::string>& fotos) {
    dialogos->arquivos = fotos;
    app->mockups()._add_arquivos();
    interp().update();
  }
};

TEST_F(Quadro, DicaInicialNaCorDoTema) {
  auto& a = abrir();
  auto dica = itens("text");
  ASSERT_EQ(dica.size(), 1u);
  EXPECT_EQ(opcao(dica[0], "-text"),
            "Comece escolhendo os mockups em \u201c1. Mockups\u201d.\n\nDepois clique em "
            "\u201c+ Nova area\u201d, arraste aqui no quadro pra criar uma area\ne aponte a arte "
            "(pasta) ou o logo dela.");
  EXPECT_EQ(opcao(dica[0], "-fill"), "#94a3b8");
  a.tema()._toggle_tema();
  dica = itens("text");
  ASSERT_EQ(dica.size(), 1u);
  EXPECT_EQ(opcao(dica[0], "-fill"), "#5b6b7f");
}

TEST_F(Quadro, FotoComArteOndeOLoteAColocaESobreposicoes) {
  auto& a = abrir();
  teste::salvar_cor(arquivo("foto.png"), 300, 200, {200, 0, 0, 255});
  teste::salvar_cor(arquivo("logo [1].png"), 100, 100, {0, 0, 255, 255});
  auto area = teste::nova_area(engine::TipoArea::fixo, arquivo("logo [1].png"), 0.25, 0.25, 0.75,
                               0.75, 1.0, 0, engine::Ancora::centro);
  area.nome = "Logo {x}";
  a.lista_areas.carregar({area});
  mostrar({arquivo("foto.png")});

  ASSERT_EQ(a.canvas()._tkimg.width(), 300);  // smaller than the canvas: its own size
  EXPECT_EQ(pixel(150, 100), "0 0 255");      // the logo, in the middle of its box
  EXPECT_EQ(pixel(10, 10), "200 0 0");        // the photo around it
  EXPECT_EQ(pixel(60, 100), "200 0 0");       // the logo is as tall as the box, so narrower than it
  const auto poligonos = itens("polygon");
  ASSERT_EQ(poligonos.size(), 1u);
  EXPECT_EQ(opcao(poligonos[0], "-outline"), "#39c2d7");
  EXPECT_EQ(opcao(itens("text").at(0), "-text"), "Logo {x}");
  EXPECT_EQ(itens("rectangle").size(), 1u);  // only the dark backing of the name
  // The outline and the name stay outside the box, so neither hides what the box holds.
  const auto& v = a.canvas().vista;
  const double topo = v.oy + 0.25 * v.dh, esquerda = v.ox + 0.25 * v.dw;
  const auto pontos = a.canvas().canvas.call({"coords", poligonos[0]}).elements();
  ASSERT_EQ(pontos.size(), 8u);
  EXPECT_LT(pontos[0].to_double(), esquerda - 0.5);
  EXPECT_LT(pontos[1].to_double(), topo - 0.5);
  const auto nome = a.canvas().canvas.call({"bbox", itens("text").at(0)}).elements();
  EXPECT_LE(nome[3].to_double(), topo);

  a.lista_areas.selecionar(0);
  EXPECT_EQ(opcao(itens("polygon").at(0), "-outline"), "#ffcc00");
  EXPECT_EQ(opcao(itens("polygon").at(0), "-width"), "3.0");
  EXPECT_EQ(itens("rectangle").size(), 5u);  // the backing and four handles
}

TEST_F(Quadro, FotoApagadaMostraOAvisoQuandoEscolhidaDeNovo) {
  auto& a = abrir();
  teste::salvar_cor(arquivo("sumira.png"), 40, 30, {0, 200, 0, 255});
  teste::salvar_cor(arquivo("outra.png"), 40, 30, {0, 0, 200, 255});
  mostrar({arquivo("sumira.png"), arquivo("outra.png")});
  EXPECT_EQ(pixel(5, 5), "0 200 0");
  fs::remove(pasta / "sumira.png");
  // Held by the cache: zoom still shows it.
  a.canvas()._zoom_in();
  EXPECT_EQ(itens("image").size(), 1u);
  a.mockups().template_atual.set("outra.png");
  a.mockups().template_mudou.avisar();
  a.mockups().template_atual.set("sumira.png");
  a.mockups().template_mudou.avisar();
  EXPECT_TRUE(itens("image").empty());
  const auto texto = itens("text");
  ASSERT_EQ(texto.size(), 1u);
  EXPECT_EQ(
      opcao(texto[0], "-text"),
      "Mockup nao encontrado:\nsumira.png\n\nO arquivo foi movido ou apagado.\nUse 'Adicionar "
      "pasta' ou 'Adicionar arquivos' pra apontar de novo,\nou 'Remover este' pra tirar da "
      "lista.");
  EXPECT_EQ(opcao(texto[0], "-fill"), "#bbb");
}

TEST_F(Quadro, ZoomPelosBotoesEPelaRoda) {
  auto& a = abrir();
  a.canvas()._zoom_in();
  a.canvas()._zoom_in();
  EXPECT_EQ(a.canvas().lbl_zoom.cget("-text").text(), "156%");
  interp().eval({"event", "generate", a.canvas().canvas, "<MouseWheel>", "-delta", -120});
  interp().update();
  EXPECT_EQ(a.canvas().lbl_zoom.cget("-text").text(), "125%");
  a.canvas()._zoom_fit();
  EXPECT_EQ(a.canvas().lbl_zoom.cget("-text").text(), "100%");
}

TEST_F(Quadro, PontoDoEventoSegueARolagem) {
  auto& a = abrir();
  teste::salvar_cor(arquivo("grande.png"), 2000, 2000, {9, 9, 9, 255});
  mostrar({arquivo("grande.png")});
  for (int i = 0; i < 3; ++i) a.canvas()._zoom_in();
  interp().update();
  const auto [x0, y0] =
      a.canvas()._cxy(10, 20);  // the canvas' own border moves its origin a little
  a.canvas().canvas.call({"xview", "moveto", 0.5});
  a.canvas().canvas.call({"yview", "moveto", 0.25});
  const auto [cx, cy] = a.canvas()._cxy(10, 20);
  EXPECT_GT(cx - x0, 100);
  EXPECT_GT(cy - y0, 50);
}

}  // namespace
