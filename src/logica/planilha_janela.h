// The window's spreadsheet: the file a model names, read once, its name column and the row the
// canvas shows.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/area.h"
#include "engine/texto/planilha.h"
#include "logica/avisos.h"
#include "store/snapshot.h"

namespace logica {

// The spreadsheet of the model in the window, on the UI thread.
class PlanilhaJanela {
 public:
  // Reads `caminho` ("" for none) and shows its first row; on failure nothing changes and the
  // reason is returned in words.
  std::optional<std::string> carregar(const std::string& caminho);
  // A model applied: its spreadsheet read (a file that cannot be read is kept by name, unread, and
  // the reason returned), its name column taken.
  std::optional<std::string> de_snapshot(const models::Snapshot& s);
  // What the areas ask of the sheet read and it lacks (a column named by an area or the name
  // column, a font), in words; nothing when it has it all or no sheet is read.
  std::optional<std::string> conferir(const std::vector<engine::Area>& areas) const;
  // Into a model being saved: path and name column, both "" when unset.
  void para_snapshot(models::Snapshot& s) const;
  // None: a new model.
  void esvaziar();

  const std::string& caminho() const { return caminho_; }
  const std::shared_ptr<const engine::Planilha>& lida() const { return lida_; }
  std::size_t linhas() const { return lida_ ? lida_->linhas() : 0; }
  // The row the canvas shows, from 0, within the rows.
  int linha() const { return linha_; }
  void mostrar_linha(int linha);
  // What the chooser's label says: "time.csv (12 linhas)", "(nenhuma)", or the file's name with
  // "(nao lida)".
  std::string rotulo() const;

  std::string coluna_nome;  // the column that names the images; "" for the first
  // Told when the file, its rows or the row shown change.
  Avisos mudou;

 private:
  std::string caminho_;
  std::shared_ptr<const engine::Planilha> lida_;
  int linha_ = 0;
};

}  // namespace logica
