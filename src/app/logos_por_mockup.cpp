// The per-mockup logo dialog of a fixed area: one row per mockup, its logo or "(padrao)".
#include <algorithm>
#include <memory>

#include "app/constantes.h"
#include "app/painel_areas.h"
#include "engine/area.h"
#include "logica/geometria_janela.h"
#include "store/config.h"

namespace app {

namespace {

// The working copy's logo for `curto`, or "" when it has none.
std::string logo_de(const engine::LogosPorMockup& mapa, const std::string& curto) {
  const auto it =
      std::find_if(mapa.begin(), mapa.end(), [&](const auto& par) { return par.first == curto; });
  return it == mapa.end() ? std::string() : it->second;
}

void definir(engine::LogosPorMockup& mapa, const std::string& curto, const std::string& logo) {
  const auto it =
      std::find_if(mapa.begin(), mapa.end(), [&](const auto& par) { return par.first == curto; });
  if (it != mapa.end()) {
    it->second = logo;
  } else {
    mapa.emplace_back(curto, logo);
  }
}

}  // namespace

void PainelAreas::_logo_por_mockup_dialog() {
  const auto* s = areas_.selecionada();
  if (!s) return;
  if (s->tipo != engine::TipoArea::fixo) {
    ctx_.dialogos().show_info(std::string(config::NOME_APP),
                              "Isso vale so pra area do tipo 'Logo fixo'.");
    return;
  }
  if (mockups_.caminhos.empty()) {
    ctx_.dialogos().show_info(std::string(config::NOME_APP),
                              "Adicione primeiro os mockups (fotos-base) em '1. Mockups'.");
    return;
  }
  // The dialog edits a copy; "Salvar" puts it back, anything else drops it.
  auto copia =
      std::make_shared<engine::LogosPorMockup>(s->por_mockup.value_or(engine::LogosPorMockup{}));

  if (janela_logos && janela_logos.exists()) janela_logos.destroy();
  cmd_janela_.limpar();
  auto& interp = ctx_.interp;
  janela_logos = ctx_.root.child("toplevel");
  const tk::Widget& top = janela_logos;
  interp.eval({"wm", "title", top, "Logo por mockup"});
  interp.eval({"wm", "transient", top, ctx_.root});
  // Everything sits in one themed frame that fills the window: the toplevel itself is a classic
  // widget, and its own grey would show in every margin.
  auto corpo = top.child("ttk::frame");
  corpo.pack({"-fill", "both", "-expand", 1});

  corpo
      .child("ttk::label",
             {"-text",
              "Escolha qual logo entra em cada foto-base.\nDeixe em (padrao) pra usar "
              "a logo normal da area.",
              "-justify", "left"})
      .pack({"-anchor", "w", "-padx", ctx_.px(12), "-pady", ctx_.px(10)});
  auto linhas = corpo.child("ttk::frame");
  linhas.pack({"-fill", "x", "-padx", ctx_.px(12)});
  for (const auto& caminho : mockups_.caminhos) {
    const std::string curto = engine::nome_curto(caminho);
    auto linha = linhas.child("ttk::frame");
    linha.pack({"-fill", "x", "-pady", ctx_.px(3)});
    linha.child("ttk::label", {"-text", curto, "-width", 20}).pack({"-side", "left"});
    const std::string atual = logo_de(*copia, curto);
    auto rotulo =
        linha.child("ttk::label",
                    {"-text", atual.empty() ? std::string("(padrao)") : engine::nome_arquivo(atual),
                     "-foreground", "#777", "-width", 22});
    rotulo.pack({"-side", "left", "-padx", ctx_.px(6)});
    ui::botao(linha, "Escolher...", cmd_janela_([this, copia, curto, rotulo] {
                const std::string logo =
                    ctx_.dialogos().open_file("Logo para " + curto, TIPOS_ARQ, janela_logos.path());
                if (logo.empty()) return;
                definir(*copia, curto, logo);
                rotulo.configure({"-text", engine::nome_arquivo(logo)});
              }))
        .pack({"-side", "left"});
    ui::botao(linha, "Limpar", cmd_janela_([copia, curto, rotulo] {
                std::erase_if(*copia, [&](const auto& par) { return par.first == curto; });
                rotulo.configure({"-text", "(padrao)"});
              }))
        .pack({"-side", "left", "-padx", ctx_.px(4)});
  }
  auto barra = corpo.child("ttk::frame");
  // Packed ahead of the rows from the bottom, so a window cut to the screen keeps its buttons.
  barra.pack({"-side", "bottom", "-before", linhas, "-fill", "x", "-padx", ctx_.px(12), "-pady",
              ctx_.px(10)});
  ui::botao(barra, "Salvar", cmd_janela_([this, copia] {
              if (areas_.selecionada()) {
                preview_.esvaziar_artes();
                areas_.definir_logos(*copia);
              }
              if (janela_logos.exists()) janela_logos.destroy();
            }),
            {"-style", "Primary.TButton"})
      .pack({"-side", "right"});
  ui::botao(barra, "Cancelar", cmd_janela_([this] {
              if (janela_logos.exists()) janela_logos.destroy();
            }))
      .pack({"-side", "right", "-padx", ctx_.px(6)});
  // Modal: the main window takes no input while the dialog is open. The grab needs a viewable
  // window.
  interp.update_idletasks();
  // Inside the screen's work area, however many photos it lists.
  const auto lugar =
      logica::janela_na_area({static_cast<int>(top.winfo("reqwidth").to_int()),
                              static_cast<int>(top.winfo("reqheight").to_int())},
                             ctx_.area_de_trabalho(), logica::moldura_da_janela(ctx_.escala));
  interp.try_eval({"wm", "geometry", top, logica::texto_geometria(lugar)});
  interp.try_eval({"grab", "set", top});
}

}  // namespace app
