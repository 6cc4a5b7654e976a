// The results row: open the output folder, the gallery of results, the CSV list, the proof sheet.
#pragma once

#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "app/contexto.h"
#include "logica/miniaturas.h"
#include "tk/photo.h"
#include "tk/timer.h"
#include "tk/widget.h"

namespace app {

// Looks at what runs wrote into the output folder.
class PainelResultados {
 public:
  // Builds the row of buttons at the end of `pai`. `pasta_saida` gives the output folder
  // field.
  PainelResultados(Contexto& ctx, const tk::Widget& pai, std::function<std::string()> pasta_saida);
  ~PainelResultados();

  // "Abrir pasta": the output folder in the file manager, or a word that it does not exist yet.
  void _abrir_saida();
  // "Ver resultados": a window with the first 80 results as pictures, filled as they are decoded.
  void _galeria();
  // "Exportar CSV": lista_mockups.csv in the output folder, a log line, and the folder opened.
  void _exportar_csv();
  // "Folha de prova": the output folder's proof sheet made off the UI thread, then said in the log
  // and its PDF opened; the button waits meanwhile.
  void _folha_de_prova();

  // The pictures of the gallery opened last; they live as long as they are shown.
  std::vector<tk::Photo> _galeria_thumbs;
  tk::Widget galeria;  // the gallery window opened last

 private:
  // The output folder as the tools see it.
  std::string _pasta() const;
  // Puts the pictures decoded so far into the gallery's grid; re-armed until all have come.
  void _encher_galeria();
  // Looks whether the proof sheet is done; re-armed until it is.
  void _esperar_prova();

  Contexto& ctx_;
  std::function<std::string()> pasta_saida_;
  Comandos cmd_;
  const tk::Command* cmd_abrir_ = nullptr;   // opens the file named by its word
  const tk::Command* cmd_regiao_ = nullptr;  // fits a canvas's scroll region to its items
  const tk::Command* cmd_roda_ = nullptr;    // scrolls a canvas by a wheel amount
  tk::Widget grade_;                         // the gallery's grid of cells
  std::vector<std::string> mostradas_;       // the images the gallery shows, in grid order
  std::unique_ptr<logica::CargaMiniaturas> carga_;
  tk::Timer tique_;
  tk::Widget botao_prova_;
  // The sheet being made: the log's words, and its PDF (empty when it failed).
  struct ProvaPronta {
    std::string texto;
    std::string pdf;
  };
  std::future<ProvaPronta> prova_;
  tk::Timer tique_prova_;
};

}  // namespace app
