// The floor of a batch benchmark: the least work any batch must do, run the way the batch runs it.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/entrada/imagem.h"
#include "engine/jpeg/gravacao.h"
#include "engine/lote/lote.h"
#include "engine/lote/pool.h"

namespace bench {

// Decodes every file of `uma_vez` once, then for each mockup in turn decodes it and encodes
// `por_mockup` outputs from it as JPEG at `qualidade` into `saida`, on as many threads as the batch
// uses (the batch's own writer, so the same chroma subsampling). Returns the outputs written.
inline int rodar_piso(const std::vector<std::string>& mockups,
                      const std::vector<std::string>& uma_vez, int por_mockup,
                      const std::filesystem::path& saida, int qualidade) {
  {
    engine::Pool pool(engine::numero_de_workers());
    for (const auto& arquivo : uma_vez) {
      pool.submeter([arquivo] {
        (void)engine::abrir_imagem(arquivo, engine::Acesso::sequencial).decodificar();
      });
    }
  }
  int feitos = 0;
  for (std::size_t m = 0; m < mockups.size(); ++m) {
    const auto base = std::make_shared<const engine::Imagem>(
        engine::abrir_imagem(mockups[m], engine::Acesso::sequencial).decodificar());
    engine::Pool pool(engine::numero_de_workers());
    for (int i = 0; i < por_mockup; ++i, ++feitos) {
      pool.submeter([base, i, m, &saida, qualidade] {
        engine::gravar_imagem(
            saida / ("p" + std::to_string(m) + "-" + std::to_string(i) + ".jpg"),
            engine::FormatoSaida::jpeg, base->largura(), base->altura(),
            [&](int y) { return base->linha(y); }, qualidade);
      });
    }
  }
  return feitos;
}

}  // namespace bench
