// Notices of a layered mockup file, kind by kind.
#include "logica/avisos_psd_texto.h"

namespace logica {

using engine::psd::TipoAviso;

// Each kind returns its own sentence with the layer name in single quotes.
std::string texto_aviso_psd(const engine::psd::Aviso& a) {
  const std::string camada = "'" + a.camada + "'";
  switch (a.tipo) {
    case TipoAviso::camada_de_ajuste:
      return "camada de ajuste " + camada + " ignorada";
    case TipoAviso::efeitos_de_camada:
      return "efeitos da camada " + camada + " ignorados (sombra, brilho, contorno...)";
    case TipoAviso::preenchimento_nao_aceito:
      // Only the detail "GdFl" is worded as a gradient fill; any other detail is worded as a
      // pattern fill.
      return "preenchimento " + std::string(a.detalhe == "GdFl" ? "em degrade" : "de padrao") +
             " da camada " + camada + " ignorado";
    case TipoAviso::modo_nao_aceito:
      // The detail is shown as given, inside the parentheses.
      return "modo de mesclagem da camada " + camada + " nao aceito (" + a.detalhe +
             "): desenhada como normal";
    case TipoAviso::mascara_vetorial:
      return "mascara vetorial da camada " + camada + " ignorada";
    case TipoAviso::deformacao_predefinida:
      return "deformacao do objeto inteligente " + camada + " trocada pelos seus quatro cantos";
  }
  // Reached only for a tipo outside the listed cases, since every case returns; the notice is then
  // just the bare layer name, without quotes.
  return a.camada;
}

}  // namespace logica
