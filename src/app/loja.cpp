// The shop button at the top of the left column, its window, and the addresses it opens.
#include "app/loja.h"

#include <cstdio>

#include "app/app.h"
#include "engine/texto.h"
#include "plataforma/desktop.h"
#include "store/config.h"

namespace app {

namespace {

// Python-style floor division: the window may be narrower than the shop window.
int divide_para_baixo(int a, int b) {
  int q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

// Colours and fonts of the shop window, the same in both themes.
constexpr const char* FUNDO = "#0f172a";
constexpr const char* VERDE = "#16a34a";
constexpr const char* VERDE_ATIVO = "#15803d";
constexpr const char* AZUL = "#2563eb";
constexpr const char* AZUL_ATIVO = "#1d4ed8";

}  // namespace

ConfigLoja ConfigLoja::embutida() {
  return {std::string(config::LOJA_SITE), std::string(config::LOJA_WHATSAPP), std::string(config::LOJA_MSG)};
}

bool ConfigLoja::tem_loja() const { return !engine::aparar(site).empty() || !engine::aparar(whatsapp).empty(); }

std::string endereco_site(std::string_view url) {
  std::string u = engine::aparar(url);
  if (!engine::comeca_sem_caixa(u, "http://") && !engine::comeca_sem_caixa(u, "https://")) u = "https://" + u;
  return u;
}

std::string so_digitos(std::string_view numero) {
  std::string d;
  for (char c : numero) {
    if (c >= '0' && c <= '9') d += c;
  }
  return d;
}

std::string codificar_url(std::string_view texto) {
  std::string saida;
  for (unsigned char c : texto) {
    bool livre = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                 c == '.' || c == '_' || c == '~' || c == '/';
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
  std::string texto = engine::aparar(msg.empty() ? MSG_PADRAO_LOJA : msg);
  return std::string(BASE_WHATSAPP) + so_digitos(numero) + "?text=" + codificar_url(texto);
}

std::pair<int, int> posicao_loja(int x, int y, int largura, int altura) {
  int px = x + divide_para_baixo(largura - LOJA_LARGURA, 2);
  int py = y + divide_para_baixo(altura - LOJA_ALTURA, 3);
  return {px < 0 ? 0 : px, py < 0 ? 0 : py};
}

void App::_montar_botao_comprar(const tk::Widget& pai) {
  if (!servicos.loja.tem_loja()) return;
  btn_comprar = pai.child("button", {"-text", "\U0001F6D2  COMPRAR TRELVO", "-background", VERDE, "-foreground",
                                     "white", "-activebackground", VERDE_ATIVO, "-activeforeground", "white",
                                     "-font", _fonte(11, true), "-relief", "flat", "-borderwidth", 0,
                                     "-highlightthickness", 0, "-cursor", "hand2", "-pady", 8, "-command",
                                     _cmd([this] { _abrir_comprar(); })});
  btn_comprar.pack({"-fill", "x", "-padx", 6, "-pady", tk::TclObj::list({6, 4})});
}

void App::_abrir_comprar() {
  const std::string site = engine::aparar(servicos.loja.site);
  const std::string numero = engine::aparar(servicos.loja.whatsapp);

  // One shop window at a time: its buttons' commands are replaced below.
  if (janela_loja && janela_loja.exists()) janela_loja.destroy();
  comandos_loja_.clear();
  auto comando = [this](std::function<void()> fn) -> const tk::Command& {
    return comandos_loja_.emplace_back(interp, [fn = std::move(fn)](tk::Call&) { fn(); });
  };

  janela_loja = root.child("toplevel", {"-background", FUNDO});
  const tk::Widget& top = janela_loja;
  interp.eval({"wm", "title", top, "Comprar Trelvo"});
  interp.eval({"wm", "resizable", top, 0, 0});

  interp.update_idletasks();
  std::string tamanho = std::to_string(LOJA_LARGURA) + "x" + std::to_string(LOJA_ALTURA);
  try {
    auto [x, y] = posicao_loja(static_cast<int>(root.winfo("rootx").to_int()),
                               static_cast<int>(root.winfo("rooty").to_int()),
                               static_cast<int>(root.winfo("width").to_int()),
                               static_cast<int>(root.winfo("height").to_int()));
    interp.eval({"wm", "geometry", top, tamanho + "+" + std::to_string(x) + "+" + std::to_string(y)});
  } catch (const std::exception&) {
    interp.try_eval({"wm", "geometry", top, tamanho});
  }

  interp.eval({"wm", "transient", top, root});
  // The grab needs a viewable window; until the window manager maps it, try again on <Map>.
  const auto& pegar = comando([this] {
    if (janela_loja.exists()) interp.try_eval({"grab", "set", janela_loja});
  });
  top.bind("<Map>", pegar);
  interp.try_eval({"grab", "set", top});

  top.child("label", {"-text", "\U0001F6D2  Comprar Trelvo", "-background", FUNDO, "-foreground", "#e2e8f0",
                      "-font", _fonte(16, true)})
      .pack({"-pady", tk::TclObj::list({20, 4})});
  top.child("label", {"-text", "Peca seu Trelvo impresso direto com a gente:", "-background", FUNDO,
                      "-foreground", "#94a3b8", "-font", _fonte(10)})
      .pack({"-pady", tk::TclObj::list({0, 16})});

  auto botao_grande = [&](const char* texto, const char* cor, const char* ativa, std::function<void()> fn) {
    top.child("button", {"-text", texto, "-background", cor, "-foreground", "white", "-activebackground", ativa,
                         "-activeforeground", "white", "-font", _fonte(11, true), "-relief", "flat",
                         "-borderwidth", 0, "-highlightthickness", 0, "-cursor", "hand2", "-pady", 10,
                         "-command", comando(std::move(fn))})
        .pack({"-fill", "x", "-padx", 34, "-pady", 6});
  };
  if (!site.empty()) {
    botao_grande("\U0001F6D2  Abrir a loja (site)", AZUL, AZUL_ATIVO, [this, site] { _abrir_site(site); });
  }
  if (!numero.empty()) {
    botao_grande("\U0001F4AC  Falar no WhatsApp", VERDE, VERDE_ATIVO, [this, numero] { _abrir_whatsapp(numero); });
  }
  top.child("button", {"-text", "Fechar", "-background", FUNDO, "-foreground", "#94a3b8", "-activebackground",
                       FUNDO, "-activeforeground", "#e2e8f0", "-font", _fonte(10), "-relief", "flat",
                       "-borderwidth", 0, "-highlightthickness", 0, "-cursor", "hand2", "-command",
                       comando([this] {
                         if (janela_loja.exists()) janela_loja.destroy();
                       })})
      .pack({"-pady", tk::TclObj::list({14, 8})});
}

void App::_abrir_site(const std::string& url) {
  const std::string endereco = endereco_site(url);
  try {
    servicos.abrir_endereco(endereco);
  } catch (const std::exception& e) {
    dialogos->show_error("Comprar Trelvo", std::string("Nao consegui abrir o site:\n") + e.what(),
                         janela_loja && janela_loja.exists() ? janela_loja.path() : ".");
  }
}

void App::_abrir_whatsapp(const std::string& numero) {
  const std::string endereco = endereco_whatsapp(numero, servicos.loja.msg);
  try {
    servicos.abrir_endereco(endereco);
  } catch (const std::exception& e) {
    dialogos->show_error("Comprar Trelvo", std::string("Nao consegui abrir o WhatsApp:\n") + e.what(),
                         janela_loja && janela_loja.exists() ? janela_loja.path() : ".");
  }
}

}  // namespace app
