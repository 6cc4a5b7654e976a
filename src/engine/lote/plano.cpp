// The plan's areas, folders and spreadsheet rows, and which of its images a run makes.
#include "engine/lote/plano.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "engine/caracteres.h"
#include "engine/texto/desenho_texto.h"
#include "plataforma/arquivos.h"
#include "plataforma/falha.h"
#include "plataforma/plataforma.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// The cell of row i in the column named `coluna`, or "" when the plan has no spreadsheet or the
// sheet lacks that column; the column is looked up by its text on every call.
std::string celula(const Plano& plano, std::string_view coluna, int i) {
  if (!plano.planilha) return {};
  const auto c = plano.planilha->coluna(coluna);
  if (!c) return {};
  return std::string(plano.planilha->celula(static_cast<std::size_t>(i), *c));
}

// The failure names the area first and the column second; the name column's failure passes "" as
// the area.
[[noreturn]] void coluna_ausente(const std::string& coluna, const std::string& area) {
  throw plataforma::ErroFalha(
      plataforma::Falha{plataforma::TipoFalha::planilha_coluna_ausente, area, coluna});
}

}  // namespace

// A non-empty art column means each row's cell picks the file, so no listing is used; otherwise a
// path that is not a regular file, including one the file system cannot stat, counts as a folder
// listed by row.
bool lista_por_linha(const Area& area) {
  if (area.coluna_arte && !area.coluna_arte->empty()) return false;
  std::error_code ec;
  return !fs::is_regular_file(plataforma::caminho_fs(area.fonte()), ec);
}

// N is the shortest listing, capped by the row count: folders of 5 and 3 images with a 4-row sheet
// give N = min(3, 4) = 3; a sheet with no listed folder gives N = 4; neither leaves the default N
// = 1.
Plano planejar_areas(const std::vector<Area>& slots, std::shared_ptr<const Planilha> planilha,
                     std::string_view coluna_nome) {
  Plano plano;
  plano.areas = slots;
  plano.coluna_nome_pedida = coluna_nome;
  for (const auto& area : slots) {
    if (area.tipo == TipoArea::fixo) plano.fixos.push_back(area);
    if (area.tipo == TipoArea::arte) plano.artes.push_back(area);
    if (area.tipo == TipoArea::texto) plano.textos.push_back(area);
  }
  for (const auto& area : plano.artes) {
    // Checked for every art area, before the spreadsheet can skip it, so a missing "caminho"
    // always fails the plan.
    if (!area.caminho) throw plataforma::ErroFalha(plataforma::TipoFalha::area_sem_pasta);
    if (planilha && !lista_por_linha(area)) continue;
    const std::string& pasta = *area.caminho;
    // Folders are compared by exact text, so two spellings of one folder are listed twice.
    const bool nova = std::none_of(plano.arts_por_pasta.begin(), plano.arts_por_pasta.end(),
                                   [&](const auto& par) { return par.first == pasta; });
    if (!nova) continue;
    // Only a filesystem_error becomes pasta_de_artes_ilegivel, carrying the system's cause; other
    // errors from the listing pass through unchanged.
    try {
      plano.arts_por_pasta.emplace_back(pasta, listar_imagens(pasta));
    } catch (const fs::filesystem_error& e) {
      plataforma::Falha falha{plataforma::TipoFalha::pasta_de_artes_ilegivel, pasta};
      falha.sistema = plataforma::causa_do_erro(e.code());
      throw plataforma::ErroFalha(std::move(falha));
    }
  }
  if (!plano.arts_por_pasta.empty()) {
    std::size_t menor = plano.arts_por_pasta.front().second.size();
    for (const auto& [pasta, lista] : plano.arts_por_pasta) menor = std::min(menor, lista.size());
    plano.N = static_cast<int>(menor);
  }
  if (planilha) {
    // One image per row, no more than the shortest listing; a name column the sheet lacks (or "")
    // is its first.
    plano.coluna_nome = planilha->coluna(coluna_nome).value_or(0);
    const int linhas = static_cast<int>(planilha->linhas());
    plano.N = plano.arts_por_pasta.empty() ? linhas : std::min(plano.N, linhas);
    plano.planilha = std::move(planilha);
  }
  return plano;
}

// Keeps only the positions in [inicio, fim) of the whole plan, preserving their order: total 10, k
// = 2, n = 3 gives 10*1/3 = 3 and 10*2/3 = 6, so positions 3, 4 and 5.
void Plano::so_a_parte(const Parte& parte) {
  const long long inicio = parte.inicio(total());
  const long long fim = parte.fim(total());
  std::erase_if(a_fazer, [&](long long p) { return p < inicio || p >= fim; });
}

// Picks from a_fazer as it stands, so after so_a_parte the test image lies inside that part; a
// mockup whose existence check errors is skipped like a missing one, and with none left a_fazer
// ends empty while teste_de_uma stays true.
void Plano::so_a_primeira() {
  teste_de_uma = true;
  for (const long long p : a_fazer) {
    std::error_code ec;
    if (!fs::exists(plataforma::caminho_fs(mockups[static_cast<std::size_t>(mockup_de(p))]), ec)) {
      continue;
    }
    a_fazer = {p};
    return;
  }
  a_fazer.clear();
}

// Linear search by exact text; a folder that was never listed, such as one a spreadsheet row
// skipped, throws out_of_range.
const std::vector<std::string>& Plano::listagem(const std::string& pasta) const {
  for (const auto& [p, lista] : arts_por_pasta) {
    if (p == pasta) return lista;
  }
  throw std::out_of_range("folder not in the plan: " + pasta);
}

// Three cases in order: the column's cell joined to the area's folder, which throws
// arte_da_linha_ausente for an empty cell or a non-file; the single file for every row; or entry i
// of the listing.
std::string Plano::arte_da_linha(const Area& area, int i) const {
  if (planilha && area.coluna_arte && !area.coluna_arte->empty()) {
    const std::string nome = celula(*this, *area.coluna_arte, i);
    const fs::path arquivo = plataforma::caminho_fs(area.fonte()) / plataforma::caminho_fs(nome);
    std::error_code ec;
    if (nome.empty() || !fs::is_regular_file(arquivo, ec)) {
      throw plataforma::ErroFalha(plataforma::Falha{plataforma::TipoFalha::arte_da_linha_ausente,
                                                    plataforma::texto_utf8(arquivo)});
    }
    return plataforma::texto_utf8(arquivo);
  }
  if (planilha && !lista_por_linha(area)) return area.fonte();
  return listagem(area.fonte())[static_cast<std::size_t>(i)];
}

// Areas without text settings show nothing; otherwise the row's raw cell goes through
// texto_da_celula.
std::string Plano::texto_da_linha(const Area& area, int i) const {
  if (!area.texto) return {};
  return engine::texto_da_celula(*area.texto, celula(*this, area.texto->coluna, i));
}

std::string Plano::nome_da_linha(int i) const {
  if (!planilha) return {};
  return std::string(planilha->celula(static_cast<std::size_t>(i), coluna_nome));
}

// Order: mockups, folder listings, per-row column files (empty cells skipped), single files, fixed
// logos with their per-mockup ones, font files, then the spreadsheet itself.
std::vector<std::string> Plano::entradas() const {
  std::vector<std::string> lidos = mockups;
  for (const auto& [pasta, lista] : arts_por_pasta) {
    lidos.insert(lidos.end(), lista.begin(), lista.end());
  }
  for (const Area& area : artes) {
    if (planilha && area.coluna_arte && !area.coluna_arte->empty()) {
      const fs::path pasta = plataforma::caminho_fs(area.fonte());
      for (int i = 0; i < N; ++i) {
        const std::string nome = celula(*this, *area.coluna_arte, i);
        if (!nome.empty()) {
          lidos.push_back(plataforma::texto_utf8(pasta / plataforma::caminho_fs(nome)));
        }
      }
    } else if (planilha && !lista_por_linha(area)) {
      lidos.push_back(area.fonte());
    }
  }
  for (const Area& area : fixos) {
    lidos.push_back(area.fonte());
    if (area.por_mockup) {
      for (const auto& [mockup, logo] : *area.por_mockup) lidos.push_back(logo);
    }
  }
  for (const Area& area : textos) {
    if (area.texto && eh_arquivo_de_fonte(area.texto->fonte)) lidos.push_back(area.texto->fonte);
  }
  if (planilha) lidos.push_back(planilha->caminho);
  return lidos;
}

// 10 rows with a shortest folder of 7 gives 3; with no listed folder N equals the row count, so 0.
int Plano::linhas_fora() const {
  if (!planilha || arts_por_pasta.empty()) return 0;
  return std::max(0, static_cast<int>(planilha->linhas()) - N);
}

// On equal sizes min_element keeps the first, so the earliest listed folder is named.
std::string Plano::pasta_mais_curta() const {
  const auto curta = std::min_element(
      arts_por_pasta.begin(), arts_por_pasta.end(),
      [](const auto& a, const auto& b) { return a.second.size() < b.second.size(); });
  return curta == arts_por_pasta.end() ? std::string() : curta->first;
}

// Checks run in area order and throw at the first fault; the name column is checked last.
// familia_da_fonte is called only so that an unreadable font file throws here.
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
    if (planilha && a.tipo == TipoArea::arte && a.coluna_arte && !a.coluna_arte->empty() &&
        !planilha->coluna(*a.coluna_arte)) {
      coluna_ausente(*a.coluna_arte, a.nome);
    }
  }
  if (planilha && !coluna_nome.empty() && !planilha->coluna(coluna_nome)) {
    coluna_ausente(std::string(coluna_nome), "");
  }
}

}  // namespace engine
