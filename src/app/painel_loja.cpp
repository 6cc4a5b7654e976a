// The shop button at the top of the left column and its window.
#include "app/painel_loja.h"

#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/caracteres.h"
#include "logica/falhas_texto.h"
#include "logica/geometria_janela.h"

namespace app {

namespace {

// Colours and fonts of the shop window, the same in both themes.
constexpr const char* FUNDO = "#0f172a";
// The _ATIVO shade of each pair is the button's -activebackground, the colour it takes while the
// pointer is over it or presses it; this green pair is used both by the side button and by the
// WhatsApp button in the window.
constexpr const char* VERDE = "#16a34a";
constexpr const char* VERDE_ATIVO = "#15803d";
constexpr const char* AZUL = "#2563eb";
// The site button's blue pair, the plain shade and the one shown while the button is active.
constexpr const char* AZUL_ATIVO = "#1d4ed8";

// A flat classic button in the shop's colours, white text, the pointer a hand.
tk::Widget botao_colorido(const tk::Widget& pai, const std::string& texto, const char* cor,
                          const char* ativa, int pady, const tk::TclObj& fonte,
                          const tk::Command& cmd) {
  // Flat relief with -borderwidth 0 and -highlightthickness 0 leaves no classic Tk border or focus
  // ring, so only the fill colour shows; `pady` arrives already scaled by the caller through
  // ctx_.px.
  const std::vector<tk::TclObj> opcoes = {"-text",
                                          texto,
                                          "-background",
                                          cor,
                                          "-foreground",
                                          "white",
                                          "-activebackground",
                                          ativa,
                                          "-activeforeground",
                                          "white",
                                          "-font",
                                          fonte,
                                          "-relief",
                                          "flat",
                                          "-borderwidth",
                                          0,
                                          "-highlightthickness",
                                          0,
                                          "-cursor",
                                          "hand2",
                                          "-pady",
                                          pady,
                                          "-command",
                                          cmd};
  // The button is returned unpacked: each caller chooses its own fill and padding.
  return pai.child("button", opcoes);
}

}  // namespace

// Two command sets on the same interpreter: cmd_ lives as long as the panel, cmd_janela_ is
// emptied each time a new shop window is built.
PainelLoja::PainelLoja(Contexto& ctx, const tk::Widget& pai)
    : ctx_(ctx), cmd_(ctx.interp), cmd_janela_(ctx.interp) {
  // When tem_loja() is false the constructor returns before any widget exists, so btn_comprar
  // stays a default tk::Widget and nothing is packed into `pai`.
  if (!ctx.servicos.loja.tem_loja()) return;
  // Registered in cmd_, not cmd_janela_, so clearing the window's commands in _abrir_comprar never
  // removes this button's command.
  btn_comprar = botao_colorido(pai, "\U0001F6D2  COMPRAR TRELVO", VERDE, VERDE_ATIVO, ctx_.px(8),
                               ctx_.fonte(11, true), cmd_([this] { _abrir_comprar(); }));
  // The -pady value is a pair from ui::par, a different space above and below (6 and 4 before the
  // helper applies its treatment).
  btn_comprar.pack({"-fill", "x", "-padx", ctx_.px(6), "-pady", ui::par(ctx_, 6, 4)});
}

void PainelLoja::_abrir_comprar() {
  // Both values are read once per opening; an empty result after engine::aparar means the matching
  // button is not made below.
  const std::string site = engine::aparar(ctx_.servicos.loja.site);
  const std::string numero = engine::aparar(ctx_.servicos.loja.whatsapp);

  // One shop window at a time: its buttons' commands are replaced below.
  if (janela_loja && janela_loja.exists()) janela_loja.destroy();
  // Runs after the old window is destroyed, so no live button is left pointing at a deleted
  // command, and before any new command is made, so the new window's commands are kept.
  cmd_janela_.limpar();
  auto& comando = cmd_janela_;
  auto& interp = ctx_.interp;
  const tk::Widget& root = ctx_.root;

  // A toplevel child of the main window, so it is destroyed with it.
  janela_loja = root.child("toplevel", {"-background", FUNDO});
  const tk::Widget& top = janela_loja;
  interp.eval({"wm", "title", top, "Comprar Trelvo"});
  // Zero for width and height: the window cannot be resized in either direction.
  interp.eval({"wm", "resizable", top, 0, 0});

  // Lets Tk finish pending geometry work, so the winfo queries below report the main window's
  // current place and size rather than stale ones.
  interp.update_idletasks();
  // Its size grows with the display's scale, as its text does, and it opens inside the screen.
  const int largura = ctx_.px(LOJA_LARGURA), altura = ctx_.px(LOJA_ALTURA);
  // Starts at the screen's corner with the scaled size; the try below only replaces x and y.
  logica::Retangulo lugar{0, 0, largura, altura};
  try {
    // posicao_loja takes the main window's screen origin and size and the shop's size and returns
    // where the shop's top-left corner goes.
    std::tie(lugar.x, lugar.y) =
        posicao_loja(static_cast<int>(root.winfo("rootx").to_int()),
                     static_cast<int>(root.winfo("rooty").to_int()),
                     static_cast<int>(root.winfo("width").to_int()),
                     static_cast<int>(root.winfo("height").to_int()), largura, altura);
  } catch (const std::exception&) {
    // The main window's place unknown: the shop opens at the screen's corner, fitted below.
  }
  // The window-manager frame for the current scale is taken into account when fitting; when
  // restaurar_na_tela gives no rectangle, value_or keeps `lugar` unchanged.
  const auto moldura = logica::moldura_da_janela(ctx_.escala);
  lugar =
      logica::restaurar_na_tela(lugar, ctx_.areas_de_trabalho(), moldura, {1, 1}).value_or(lugar);
  // try_eval: a refused geometry leaves the window where the window manager puts it instead of
  // stopping the build.
  interp.try_eval({"wm", "geometry", top, logica::texto_geometria(lugar)});

  // Keeps the shop window tied to and above the main window.
  interp.eval({"wm", "transient", top, root});
  // The grab needs a viewable window; until the window manager maps it, try again on <Map>.
  const auto& pegar = comando([this] {
    if (janela_loja.exists()) ctx_.interp.try_eval({"grab", "set", janela_loja});
  });
  top.bind("<Map>", pegar);
  // An immediate try; if the window is not yet viewable, the failure is swallowed by try_eval and
  // the <Map> binding sets the grab once it is mapped.
  interp.try_eval({"grab", "set", top});

  top.child("label", {"-text", "\U0001F6D2  Comprar Trelvo", "-background", FUNDO, "-foreground",
                      "#e2e8f0", "-font", ctx_.fonte(16, true)})
      .pack({"-pady", ui::par(ctx_, 20, 4)});
  top.child("label", {"-text", "Peca seu Trelvo impresso direto com a gente:", "-background", FUNDO,
                      "-foreground", "#94a3b8", "-font", ctx_.fonte(10)})
      .pack({"-pady", ui::par(ctx_, 0, 16)});

  // Captures top, comando and ctx_ by reference; it is only called inside this function, while
  // they are all alive.
  auto botao_grande = [&](const char* texto, const char* cor, const char* ativa,
                          std::function<void()> fn) {
    botao_colorido(top, texto, cor, ativa, ctx_.px(10), ctx_.fonte(11, true),
                   comando(std::move(fn)))
        .pack({"-fill", "x", "-padx", ctx_.px(34), "-pady", ctx_.px(6)});
  };
  // Each button is shown only when its value is not empty, so a shop with only a number gets only
  // the WhatsApp button.
  if (!site.empty()) {
    // `site` is captured by value because the command outlives this function's locals.
    botao_grande("\U0001F6D2  Abrir a loja (site)", AZUL, AZUL_ATIVO,
                 [this, site] { _abrir_site(site); });
  }
  if (!numero.empty()) {
    botao_grande("\U0001F4AC  Falar no WhatsApp", VERDE, VERDE_ATIVO,
                 [this, numero] { _abrir_whatsapp(numero); });
  }
  // The close button has no fill of its own: its background and active background are both FUNDO,
  // so only the text changes colour while it is active.
  top.child("button", {"-text",
                       "Fechar",
                       "-background",
                       FUNDO,
                       "-foreground",
                       "#94a3b8",
                       "-activebackground",
                       FUNDO,
                       "-activeforeground",
                       "#e2e8f0",
                       "-font",
                       ctx_.fonte(10),
                       "-relief",
                       "flat",
                       "-borderwidth",
                       0,
                       "-highlightthickness",
                       0,
                       "-cursor",
                       "hand2",
                       "-command",
                       comando([this] {
                         // The window may already have been closed by the window manager, so
                         // destroy only when it still exists.
                         if (janela_loja.exists()) janela_loja.destroy();
                       })})
      .pack({"-pady", ui::par(ctx_, 14, 8)});
}

void PainelLoja::_abrir_site(const std::string& url) {
  // endereco_site turns the configured site into the address handed to the system.
  const std::string endereco = endereco_site(url);
  try {
    // Any std::exception from opening the address is caught below and shown instead of escaping
    // the Tk command.
    ctx_.servicos.abrir_endereco(endereco);
  } catch (const std::exception& e) {
    // The error box's parent is the shop window while it is open, otherwise the root window ".".
    ctx_.dialogos().show_error("Comprar Trelvo",
                               "Nao consegui abrir o site:\n" + logica::texto_erro(e),
                               janela_loja && janela_loja.exists() ? janela_loja.path() : ".");
  }
}

void PainelLoja::_abrir_whatsapp(const std::string& numero) {
  // The address carries the number and the shop's configured first message,
  // ctx_.servicos.loja.msg.
  const std::string endereco = endereco_whatsapp(numero, ctx_.servicos.loja.msg);
  try {
    ctx_.servicos.abrir_endereco(endereco);
  } catch (const std::exception& e) {
    ctx_.dialogos().show_error("Comprar Trelvo",
                               "Nao consegui abrir o WhatsApp:\n" + logica::texto_erro(e),
                               janela_loja && janela_loja.exists() ? janela_loja.path() : ".");
  }
}

}  // namespace app
