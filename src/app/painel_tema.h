// The theme button and the applying of a theme to the whole window.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/contexto.h"
#include "app/temas.h"
#include "tk/widget.h"

namespace app {

// Owns the current theme: styles every ttk widget and tells the panels to recolour their plain Tk
// widgets.
class PainelTema {
 public:
  // Puts the theme button at the right of `barra`; `tema` is the saved theme name.
  PainelTema(Contexto& ctx, const tk::Widget& barra, std::string tema);

  // Calls `fn` with the palette each time a theme is applied, after the ttk styles are set.
  void ao_aplicar(std::function<void(const Paleta&)> fn) { ao_aplicar_.push_back(std::move(fn)); }

  // Styles the window with the palette of `nome` (dark for an unknown name), saves `nome` and
  // redraws.
  void _aplicar_tema(const std::string& nome);
  // The theme button: "claro" after "escuro", "escuro" after anything else.
  void _toggle_tema();

  std::string tema_atual;
  tk::Widget btn_tema;

 private:
  // The drop-down lists of the combo boxes, made and still to be made.
  void _cores_das_listas(const Paleta& p);

  Contexto& ctx_;
  Comandos cmd_;
  std::vector<std::function<void(const Paleta&)>> ao_aplicar_;
};

}  // namespace app
