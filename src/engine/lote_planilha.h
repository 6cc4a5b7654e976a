// A batch's plan when a spreadsheet gives its rows: which areas read a folder listing, how many
// images each mockup gets, and the text and artwork of each row.
#pragma once

#include <optional>
#include <string_view>

#include "engine/encaixe.h"
#include "engine/lote.h"

namespace engine {

// True when art area `area`, in a batch with a spreadsheet, takes its folder's listing by row (no
// column names its files and its path is not a single file).
bool lista_por_linha(const Area& area);

// Makes `plano` one of rows: N the row count (no more than the shortest listing) and the name
// column found ("" or a name the spreadsheet lacks: the first column).
void por_linhas(Plano& plano, const Planilha& planilha, std::string_view coluna_nome);

// Text area `area` drawn and placed for image i on a base of largura x altura; nothing when its
// cell is empty. Runs on a pool worker, and on the UI thread for the preview.
std::optional<Colocado> colocar_texto(const Plano& plano, const Area& area, int i, int largura,
                                      int altura);

}  // namespace engine
