// A folder's proof sheet, as the results tools and the batch command make it: the folder's images
// in the gallery's order, the shop's name and contact from the built-in settings, today's date,
// a PDF and JPEG pages in a sub-folder of their own, PASTA_DA_PROVA (which the gallery and a later
// sheet pass over).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/prova/folha_prova.h"

namespace logica {

struct ProvaFeita {
  std::string pdf;                 // full path
  std::vector<std::string> jpegs;  // full paths, a page each
  engine::ResultadoProva resultado;
};

// The header from the built-in settings: the product's name, and the shop's site and WhatsApp
// when they are set.
engine::CabecalhoProva cabecalho_da_loja(std::string data);

// Today as the header writes it: "17/12/2026".
std::string data_de_hoje();

// Makes the proof sheet of `pasta`'s images. Throws plataforma::ErroFalha (prova_sem_imagens when
// the folder has none, or the reason the files could not be written).
ProvaFeita fazer_folha_de_prova(const std::string& pasta);

// What was made, in a few lines for the log, the command and the message box.
std::string texto_prova_feita(const ProvaFeita& p);

}  // namespace logica
