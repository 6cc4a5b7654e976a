// The mockup section. Adding, clearing and removing photos come with the mockup list and do nothing
// yet.
#include "app/painel_mockups.h"

#include "engine/area.h"

namespace app {

PainelMockups::PainelMockups(Contexto& ctx, const tk::Widget& pai, logica::ListaMockups& mockups)
    : resumo_mockups(ctx.interp, "nenhum mockup"),
      template_atual(ctx.interp, ""),
      ctx_(ctx),
      mockups_(mockups),
      cmd_(ctx.interp) {
  ui::titulo(ctx, pai, "1. Mockups").pack({"-anchor", "w"});
  ui::dica(pai, "As imagens-base (ex: fotos das camisetas). A arte sera aplicada nelas.").pack({"-anchor", "w"});
  {
    auto linha = pai.child("ttk::frame");
    linha.pack({"-fill", "x", "-pady", ui::par(4, 2)});
    ui::botao(linha, "Adicionar pasta", cmd_([this] { _add_pasta(); }))
        .pack({"-side", "left", "-fill", "x", "-expand", 1});
    ui::botao(linha, "Adicionar arquivos", cmd_([this] { _add_arquivos(); }))
        .pack({"-side", "left", "-fill", "x", "-expand", 1, "-padx", 4});
    ui::botao(linha, "Limpar tudo", cmd_([this] { _limpar_mockups(); }))
        .pack({"-side", "left", "-fill", "x", "-expand", 1});
  }
  pai.child("ttk::label", {"-textvariable", resumo_mockups, "-style", "Muted.TLabel"}).pack({"-anchor", "w"});
  auto linha = pai.child("ttk::frame");
  linha.pack({"-fill", "x", "-pady", ui::par(4, 0)});
  linha.child("ttk::label", {"-text", "Ver no quadro:"}).pack({"-side", "left"});
  cb_template = linha.child("ttk::combobox", {"-textvariable", template_atual, "-state", "readonly", "-width", 20});
  cb_template.pack({"-side", "left", "-padx", 4});
  cb_template.bind("<<ComboboxSelected>>", cmd_([this] { template_mudou.avisar(); }));
  ui::botao(linha, "Remover este", cmd_([this] { _remover_mockup(); })).pack({"-side", "left"});
}

std::optional<std::string> PainelMockups::_template_path() const {
  const std::string escolha = template_atual.text();
  for (const auto& caminho : mockups_.caminhos) {
    if (engine::nome_arquivo(caminho) == escolha) return caminho;
  }
  return std::nullopt;
}

void PainelMockups::_add_pasta() {}
void PainelMockups::_add_arquivos() {}
void PainelMockups::_limpar_mockups() {}
void PainelMockups::_remover_mockup() {}

}  // namespace app
