// From a layered file to the pixels a batch places designs on.
#include "engine/psd/foto_psd.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/psd/composicao_psd.h"
#include "engine/psd/leitura_psd.h"

namespace engine::psd {

// Only the last four characters are lower-cased and compared, so "a.PSB" passes and names shorter
// than four fail.
bool eh_psd(std::string_view nome) {
  if (nome.size() < 4) return false;
  std::string fim(nome.substr(nome.size() - 4));
  std::transform(fim.begin(), fim.end(), fim.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return fim == ".psd" || fim == ".psb";
}

Imagem foto_psd(const std::string& caminho, std::vector<Aviso>* avisos,
                std::shared_ptr<const DocumentoPsd>* documento) {
  DocumentoPsd doc = abrir_psd(caminho);
  // The image is composited before anything is moved out of `doc`; warnings are then moved out
  // ahead of the document itself.
  Imagem img = em_8_bits(compor(doc));
  if (avisos) *avisos = std::move(doc.avisos);
  if (documento) *documento = std::make_shared<const DocumentoPsd>(std::move(doc));
  return img;
}

Imagem em_8_bits(const ImagemComposta& composta) {
  Imagem img(composta.largura, composta.altura);
  for (int y = 0; y < composta.altura; ++y) {
    std::uint8_t* linha = img.linha(y);
    const float* p = composta.pixel(0, y);
    for (int i = 0; i < composta.largura * 4; ++i)
      linha[i] = static_cast<std::uint8_t>(std::lround(std::clamp(p[i], 0.0f, 1.0f) * 255));
  }
  return img;
}

}  // namespace engine::psd
