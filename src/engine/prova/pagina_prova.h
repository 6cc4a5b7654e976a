// What the two writers of a proof sheet share: the header's and foot's places, the caption's
// shortening and the page count's words. Private to engine/prova.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/prova/folha_prova.h"

namespace engine {

inline constexpr double MARGEM_PROVA = 36;
// The header runs from the margin down to here, the grid from here to RODAPE_PROVA, the page count
// below that.
inline constexpr double TOPO_DA_GRADE = 92;
inline constexpr double RODAPE_PROVA = PAGINA_ALTURA - 56;
inline constexpr double LINHA_DO_CABECALHO = TOPO_DA_GRADE - 12;  // the rule under the header
inline constexpr double LINHA_DO_RODAPE = PAGINA_ALTURA - 30;     // the page count's baseline

// Type sizes in points.
inline constexpr double CORPO_LOJA = 15;
inline constexpr double CORPO_TEXTO = 9;
inline constexpr double CORPO_LEGENDA = 7.5;

// "Pagina 2 de 9".
std::string texto_da_pagina(int pagina, int paginas);

// `nome` as it fits in `largura` by `medir` (the width of a text): whole, or cut and ended with
// "..." at a character boundary.
std::string caber_na_largura(const std::string& nome, double largura,
                             const std::function<double(std::string_view)>& medir);

}  // namespace engine
