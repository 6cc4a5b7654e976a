// The mockup section: the photos to composite into, and which one the canvas shows.
#include "app/painel_mockups.h"

#include <algorithm>
#include <exception>
#include <vector>

#include "app/constantes.h"
#include "engine/area.h"
#include "logica/falhas_texto.h"
#include "plataforma/caminhos.h"

namespace app {

// The summary starts as "nenhum mockup", the same text _atualiza_mockups sets for an empty list,
// so the label is right before the first refresh.
PainelMockups::PainelMockups(Contexto& ctx, const tk::Widget& pai, logica::ListaMockups& mockups,
                             logica::Preview& preview)
    : resumo_mockups(ctx.interp, "nenhum mockup"),
      template_atual(ctx.interp, ""),
      ctx_(ctx),
      mockups_(mockups),
      preview_(preview),
      cmd_(ctx.interp) {
  ui::titulo(ctx, pai, "1. Mockups").pack({"-anchor", "w"});
  ui::dica(pai, "As imagens-base (ex: fotos das camisetas). A arte sera aplicada nelas.")
      .pack({"-anchor", "w"});
  {
    // Block scope so the name `linha` can be used again for the second row below.
    auto linha = pai.child("ttk::frame");
    linha.pack({"-fill", "x", "-pady", ui::par(ctx_, 4, 2)});
    ui::botao(linha, "Adicionar pasta", cmd_([this] { _add_pasta(); }))
        .pack({"-side", "left", "-fill", "x", "-expand", 1});
    ui::botao(linha, "Adicionar arquivos", cmd_([this] { _add_arquivos(); }))
        .pack({"-side", "left", "-fill", "x", "-expand", 1, "-padx", ctx_.px(4)});
    ui::botao(linha, "Limpar tudo", cmd_([this] { _limpar_mockups(); }))
        .pack({"-side", "left", "-fill", "x", "-expand", 1});
  }
  pai.child("ttk::label", {"-textvariable", resumo_mockups, "-style", "Muted.TLabel"})
      .pack({"-anchor", "w"});
  auto linha = pai.child("ttk::frame");
  linha.pack({"-fill", "x", "-pady", ui::par(ctx_, 4, 0)});
  linha.child("ttk::label", {"-text", "Ver no quadro:"}).pack({"-side", "left"});
  // Readonly: the only values that can be chosen are the file names put into -values by
  // _atualiza_mockups.
  cb_template = linha.child("ttk::combobox",
                            {"-textvariable", template_atual, "-state", "readonly", "-width", 20});
  cb_template.pack({"-side", "left", "-padx", ctx_.px(4)});
  // Only template_mudou is told: choosing a photo changes no list, so mockups_.mudou stays quiet.
  cb_template.bind("<<ComboboxSelected>>", cmd_([this] { template_mudou.avisar(); }));
  ui::botao(linha, "Remover este", cmd_([this] { _remover_mockup(); })).pack({"-side", "left"});
}

std::optional<std::string> PainelMockups::_template_path() const {
  // Matched by file name alone: with c:/a/x.png and c:/b/x.png both listed, choosing "x.png"
  // returns the first.
  const std::string escolha = template_atual.text();
  for (const auto& caminho : mockups_.caminhos) {
    if (engine::nome_arquivo(caminho) == escolha) return caminho;
  }
  return std::nullopt;
}

void PainelMockups::_add_pasta() {
  // An empty answer is the cancelled dialog: nothing changes.
  const std::string pasta = ctx_.dialogos().choose_directory("Pasta de mockups", "", ".");
  if (pasta.empty()) return;
  std::vector<std::string> lidas;
  try {
    lidas = engine::listar_imagens(pasta);
  } catch (const std::exception& e) {
    // A folder that exists but cannot be read: the list stays as it was, and the user learns why.
    ctx_.info("Nao deu pra ler a pasta " + pasta + "  (" + logica::texto_erro(e) + ")\n");
    return;
  }
  if (lidas.empty()) {
    // Most likely the wrong folder: what was listed stays.
    ctx_.info("A pasta " + pasta +
              " nao tem imagens (png, jpg, jpeg, webp); a lista de mockups ficou como estava.\n");
    return;
  }
  // One form for every path, whichever chooser it came through (Tk answers with "/", the walk
  // joins with the system's separator).
  for (auto& c : lidas) c = plataforma::forma_do_caminho(c);
  // Adding a folder replaces the whole list, unlike _add_arquivos, which appends.
  mockups_.caminhos = std::move(lidas);
  _atualiza_mockups();
}

void PainelMockups::_add_arquivos() {
  const auto escolhidos = ctx_.dialogos().open_files("Arquivos de mockup", TIPOS_ARQ, ".");
  if (escolhidos.empty()) return;
  auto& lista = mockups_.caminhos;
  // The list grows inside the loop, so a file chosen twice in the same selection is also added
  // once.
  for (const auto& escolhido : escolhidos) {
    // Compared as the file system does: the same photo spelled two ways is listed once.
    const std::string caminho = plataforma::forma_do_caminho(escolhido);
    const bool listado = std::any_of(lista.begin(), lista.end(), [&](const std::string& c) {
      return plataforma::mesmo_caminho(c, caminho);
    });
    if (!listado) lista.push_back(caminho);
  }
  _atualiza_mockups();
}

void PainelMockups::_limpar_mockups() {
  mockups_.caminhos.clear();
  _atualiza_mockups();
}

void PainelMockups::_remover_mockup() {
  const std::string escolha = template_atual.text();
  if (escolha.empty()) return;
  // Removes every path with that file name, so same-named photos from other folders go with it.
  std::erase_if(mockups_.caminhos,
                [&](const std::string& c) { return engine::nome_arquivo(c) == escolha; });
  // The photo is emptied before the refresh, so the canvas does not keep the removed photo while
  // the choice moves on.
  preview_.esvaziar_foto();
  _atualiza_mockups();
}

void PainelMockups::_atualiza_mockups() {
  const auto& lista = mockups_.caminhos;
  resumo_mockups.set(lista.empty() ? std::string("nenhum mockup")
                                   : std::to_string(lista.size()) + " mockup(s)");
  std::vector<tk::TclObj> nomes;
  bool escolha_listada = false;
  const std::string escolha = template_atual.text();
  for (const auto& c : lista) {
    const std::string nome = engine::nome_arquivo(c);
    // Notes whether the current choice is still among the names; for example, list [a/x.png,
    // b/y.png] with choice "z.png" leaves this false and the choice becomes "x.png" below.
    escolha_listada = escolha_listada || nome == escolha;
    nomes.emplace_back(nome);
  }
  cb_template.configure({"-values", tk::TclObj::list(nomes)});
  if (lista.empty()) {
    template_atual.set("");
  } else if (!escolha_listada) {
    template_atual.set(nomes.front());
  }
  // Told last, after the combo's entries and choice are set, so listeners read a consistent state.
  mockups_.mudou.avisar();
}

}  // namespace app
