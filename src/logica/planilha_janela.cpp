// The window's spreadsheet: read, remembered in models, and the row on show.
#include "logica/planilha_janela.h"

#include <algorithm>

#include "engine/area.h"
#include "engine/lote/plano.h"
#include "logica/falhas_texto.h"

namespace logica {

std::optional<std::string> PlanilhaJanela::carregar(const std::string& caminho) {
  if (caminho.empty()) {
    esvaziar();
    return std::nullopt;
  }
  try {
    // If `ler_planilha` throws, `lida_` is never assigned, so the sheet, path and row shown stay
    // as they were and no notice is sent.
    lida_ = std::make_shared<const engine::Planilha>(engine::ler_planilha(caminho));
  } catch (const std::exception& e) {
    return texto_erro(e);
  }
  // The path and row change only after a good read, and listeners are told once.
  caminho_ = caminho;
  linha_ = 0;
  mudou.avisar();
  return std::nullopt;
}

std::optional<std::string> PlanilhaJanela::de_snapshot(const models::Snapshot& s) {
  coluna_nome = s.coluna_nome;
  // Emptying first means a failed read cannot leave the previous model's sheet in place.
  esvaziar();
  const auto erro = carregar(s.planilha);
  if (erro) {
    // The path is kept unread, so `rotulo` shows "(nao lida)" and `para_snapshot` writes the path
    // back unchanged.
    caminho_ = s.planilha;
    mudou.avisar();
  }
  return erro;
}

std::optional<std::string> PlanilhaJanela::conferir(const std::vector<engine::Area>& areas) const {
  if (!lida_) return std::nullopt;
  try {
    engine::verificar_planilha(areas, lida_.get(), coluna_nome);
  } catch (const std::exception& e) {
    return texto_erro(e);
  }
  return std::nullopt;
}

void PlanilhaJanela::para_snapshot(models::Snapshot& s) const {
  s.planilha = caminho_;
  s.coluna_nome = coluna_nome;
}

void PlanilhaJanela::esvaziar() {
  caminho_.clear();
  lida_.reset();
  linha_ = 0;
  mudou.avisar();
}

void PlanilhaJanela::mostrar_linha(int linha) {
  // With no rows the range is 0 to 0. With 12 rows, 20 becomes 11 and -3 becomes 0.
  const int ultima = std::max(0, static_cast<int>(linhas()) - 1);
  const int nova = std::clamp(linha, 0, ultima);
  // An unchanged row sends no notice, so the canvas is not redrawn for nothing.
  if (nova == linha_) return;
  linha_ = nova;
  mudou.avisar();
}

std::string PlanilhaJanela::rotulo() const {
  if (caminho_.empty()) return "(nenhuma)";
  const std::string nome = engine::nome_arquivo(caminho_);
  if (!lida_) return nome + " (nao lida)";
  return nome + " (" + std::to_string(lida_->linhas()) + " linhas)";
}

}  // namespace logica
