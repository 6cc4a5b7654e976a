// The batch plan of a spreadsheet: one image per row, the row's words and artwork.
#include "engine/lote_planilha.h"

#include <filesystem>

#include "engine/desenho_texto.h"
#include "engine/preflight.h"
#include "engine/texto.h"
#include "plataforma/arquivos.h"
#include "plataforma/falha.h"
#include "plataforma/plataforma.h"

namespace engine {

namespace {

// Gives an empty string when the plan has no spreadsheet or the sheet has no column of that name,
// so a missing column reads like an empty cell; otherwise the cell of row i, with i cast to
// size_t, so it must not be negative.
std::string celula(const Plano& plano, std::string_view coluna, int i) {
  if (!plano.planilha) return {};
  const auto c = plano.planilha->coluna(coluna);
  if (!c) return {};
  return std::string(plano.planilha->celula(static_cast<std::size_t>(i), *c));
}

// Never returns: the failure names the area first and the column second; an empty area name marks
// the name column.
[[noreturn]] void coluna_ausente(const std::string& coluna, const std::string& area) {
  throw plataforma::ErroFalha(
      plataforma::Falha{plataforma::TipoFalha::planilha_coluna_ausente, area, coluna});
}

}  // namespace

// A path that cannot be checked counts as no regular file, so such an area lists its folder by row
// rather than using one file for every row.
bool lista_por_linha(const Area& area) {
  if (area.coluna_arte && !area.coluna_arte->empty()) return false;
  std::error_code ec;
  return !std::filesystem::is_regular_file(plataforma::caminho_fs(area.fonte()), ec);
}

// Only the spreadsheet's address is kept, so it must outlive the plan. With no art folders N is
// the row count; otherwise it is the smaller of the current N and the rows. For example, N = 5 and
// 8 rows gives 5, and 3 rows gives 3.
void por_linhas(Plano& plano, const Planilha& planilha, std::string_view coluna_nome) {
  plano.planilha = &planilha;
  plano.coluna_nome = planilha.coluna(coluna_nome).value_or(0);
  const int linhas = static_cast<int>(planilha.linhas());
  plano.N = plano.arts_por_pasta.empty() ? linhas : std::min(plano.N, linhas);
}

// Three cases, in this order: a column naming the artwork, one file for every row, or the row's
// entry in a folder listing.
std::string Plano::arte_da_linha(const Area& area, int i) const {
  if (planilha && area.coluna_arte && !area.coluna_arte->empty()) {
    const std::string nome = celula(*this, *area.coluna_arte, i);
    const std::filesystem::path arquivo =
        plataforma::caminho_fs(area.fonte()) / plataforma::caminho_fs(nome);
    std::error_code ec;
    // The cell names a file inside the area's folder. An empty cell or a path that is not a
    // regular file throws with the joined path, so the run stops on that row.
    if (nome.empty() || !std::filesystem::is_regular_file(arquivo, ec)) {
      throw plataforma::ErroFalha(plataforma::Falha{plataforma::TipoFalha::arte_da_linha_ausente,
                                                    plataforma::texto_utf8(arquivo)});
    }
    return plataforma::texto_utf8(arquivo);
  }
  // The area's path is one file, so every row gets that same file.
  if (planilha && !lista_por_linha(area)) return area.fonte();
  // Without a spreadsheet, or when the path is no single file, row i takes the i-th entry of the
  // listing.
  return listagem(area.fonte())[static_cast<std::size_t>(i)];
}

// Without a sheet or column the cell is empty; texto_da_celula makes the area's text from it.
std::string Plano::texto_da_linha(const Area& area, int i) const {
  if (!area.texto) return {};
  return engine::texto_da_celula(*area.texto, celula(*this, area.texto->coluna, i));
}

std::string Plano::nome_da_linha(int i) const {
  if (!planilha) return {};
  return std::string(planilha->celula(static_cast<std::size_t>(i), coluna_nome));
}

// Checks the model against the sheet, throwing on the first problem. A text area needs a
// spreadsheet and an existing column. An area with no text settings is looked up under the empty
// column name.
void verificar_planilha(const std::vector<Area>& slots, const Planilha* planilha,
                        std::string_view coluna_nome) {
  for (const Area& a : slots) {
    if (a.tipo == TipoArea::texto) {
      if (!planilha) {
        throw plataforma::ErroFalha(
            plataforma::Falha{plataforma::TipoFalha::texto_sem_planilha, a.nome});
      }
      const std::string coluna = a.texto ? a.texto->coluna : std::string();
      if (!planilha->coluna(coluna)) coluna_ausente(coluna, a.nome);
      if (a.texto && eh_arquivo_de_fonte(a.texto->fonte)) familia_da_fonte(*a.texto);
    }
    // Artwork columns are checked only when there is a sheet and the area names a column.
    if (planilha && a.tipo == TipoArea::arte && a.coluna_arte && !a.coluna_arte->empty() &&
        !planilha->coluna(*a.coluna_arte)) {
      coluna_ausente(*a.coluna_arte, a.nome);
    }
  }
  // An empty name column is allowed because por_linhas then uses the first column; only a given
  // name that the sheet lacks fails.
  if (planilha && !coluna_nome.empty() && !planilha->coluna(coluna_nome)) {
    coluna_ausente(std::string(coluna_nome), "");
  }
}

std::optional<Colocado> colocar_texto(const Plano& plano, const Area& area, int i, int largura,
                                      int altura) {
  return colocar_texto(area, plano.texto_da_linha(area, i), largura, altura);
}

// Only areas whose column exists count. Each row counts once, however many of its cells are empty.
// A negative linhas checks no row, and linhas = 10 on a 6-row sheet checks 6.
int linhas_com_celulas_vazias(const std::vector<Area>& slots, const Planilha& planilha,
                              int linhas) {
  std::vector<std::size_t> usadas;
  for (const Area& a : slots) {
    std::optional<std::size_t> c;
    if (a.tipo == TipoArea::texto && a.texto) c = planilha.coluna(a.texto->coluna);
    if (a.tipo == TipoArea::arte && a.coluna_arte) c = planilha.coluna(*a.coluna_arte);
    if (c) usadas.push_back(*c);
  }
  int n = 0;
  const auto total =
      std::min<std::size_t>(planilha.linhas(), static_cast<std::size_t>(std::max(0, linhas)));
  for (std::size_t l = 0; l < total; ++l) {
    for (std::size_t c : usadas) {
      // The cell is trimmed first, so a cell of blanks counts as empty.
      if (aparar(planilha.celula(l, c)).empty()) {
        ++n;
        break;
      }
    }
  }
  return n;
}

}  // namespace engine
