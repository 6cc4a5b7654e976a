// The models bar: new, save, load and delete, the snapshot of the window and applying one back.
#include "app/painel_modelos.h"

#include <cmath>
#include <exception>
#include <limits>
#include <stdexcept>
#include <vector>

#include "engine/area.h"
#include "engine/caracteres.h"
#include "logica/falhas_texto.h"
#include "logica/modelos.h"
#include "logica/qualidade.h"

namespace app {

namespace {

// Clears a flag when the command that set it ends, however it ends.
class Ocupado {
 public:
  // Sets the flag on construction and clears it in the destructor, so an early return or an
  // exception still leaves ocupado_ false.
  explicit Ocupado(bool& flag) : flag_(flag) { flag_ = true; }
  ~Ocupado() { flag_ = false; }
  Ocupado(const Ocupado&) = delete;
  Ocupado& operator=(const Ocupado&) = delete;

 private:
  // A reference: the object must not outlive the flag it guards.
  bool& flag_;
};

}  // namespace

PainelModelos::PainelModelos(Contexto& ctx, const tk::Widget& pai, logica::ListaMockups& mockups,
                             logica::ListaAreas& areas, logica::ConfigSaida& saida,
                             logica::Preview& preview)
    : modelo_atual(ctx.interp, ""),
      ctx_(ctx),
      mockups_(mockups),
      areas_(areas),
      saida_(saida),
      preview_(preview),
      cmd_(ctx.interp) {
  auto lf = pai.child("ttk::labelframe", {"-text", "Meus modelos (configuracoes salvas)",
                                          "-padding", ui::par(ctx_, 8, 5)});
  lf.pack({"-fill", "x"});
  cb_modelo = lf.child("ttk::combobox", {"-textvariable", modelo_atual, "-state", "readonly"});
  cb_modelo.pack({"-fill", "x"});
  // Choosing a name loads it at once; there is no separate load button.
  cb_modelo.bind("<<ComboboxSelected>>", cmd_([this] { _carregar_modelo(); }));
  ui::dica(lf, "Escolha um modelo na lista pra carregar. Ou:")
      .pack({"-anchor", "w", "-pady", ui::par(ctx_, 5, 3)});
  auto linha = lf.child("ttk::frame");
  linha.pack({"-fill", "x"});
  ui::botao(linha, "+ Novo", cmd_([this] { _novo_modelo(); }))
      .pack({"-side", "left", "-fill", "x", "-expand", 1});
  ui::botao(linha, "Salvar modelo", cmd_([this] { _salvar_modelo(); }))
      .pack({"-side", "left", "-fill", "x", "-expand", 1, "-padx", ctx_.px(4)});
  ui::botao(linha, "Excluir", cmd_([this] { _excluir_modelo(); }))
      .pack({"-side", "left", "-fill", "x", "-expand", 1});
}

// The catalogue also gives the last used name and an optional warning, which goes to the log
// instead of stopping start-up.
void PainelModelos::carregar_biblioteca() {
  auto biblioteca = models::ler_catalogo(ctx_.servicos.arq_modelos);
  modelos = std::move(biblioteca.modelos);
  _ultimo = std::move(biblioteca.ultimo);
  if (biblioteca.aviso) ctx_.info(logica::texto_falha(*biblioteca.aviso));
  _refresh_modelos_cb();
}

void PainelModelos::restaurar_ultimo() {
  // The baseline is taken first, so when no model is restored the state at start counts as
  // unmodified.
  _marcar_limpo();
  // An empty name or a name that is no longer in the library leaves the window as it is.
  const models::ModeloGuardado* ultimo = _ultimo.empty() ? nullptr : modelos.achar(_ultimo);
  if (!ultimo) return;
  modelo_atual.set(_ultimo);
  if (_aplicar_config(*ultimo)) {
    aplicado_ = _ultimo;
  } else {
    // On a refused model, aplicado_ stays empty, so a later save asks for a name.
    modelo_atual.set("");  // the window starts empty: no model is shown as loaded
  }
}

void PainelModelos::_refresh_modelos_cb() {
  const auto nomes = logica::nomes_em_ordem(modelos);
  // The names are converted to Tcl objects only for the -values list.
  std::vector<tk::TclObj> valores(nomes.begin(), nomes.end());
  cb_modelo.configure({"-values", tk::TclObj::list(valores)});
}

// The template choice is left out on purpose, and saida_.impressao() is used instead of
// para_snapshot, so this comparison text never throws.
std::string PainelModelos::_impressao() const {
  models::Snapshot s;
  s.mockups = mockups_.caminhos;
  s.areas = areas_.slots;
  if (planilha) planilha->para_snapshot(s);
  return models::ModeloGuardado(s).texto() + "\n" + saida_.impressao();
}

bool PainelModelos::modificado() const {
  // Plain text comparison: any edit that is later undone by hand counts as unmodified again.
  return _impressao() != limpo_;
}

void PainelModelos::_marcar_limpo() {
  limpo_ = _impressao();
}

// choose returns the index of the pressed button: 0 Salvar, 1 Descartar, 2 Cancelar; any other
// answer, such as a closed dialog, is treated like Cancelar.
bool PainelModelos::_perguntar_se_modificado() {
  if (!modificado()) return true;
  const std::string texto = aplicado_.empty()
                                ? std::string("Salvar as alteracoes no modelo novo?")
                                : "Salvar as alteracoes no modelo '" + aplicado_ + "'?";
  const int r = ctx_.dialogos().choose(tk::Icon::warning, "Alteracoes nao salvas", texto,
                                       {"Salvar", "Descartar", "Cancelar"}, 0, ".");
  if (r == 1) return true;
  if (r != 0) return false;
  // With no model applied, the save goes through the name prompt; otherwise it overwrites the
  // applied model without asking.
  if (aplicado_.empty()) return _salvar_como(std::nullopt);
  return _salvar_como(aplicado_);
}

void PainelModelos::_novo_modelo() {
  // A second command that arrives while a dialog of this one runs its event loop is ignored.
  if (ocupado_) return;
  const Ocupado ocupado(ocupado_);
  if (!_perguntar_se_modificado()) return;
  modelo_atual.set("");
  aplicado_.clear();
  mockups_.caminhos.clear();
  areas_.carregar({});
  if (planilha) {
    planilha->coluna_nome.clear();
    planilha->esvaziar();
  }
  preview_.esvaziar();
  // Refreshes the mockup section from the now empty list, which empties its choice and redraws.
  campos.atualiza_mockups();
  // recarregar is told before mudou, the same order _aplicar_config uses.
  areas_.recarregar.avisar();
  areas_.mudou.avisar();
  // Last, so the empty state just built is the unmodified one.
  _marcar_limpo();
  ctx_.info("Modelo novo (em branco). Escolha os mockups e desenhe as areas.\n");
}

models::ModeloGuardado PainelModelos::_config_atual() const {
  models::Snapshot s;
  // May throw for an invalid quality or size; _salvar_como catches it.
  saida_.para_snapshot(s);
  s.template_atual = campos.template_atual();
  s.mockups = mockups_.caminhos;
  // With no mockups there is nothing to show, so no choice is stored.
  if (s.mockups.empty()) s.template_atual.clear();
  s.areas = areas_.slots;
  if (planilha) planilha->para_snapshot(s);
  return models::ModeloGuardado(s);
}

bool PainelModelos::_aplicar_config(const models::ModeloGuardado& c) {
  models::Snapshot s;
  try {
    // Every member is read and checked before anything in the window changes.
    s = c.ler([](const std::string& pasta) { return engine::listar_imagens(pasta); });
  } catch (const models::SnapshotInvalido& e) {
    ctx_.info(logica::texto_erro(e) + "\n");
    return false;
  }
  mockups_.caminhos = std::move(s.mockups);
  saida_.de_snapshot(s);
  saida_.mudou.avisar();
  areas_.carregar(std::move(s.areas));
  if (planilha) {
    // A sheet that lacks a column the areas name is said now, not first at GERAR.
    if (const auto erro = planilha->de_snapshot(s)) {
      ctx_.info(*erro + "\n");
    } else if (const auto falta = planilha->conferir(areas_.slots)) {
      ctx_.info(*falta + "\n");
    }
  }
  preview_.esvaziar();
  // A stored choice that is listed is kept by the refresh, so the canvas decodes only that photo;
  // one that is not listed is put back after it.
  if (!s.template_atual.empty()) campos.escolher_template(s.template_atual);
  campos.atualiza_mockups();
  if (!s.template_atual.empty()) campos.escolher_template(s.template_atual);
  areas_.recarregar.avisar();
  areas_.mudou.avisar();
  // Listed paths that are missing on disk are reported, but the model is still applied.
  const std::string aviso =
      logica::aviso_mockups_ausentes(logica::mockups_ausentes(mockups_.caminhos));
  if (!aviso.empty()) ctx_.info(aviso);
  // The applied state becomes the baseline for modificado().
  _marcar_limpo();
  return true;
}

bool PainelModelos::_gravar(const models::Catalogo& nova, const std::string& ultimo,
                            const std::string& o_que) {
  try {
    // gravar_catalogo may return a warning without failing; it is logged and the write still
    // counts as done.
    const auto aviso = models::gravar_catalogo(ctx_.servicos.arq_modelos, nova, ultimo);
    if (aviso) ctx_.info(logica::texto_falha(*aviso));
    return true;
  } catch (const std::exception& e) {
    ctx_.info("Nao deu pra gravar a biblioteca de modelos (" + logica::texto_erro(e) +
              "): " + o_que + "\n");
    return false;
  }
}

void PainelModelos::_salvar_modelo() {
  if (ocupado_) return;
  const Ocupado ocupado(ocupado_);
  _salvar_como(std::nullopt);
}

bool PainelModelos::_salvar_como(const std::optional<std::string>& dado) {
  // The fields are read before the name is asked: a quality out of range is said before anything
  // else, and saves nothing.
  models::ModeloGuardado snapshot;
  try {
    snapshot = _config_atual();
  } catch (const logica::QualidadeInvalida& e) {
    ctx_.dialogos().show_warning(std::string(logica::TITULO_QUALIDADE), e.what());
    return false;
  } catch (const std::exception& e) {
    ctx_.info("O modelo nao foi salvo: " + logica::texto_erro(e) + ".\n");
    return false;
  }
  std::string nome;
  if (dado) {
    nome = *dado;
  } else {
    const auto resposta = ctx_.dialogos().ask_string(
        "Salvar modelo",
        "Nome do modelo (ex: Oversized, Moletom, Kit feminino):", modelo_atual.text(), ".");
    // A cancelled prompt and a name that is blank once trimmed both save nothing.
    if (!resposta) return false;
    nome = engine::aparar(*resposta);
    if (nome.empty()) return false;
    // An existing name is overwritten only after the user agrees.
    if (modelos.contem(nome) &&
        !ctx_.dialogos().ask_yes_no("Ja existe", "Sobrescrever o modelo '" + nome + "'?")) {
      return false;
    }
  }
  // The library and the combo change only once the file holds the change.
  models::Catalogo nova = modelos;
  nova.guardar(nome, std::move(snapshot));
  // The saved name is written as the last one, so it opens at the next start.
  if (!_gravar(nova, nome, "o modelo '" + nome + "' nao foi salvo.")) return false;
  modelos = std::move(nova);
  modelo_atual.set(nome);
  aplicado_ = nome;
  _refresh_modelos_cb();
  _marcar_limpo();
  ctx_.info("Modelo '" + nome + "' salvo.\n");
  return true;
}

void PainelModelos::_carregar_modelo() {
  const std::string nome = modelo_atual.text();
  if (!modelos.contem(nome)) return;
  // A choice made while another command waits on a dialog is undone in the combo instead of being
  // loaded.
  if (ocupado_) {
    modelo_atual.set(aplicado_);
    return;
  }
  {
    // The question is about the model shown until now, under its own name.
    const Ocupado ocupado(ocupado_);
    // The combo shows the applied model during the question, so a save started from it goes under
    // the applied model's name, not the newly chosen one.
    modelo_atual.set(aplicado_);
    if (!_perguntar_se_modificado()) return;
    modelo_atual.set(nome);
  }
  // A copy: a save asked about above may have replaced the library, never removed a name.
  const models::ModeloGuardado* achado = modelos.achar(nome);
  // A missing name would give a default ModeloGuardado, so a null pointer is never dereferenced.
  const models::ModeloGuardado escolhido = achado ? *achado : models::ModeloGuardado();
  // On a refused model the combo goes back to the model the window still shows.
  if (!_aplicar_config(escolhido)) {
    modelo_atual.set(aplicado_);
    return;
  }
  aplicado_ = nome;
  // The library is written unchanged except for the last name; a failure is logged and the model
  // stays loaded.
  if (!_gravar(modelos, nome,
               "o modelo '" + nome + "' foi carregado, mas nao sera o aberto na proxima vez.")) {
    return;
  }
  ctx_.info("Modelo '" + nome + "' carregado.\n");
}

void PainelModelos::_excluir_modelo() {
  if (ocupado_) return;
  const Ocupado ocupado(ocupado_);
  const std::string nome = modelo_atual.text();
  if (!modelos.contem(nome)) return;
  if (!ctx_.dialogos().ask_yes_no("Excluir", "Apagar o modelo '" + nome + "'?")) return;
  models::Catalogo nova = modelos;
  nova.excluir(nome);
  // The last name is written empty, so no model is restored at the next start.
  if (!_gravar(nova, "", "o modelo '" + nome + "' nao foi excluido.")) return;
  modelos = std::move(nova);
  modelo_atual.set("");
  aplicado_.clear();
  _refresh_modelos_cb();
  ctx_.info("Modelo '" + nome + "' excluido.\n");
}

}  // namespace app
