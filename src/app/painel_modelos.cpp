// The models bar. The combo box is filled here; new, save, load, delete and apply come with the
// model commands and do nothing yet.
#include "app/painel_modelos.h"

#include <algorithm>
#include <vector>

namespace app {

PainelModelos::PainelModelos(Contexto& ctx, const tk::Widget& pai)
    : modelo_atual(ctx.interp, ""), ctx_(ctx), cmd_(ctx.interp) {
  auto lf = pai.child("ttk::labelframe", {"-text", "Meus modelos (configuracoes salvas)", "-padding", ui::par(8, 5)});
  lf.pack({"-fill", "x"});
  cb_modelo = lf.child("ttk::combobox", {"-textvariable", modelo_atual, "-state", "readonly"});
  cb_modelo.pack({"-fill", "x"});
  cb_modelo.bind("<<ComboboxSelected>>", cmd_([this] { _carregar_modelo(); }));
  ui::dica(lf, "Escolha um modelo na lista pra carregar. Ou:").pack({"-anchor", "w", "-pady", ui::par(5, 3)});
  auto linha = lf.child("ttk::frame");
  linha.pack({"-fill", "x"});
  ui::botao(linha, "+ Novo", cmd_([this] { _novo_modelo(); })).pack({"-side", "left", "-fill", "x", "-expand", 1});
  ui::botao(linha, "Salvar modelo", cmd_([this] { _salvar_modelo(); }))
      .pack({"-side", "left", "-fill", "x", "-expand", 1, "-padx", 4});
  ui::botao(linha, "Excluir", cmd_([this] { _excluir_modelo(); }))
      .pack({"-side", "left", "-fill", "x", "-expand", 1});
}

void PainelModelos::carregar_biblioteca() {
  auto biblioteca = models::carregar_biblioteca(ctx_.servicos.arq_modelos);
  modelos = std::move(biblioteca.modelos);
  _ultimo = std::move(biblioteca.ultimo);
  if (!biblioteca.aviso.empty()) ctx_.info(biblioteca.aviso);
  _refresh_modelos_cb();
}

void PainelModelos::restaurar_ultimo() {
  if (_ultimo.empty() || !modelos.contains(_ultimo)) return;
  modelo_atual.set(_ultimo);
  _aplicar_config(modelos[_ultimo]);
}

void PainelModelos::_refresh_modelos_cb() {
  std::vector<std::string> nomes;
  if (modelos.is_object()) {
    for (const auto& item : modelos.items()) nomes.push_back(item.key());
  }
  // Byte order of UTF-8 is code point order: upper case before lower case, accents after z.
  std::sort(nomes.begin(), nomes.end());
  std::vector<tk::TclObj> valores(nomes.begin(), nomes.end());
  cb_modelo.configure({"-values", tk::TclObj::list(valores)});
}

void PainelModelos::_novo_modelo() {}
void PainelModelos::_salvar_modelo() {}
void PainelModelos::_carregar_modelo() {}
void PainelModelos::_excluir_modelo() {}
void PainelModelos::_aplicar_config(const nlohmann::ordered_json&) {}

}  // namespace app
