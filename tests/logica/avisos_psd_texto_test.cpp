// The words of a layered file's notices: one row per kind.
#include "logica/avisos_psd_texto.h"

#include <gtest/gtest.h>

namespace {

using engine::psd::TipoAviso;

// Each row builds a notice from its kind, the layer's name and a four-letter code, and holds the
// exact sentence texto_aviso_psd must return. The code changes the words only for some kinds. For
// preenchimento_nao_aceito, "GdFl" picks the gradient sentence and "PtFl" the pattern one. For
// modo_nao_aceito the code is quoted in parentheses. The "curv" of the adjustment layer never
// shows.
TEST(TextoAvisoPsd, CadaTipo) {
  const struct {
    engine::psd::Aviso aviso;
    const char* texto;
  } casos[] = {
      {{TipoAviso::camada_de_ajuste, "Curvas", "curv"}, "camada de ajuste 'Curvas' ignorada"},
      {{TipoAviso::efeitos_de_camada, "Logo", ""},
       "efeitos da camada 'Logo' ignorados (sombra, brilho, contorno...)"},
      {{TipoAviso::preenchimento_nao_aceito, "Ceu", "GdFl"},
       "preenchimento em degrade da camada 'Ceu' ignorado"},
      {{TipoAviso::preenchimento_nao_aceito, "Tecido", "PtFl"},
       "preenchimento de padrao da camada 'Tecido' ignorado"},
      {{TipoAviso::modo_nao_aceito, "Brilho", "vLit"},
       "modo de mesclagem da camada 'Brilho' nao aceito (vLit): desenhada como normal"},
      {{TipoAviso::mascara_vetorial, "Forma", ""}, "mascara vetorial da camada 'Forma' ignorada"},
      {{TipoAviso::deformacao_predefinida, "Sua arte aqui", ""},
       "deformacao do objeto inteligente 'Sua arte aqui' trocada pelos seus quatro cantos"},
  };
  // Every sentence puts the layer's name between single quotes, whatever the kind.
  for (const auto& c : casos) EXPECT_EQ(logica::texto_aviso_psd(c.aviso), c.texto);
}

}  // namespace
