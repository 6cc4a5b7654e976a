// The shop: the green button above the tabs and the small window it opens.
#pragma once

#include <string>

#include "app/contexto.h"
#include "tk/widget.h"

namespace app {

// Present only when the build names a shop site or number; otherwise it makes no widget at all.
class PainelLoja {
 public:
  // Puts the shop button at the top of `pai` when the shop has a site or a number.
  PainelLoja(Contexto& ctx, const tk::Widget& pai);

  // Opens the modal shop window over the main window (one at a time).
  void _abrir_comprar();
  // Hands the shop's site to the browser; a failure becomes an error box.
  void _abrir_site(const std::string& url);
  // Opens the WhatsApp chat with `numero`'s digits and the first message; a failure becomes an
  // error box.
  void _abrir_whatsapp(const std::string& numero);

  tk::Widget btn_comprar;
  tk::Widget janela_loja;  // the shop window while it is open

 private:
  Contexto& ctx_;
  Comandos cmd_;
  Comandos cmd_janela_;  // the open shop window's buttons, replaced with the window
};

}  // namespace app
