// The shop's settings and the addresses built from them.
#include "app/loja.h"

#include <cstdio>

#include "engine/caracteres.h"
#include "store/config.h"

namespace app {

namespace {

// Python-style floor division: the window may be narrower than the shop window.
int divide_para_baixo(int a, int b) {
  // C++ division truncates toward zero, so a negative quotient is moved down by one. For example,
  // -5 / 2 gives -2 with remainder -1; the signs differ, so the result becomes -3.
  int q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

}  // namespace

ConfigLoja ConfigLoja::embutida() {
  return {std::string(config::LOJA_SITE), std::string(config::LOJA_WHATSAPP),
          std::string(config::LOJA_MSG)};
}

bool ConfigLoja::tem_loja() const {
  return !engine::aparar(site).empty() || !engine::aparar(whatsapp).empty();
}

std::string endereco_site(std::string_view url) {
  std::string u = engine::aparar(url);
  if (!engine::comeca_sem_caixa(u, "http://") && !engine::comeca_sem_caixa(u, "https://"))
    u = "https://" + u;
  return u;
}

std::string so_digitos(std::string_view numero) {
  std::string d;
  for (char c : numero) {
    if (c >= '0' && c <= '9') d += c;
  }
  return d;
}

// Each character is read as unsigned, so bytes from 0x80 up are also encoded; `buf` holds '%', two
// hex digits and the terminating null.
std::string codificar_url(std::string_view texto) {
  std::string saida;
  for (unsigned char c : texto) {
    bool livre = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                 c == '-' || c == '.' || c == '_' || c == '~' || c == '/';
    if (livre) {
      saida += static_cast<char>(c);
    } else {
      char buf[4];
      std::snprintf(buf, sizeof buf, "%%%02X", c);
      saida += buf;
    }
  }
  return saida;
}

std::string endereco_whatsapp(std::string_view numero, std::string_view msg) {
  // The default message is used only when `msg` is empty; a message of blanks trims down to an
  // empty text.
  std::string texto = engine::aparar(msg.empty() ? MSG_PADRAO_LOJA : msg);
  return std::string(BASE_WHATSAPP) + so_digitos(numero) + "?text=" + codificar_url(texto);
}

std::pair<int, int> posicao_loja(int x, int y, int largura, int altura, int loja_largura,
                                 int loja_altura) {
  // Half of the leftover width goes on the left. For example, a width of 800 and a shop width of
  // 430 give 185.
  int px = x + divide_para_baixo(largura - loja_largura, 2);
  // A third of the leftover height goes above. For example, 600 and 290 give 103; a taller shop
  // window gives a negative offset, which the next line clamps.
  int py = y + divide_para_baixo(altura - loja_altura, 3);
  return {px < 0 ? 0 : px, py < 0 ? 0 : py};
}

}  // namespace app
