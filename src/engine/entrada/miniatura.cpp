// Shrink-on-load decoding for previews and thumbnails.
#include "engine/entrada/miniatura.h"

namespace engine {

Imagem abrir_reduzida(const std::string& caminho, int max_largura, int max_altura) {
  // Format, size guard and readability are checked exactly as for a batch; the shrinking load then
  // opens the same file with the same loader.
  const ImagemAberta aberta = abrir_imagem(caminho);
  if (aberta.largura() <= max_largura && aberta.altura() <= max_altura) return aberta.decodificar();
  try {
    const vips::VImage reduzida = vips::VImage::thumbnail(
        caminho.c_str(), max_largura,
        vips::VImage::option()
            ->set("height", max_altura)
            // The bounds are the upright picture's, as ImagemAberta's size is: the shrinking load
            // turns a file by its orientation tag as it goes.
            ->set("size", VIPS_SIZE_DOWN));
    return materializar(para_rgba(reduzida));
  } catch (const vips::VError& e) {
    std::string motivo = e.what();
    motivo = motivo.substr(0, motivo.find('\n'));
    vips_error_clear();
    throw ErroImagem(motivo.empty()
                         ? plataforma::Falha{plataforma::TipoFalha::imagem_ilegivel, caminho}
                         : plataforma::Falha{plataforma::TipoFalha::imagem_ilegivel, "", motivo});
  }
}

}  // namespace engine
