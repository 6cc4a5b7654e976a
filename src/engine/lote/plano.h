// A batch's plan: every image it makes (its photo, its designs, its name), worked out once from
// the model before the first image, and handed as it is to the preflight, the names, the batch and
// its parts.
#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/area.h"
#include "engine/jpeg/gravacao.h"
#include "engine/lote/parte.h"
#include "engine/regras_saida.h"
#include "engine/texto/planilha.h"

namespace engine {

// Where one planned image of a batch goes.
struct NomePlanejado {
  std::string arquivo;  // the file name, extension included
  std::string grupo;    // the group folder under the output folder; "" when not grouping
  int numero = 0;       // 0, or k when " (k)" was added to keep it from replacing an earlier image
  // The number was added because the plain name is a file the batch reads (a photo, a design...).
  bool sobre_entrada = false;

  bool operator==(const NomePlanejado&) const = default;
};

struct Plano {
  std::vector<std::string> mockups;  // the photos, in list order (missing ones keep their place)
  std::vector<Area> areas;           // every area, in list order
  std::vector<Area> fixos;           // tipo "fixo", in list order
  std::vector<Area> artes;           // tipo "arte", in list order
  std::vector<Area> textos;          // tipo "texto", in list order
  // Each distinct art folder (exact text, order of first appearance) with its listing.
  std::vector<std::pair<std::string, std::vector<std::string>>> arts_por_pasta;
  int N = 1;  // images per mockup

  // A batch with a spreadsheet: one image per row (N is the row count, or less when a folder of
  // artworks holds fewer). Text areas take their words from the row; an art area takes the file its
  // column names in its folder, or its single file, or its folder's listing by row.
  std::shared_ptr<const Planilha> planilha{};
  std::size_t coluna_nome = 0;     // the column that names the images
  std::string coluna_nome_pedida;  // that column as asked for ("" for the first)

  FormatoSaida formato = FormatoSaida::jpeg;
  // The longer side of every output in pixels (tamanho_saida); LADO_MAIOR_ORIGINAL: the photo's.
  int lado_maior = LADO_MAIOR_ORIGINAL;
  // Every planned image's name, position m * N + i for image i of mockup m.
  std::vector<NomePlanejado> nomes;
  // The positions this run makes, increasing: the whole plan, a part of it, or one image.
  std::vector<long long> a_fazer;

  // Images of the whole plan: mockups x N.
  long long total() const {
    return static_cast<long long>(mockups.size()) * static_cast<long long>(std::max(0, N));
  }
  int mockup_de(long long posicao) const { return static_cast<int>(posicao / N); }
  int indice_de(long long posicao) const { return static_cast<int>(posicao % N); }
  const NomePlanejado& nome(long long posicao) const {
    return nomes[static_cast<std::size_t>(posicao)];
  }

  // This run makes part `parte` of the plan only; names and numbering stay those of the whole.
  void so_a_parte(const Parte& parte);
  // This run makes the first image of the first mockup that exists only: the one-image test,
  // whose image is looked at rather than kept.
  void so_a_primeira();
  bool teste_de_uma = false;  // so_a_primeira made it

  const std::vector<std::string>& listagem(const std::string& pasta) const;
  // The artwork art area `area` places in image i.
  std::string arte_da_linha(const Area& area, int i) const;
  // The words text area `area` shows in image i ("" for none).
  std::string texto_da_linha(const Area& area, int i) const;
  // The row's name for the images of row i: its cell in the name column.
  std::string nome_da_linha(int i) const;
  // Every file the batch reads: photos, designs, logos, the spreadsheet, font files (repeats kept,
  // missing ones too).
  std::vector<std::string> entradas() const;
  // Rows of the spreadsheet no image is made of: those past the shortest art folder's listing.
  int linhas_fora() const;
  // The art folder whose listing is the shortest ("" without one), which leaves those rows out.
  std::string pasta_mais_curta() const;
};

// What the areas `slots` use, with the art folders listed: the plan without its mockups and names.
// Throws when an art area has no "caminho" or an art folder cannot be read. With a spreadsheet,
// its rows are the images; `coluna_nome` names them ("" for the first column).
Plano planejar_areas(const std::vector<Area>& slots,
                     std::shared_ptr<const Planilha> planilha = nullptr,
                     std::string_view coluna_nome = {});

// True when art area `area`, in a batch with a spreadsheet, takes its folder's listing by row (no
// column names its files and its path is not a single file).
bool lista_por_linha(const Area& area);

// What must hold before a batch with text areas or a spreadsheet starts: every text area has a
// spreadsheet, every column named (text areas, art columns, the name column) is in it, and every
// font file can be read. Throws plataforma::ErroFalha with the first that fails.
void verificar_planilha(const std::vector<Area>& slots, const Planilha* planilha,
                        std::string_view coluna_nome);

}  // namespace engine
