// The test run's preview window: the image shrunk to fit, its size, and a way to the real viewer.
#include <algorithm>
#include <filesystem>

#include "app/painel_geracao.h"
#include "engine/entrada/imagem.h"
#include "engine/entrada/miniatura.h"
#include "logica/geometria_janela.h"
#include "plataforma/plataforma.h"

namespace app {

namespace {

// The box the preview fits in at 100%, and the room around it (the margins and the button row).
constexpr int PREVIA_W = 900;
constexpr int PREVIA_H = 680;
constexpr int MARGENS_W = 24;
constexpr int MARGENS_H = 74;

}  // namespace

void PainelGeracao::_preview_teste(const std::string& caminho) {
  // At the display's scale, and within the work area, so the buttons never sit behind the taskbar.
  const auto lugar =
      logica::janela_na_area({ctx_.px(PREVIA_W + MARGENS_W), ctx_.px(PREVIA_H + MARGENS_H)},
                             ctx_.area_de_trabalho(), logica::moldura_da_janela(ctx_.escala));
  const int caixa_w = std::max(1, lugar.largura - ctx_.px(MARGENS_W));
  const int caixa_h = std::max(1, lugar.altura - ctx_.px(MARGENS_H));
  int largura = 0;
  int altura = 0;
  engine::Imagem img;
  try {
    const auto aberta = engine::abrir_imagem(caminho);
    largura = aberta.largura();
    altura = aberta.altura();
    img = engine::abrir_reduzida(caminho, caixa_w, caixa_h);
    _preview_ph = tk::Photo(ctx_.interp);
    _preview_ph.put_rgba(img.linha(0), img.largura(), img.altura());
  } catch (const std::exception&) {
    // Something else may read it: the desktop's viewer gets the file instead.
    ctx_._abrir_arquivo(caminho);
    return;
  }
  const std::string nome = plataforma::texto_utf8(plataforma::caminho_fs(caminho).filename());
  const tk::TclObj bg(paleta_.bg);
  auto top = ctx_.root.child("toplevel", {"-background", bg});
  janela_teste = top;
  ctx_.interp.eval({"wm", "title", top, "Previa do teste - " + nome});
  // Kept above the main window, yet not modal: the user may go on working.
  ctx_.interp.eval({"wm", "transient", top, ctx_.root});
  ctx_.interp.eval(
      {"wm", "geometry", top, "+" + std::to_string(lugar.x) + "+" + std::to_string(lugar.y)});
  top.child("label", {"-image", _preview_ph, "-background", bg, "-borderwidth", 0})
      .pack({"-padx", ctx_.px(12), "-pady", ctx_.px(12)});
  auto barra = top.child("ttk::frame");
  barra.pack({"-fill", "x", "-padx", ctx_.px(12), "-pady", ui::par(ctx_, 0, 12)});
  barra
      .child("ttk::label",
             {"-text", nome + "  (" + std::to_string(largura) + "x" + std::to_string(altura) + ")",
              "-style", "Muted.TLabel"})
      .pack({"-side", "left"});
  // Each button's command carries its window or file as a word of its own.
  const tk::TclObj fechar = tk::TclObj::list({*cmd_destruir_, top});
  barra.child("ttk::button", {"-text", "Fechar", "-command", fechar}).pack({"-side", "right"});
  barra
      .child("ttk::button", {"-text", "Abrir no visualizador", "-command",
                             tk::TclObj::list({*cmd_abrir_, caminho})})
      .pack({"-side", "right", "-padx", ui::par(ctx_, 0, 6)});
  top.bind("<Escape>", *cmd_destruir_, {}, {top});
}

}  // namespace app
