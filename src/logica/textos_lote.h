// What is checked and said before a full run, worded once for the window and the batch command:
// the validation of the areas and the confirmation text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/area.h"
#include "engine/lote/lote.h"
#include "engine/lote/nomes_lote.h"
#include "engine/lote/preflight.h"

namespace logica {

// From this many pixels up, the largest mockup earns the high-resolution warning.
inline constexpr std::int64_t ALTA_RESOLUCAO_MP = 24'000'000;

// Title and text of the warning when the preflight counts nothing to make; TEXTO_NADA_PRA_GERAR is
// the text for art folders without images, texto_nada_pra_gerar picks the one for the reason.
inline constexpr std::string_view TITULO_NADA_PRA_GERAR = "Nada pra gerar";
inline constexpr std::string_view TEXTO_NADA_PRA_GERAR =
    "Nao deu pra montar nenhuma imagem.\nConfira se as pastas de arte tem imagens.";

// Title of the message that refuses an output folder that cannot take a file.
inline constexpr std::string_view TITULO_PASTA_RECUSADA = "Pasta de saida recusada";

// Why the report counts nothing to make: no mockup found, no area that places anything, or no
// artwork in an art folder.
std::string texto_nada_pra_gerar(const engine::RelatorioLote& r);

// "Logo nao encontrado, as imagens saem sem ele: <caminho>": the preflight's and the log's words;
// with `causa` when something is at the path that cannot be used (a folder, a FIFO).
std::string texto_logo_ausente(const std::string& caminho,
                               const plataforma::CausaSistema& causa = {});

// "a area '<nome>' nao aplica nada: <why>".
std::string texto_area_inerte(const engine::AreaInerte& a);

// The first reason why a run may not start (mockups, areas, an area without a source), or "" when
// it may. Looks at the lists only, never at the file system.
std::string validar_geracao(const std::vector<std::string>& mockups,
                            const std::vector<engine::Area>& slots);

// The confirmation of a full run, from the preflight report and the run's settings.
struct Confirmacao {
  std::string resumo;               // the summary lines, joined by line breaks
  std::vector<std::string> avisos;  // the warnings that apply, in their fixed order

  // The question's whole text: the summary, "ATENCAO:" and the warnings when there are any, and
  // "Continuar?" at the end.
  std::string mensagem() const;
  // The summary and warnings without the question, for a run nobody is asked about.
  std::string sem_pergunta() const;
};

// Builds the confirmation (acrescentar_nomes adds what the planned names mean). WebP at the highest
// quality is said to be lossless; an output size other than the photo's own gets its line.
Confirmacao montar_confirmacao(const engine::RelatorioLote& r, const std::string& saida,
                               const std::string& formato, int qualidade,
                               int lado_maior = engine::LADO_MAIOR_ORIGINAL);

// Which share of a batch split over several machines this process makes: "Parte 2 de 3 do lote:
// 16 das 48 imagens ficam com este processo." (`mockups` x `por_mockup` is the whole plan).
std::string texto_parte(const engine::Parte& parte, long long mockups, long long por_mockup);
// Adds to the summary what the planned names mean: how many get a number to stay apart, and how
// many of the planned images are already there (skipped, or else the first warning: they will be
// replaced). Files under the output folder that no planned name reaches are never counted.
void acrescentar_nomes(Confirmacao& c, const engine::PrevisaoNomes& p, bool pular_existentes);

}  // namespace logica
