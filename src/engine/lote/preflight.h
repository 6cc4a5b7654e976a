// Preflight analysis of a batch: what it would make and what is wrong with its inputs, writing
// nothing.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/area.h"
#include "engine/lote/plano.h"
#include "engine/texto/planilha.h"
#include "plataforma/falha.h"

namespace engine {

// Why an area places nothing.
enum class Inercia {
  caixa_vazia,        // x0 = x1 or y0 = y1
  caixa_invertida,    // x0 > x1 or y0 > y1
  largura,            // larg is not positive
  tipo_desconhecido,  // a kind this program does not know
};

// An area that takes part in the list but places nothing, by name.
struct AreaInerte {
  std::string nome;
  Inercia porque = Inercia::caixa_vazia;

  bool operator==(const AreaInerte&) const = default;
};

// An area that falls wholly outside one photo: nothing of it can land there.
struct AreaForaDaFoto {
  std::string area;  // the area's name
  std::string foto;  // the photo's file name

  bool operator==(const AreaForaDaFoto&) const = default;
};

// Why an area places nothing, or nothing when it places something.
std::optional<Inercia> inercia_da_area(const Area& area);

// The preflight report: the values the confirmation of a full run is built from.
struct RelatorioLote {
  std::int64_t total = 0;  // mockups_ok x n_por_arte
  int mockups_ok = 0;      // paths of the mockup list at which something exists
  std::vector<std::string>
      mockups_faltando;  // file names of the other paths, list order, repeats kept
  int n_por_arte = 1;    // N of the batch plan
  // Art folders holding more than n_por_arte images: display name to count, in plan order; a later
  // folder with the same display name replaces the count in place. Empty when n_por_arte is 0.
  std::vector<std::pair<std::string, int>> desiguais;
  std::int64_t ja_existem = 0;  // image files under the output folder, sub-folders included
  std::int64_t maior_mp = 0;    // largest output (tamanho_saida) of the readable mockup headers
  std::int64_t saida_mp = 0;    // min(maior_mp, MAX_SAIDA_MP)
  bool reduz_saida = false;     // maior_mp > saida_mp: the batch will shrink its largest mockup
  // Fixed-logo paths (default and per mockup) that name no regular file, once each, in list order.
  std::vector<std::string> logos_faltando;
  // Why, for those of logos_faltando at which something is (a folder, a FIFO): not "not found".
  std::map<std::string, plataforma::CausaSistema> causas_logos;
  std::vector<AreaInerte> areas_inertes;  // in list order
  bool sem_area_util = false;             // no area places anything: total is 0
  // A batch of spreadsheet rows: n_por_arte counts rows, and how many of them have an empty cell in
  // a column an area uses (their images lack that text or fail for want of an artwork).
  bool por_linhas = false;
  int linhas_com_vazias = 0;
  bool planilha_sem_linhas = false;  // the sheet has its header and no row: nothing to make
  // Art folders without an image, in plan order, each with the reason when it is no folder at all
  // (nao_encontrado, ...); nenhum for a folder that is there and holds no image.
  std::vector<std::pair<std::string, plataforma::CausaSistema>> pastas_sem_artes;
  // Rows of the spreadsheet no image is made of (Plano::linhas_fora), the first of them counted
  // from 1 after the header, a few of their names, and the art folder too short for them with its
  // count.
  int linhas_fora = 0;
  int primeira_linha_fora = 0;
  std::vector<std::string> nomes_fora;
  std::string pasta_curta;
  int artes_na_pasta_curta = 0;
  // The output folder is a folder of photos or designs of the batch (the same folder as the file
  // system tells them apart).
  bool saida_nas_entradas = false;
  // Areas that fall wholly outside a photo, in list order of photos then areas.
  std::vector<AreaForaDaFoto> areas_fora;
};

// Works out the report for the batch of `plano` into `saida` ("" for none). With no area that
// places anything, the total is 0: every output would be the photo itself. Reads headers only; no
// pixel is decoded and nothing is written.
RelatorioLote analisar_lote(const Plano& plano, const std::string& saida = "");

// Rows among the first `linhas` of `planilha` with an empty cell in a column that `slots` use
// (text columns and artwork columns).
int linhas_com_celulas_vazias(const std::vector<Area>& slots, const Planilha& planilha, int linhas);

// Image files (by name, "_" names included) in `pasta` and all its sub-folders, links to folders
// not followed and unreadable sub-folders passed over; 0 when `pasta` is empty or not a directory.
std::int64_t _imagens_em(const std::string& pasta);

// How an art folder is named to the user: the last component of its path once trailing "/" and "\"
// are gone; the path as stored when that leaves nothing (a root or a bare drive).
std::string nome_exibicao_pasta(std::string_view pasta);

// Width x height read from the header of an image file (or of a layered mockup file), every file
// released before returning; nothing when the file cannot be opened, is not an accepted image or
// is refused by the pixel guard.
std::optional<std::int64_t> pixels_do_cabecalho(const std::string& caminho);

}  // namespace engine
