// The shop: its three built-in settings and the addresses built from them.
#pragma once

#include <string>
#include <string_view>
#include <utility>

namespace app {

// The shop settings as the window reads them; empty means not set.
struct ConfigLoja {
  std::string site;
  std::string whatsapp;
  std::string msg;
  // The values fixed in this build (config::LOJA_SITE, LOJA_WHATSAPP, LOJA_MSG).
  static ConfigLoja embutida();
  // True when the site or the number holds more than blanks: only then is there a shop button.
  bool tem_loja() const;
};

// First message of the chat when LOJA_MSG is empty.
inline constexpr std::string_view MSG_PADRAO_LOJA = "Ola! Quero comprar Trelvo impresso.";
// WhatsApp's click-to-chat address; the digits follow as its path.
inline constexpr std::string_view BASE_WHATSAPP = "https://wa.me/";
// Size of the shop window.
inline constexpr int LOJA_LARGURA = 430;
inline constexpr int LOJA_ALTURA = 290;

// The site's address: trimmed, with "https://" in front unless it starts with "http://" or
// "https://" in any letter case.
std::string endereco_site(std::string_view url);

// The ASCII digits of `numero`, in order.
std::string so_digitos(std::string_view numero);

// Percent-encoding of a URL query value: every UTF-8 byte other than A-Z a-z 0-9 - . _ ~ / as %XX
// (upper-case hex), so a blank becomes %20.
std::string codificar_url(std::string_view texto);

// The click-to-chat address for `numero` with the first message `msg` (`msg` empty: the built-in
// one; blanks only: an empty text).
std::string endereco_whatsapp(std::string_view numero, std::string_view msg);

// Top-left corner of the shop window, of loja_largura x loja_altura (its size at the display's
// scale), centred over a main window at (x, y) of size largura x altura: horizontally in the
// middle, vertically at a third, never at a negative position.
std::pair<int, int> posicao_loja(int x, int y, int largura, int altura,
                                 int loja_largura = LOJA_LARGURA, int loja_altura = LOJA_ALTURA);

}  // namespace app
