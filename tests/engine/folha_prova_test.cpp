// The proof sheet's layout: pages for a count, pictures fitted in their boxes, captions cut to fit.
#include "engine/prova/folha_prova.h"

#include <gtest/gtest.h>

#include "engine/prova/pagina_prova.h"

namespace {

TEST(FolhaProva, PaginasCaixasELegendas) {
  for (const auto& [imagens, paginas] : {std::pair{0, 1}, {1, 1}, {12, 1}, {13, 2}, {100, 9}}) {
    EXPECT_EQ(engine::paginas_da_prova(imagens), paginas) << imagens;
  }
  // The grid stays inside the margins and above the foot, row after row.
  const engine::CaixaProva primeira = engine::caixa_da_imagem(0);
  const engine::CaixaProva ultima = engine::caixa_da_legenda(engine::PROVA_POR_PAGINA - 1);
  EXPECT_GE(primeira.x, engine::MARGEM_PROVA);
  EXPECT_LE(ultima.x + ultima.largura, engine::PAGINA_LARGURA - engine::MARGEM_PROVA + 1e-9);
  EXPECT_LE(ultima.y + ultima.altura, engine::RODAPE_PROVA + 1e-9);
  EXPECT_GT(engine::caixa_da_imagem(engine::PROVA_COLUNAS).y, primeira.y + primeira.altura);

  // A portrait picture fills the box's height, centred across; proportions kept.
  const engine::CaixaProva c = engine::encaixar_na_caixa({10, 20, 100, 100}, 400, 800);
  EXPECT_DOUBLE_EQ(c.altura, 100);
  EXPECT_DOUBLE_EQ(c.largura, 50);
  EXPECT_DOUBLE_EQ(c.x, 35);
  EXPECT_DOUBLE_EQ(c.y, 20);

  // Each character 1 wide: cut at a character, never inside one, with the ellipsis.
  const auto medir = [](std::string_view t) {
    double n = 0;
    for (unsigned char b : t) n += (b & 0xC0) != 0x80;
    return n;
  };
  EXPECT_EQ(engine::caber_na_largura("camisa 1.jpg", 20, medir), "camisa 1.jpg");
  EXPECT_EQ(engine::caber_na_largura("camisa 1.jpg", 8, medir), "camis...");
  EXPECT_EQ(engine::caber_na_largura("\u00e7\u00e3o\u00e7\u00e3o.jpg", 6, medir),
            "\u00e7\u00e3o...");
  EXPECT_EQ(engine::caber_na_largura("abcdef", 2, medir), "...");
}

}  // namespace
