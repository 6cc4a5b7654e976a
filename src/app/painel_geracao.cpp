// The generation tab: its layout, starting and stopping runs, and the queue poll that shows them.
#include "app/painel_geracao.h"

#include <algorithm>
#include <exception>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "app/constantes.h"
#include "engine/regras_saida.h"
#include "logica/falhas_texto.h"
#include "logica/progresso_texto.h"
#include "logica/qualidade.h"
#include "logica/textos_lote.h"
#include "plataforma/plataforma.h"
#include "store/config.h"
#include "store/nomeacao.h"
#include "store/saida.h"

namespace app {

using tk::TclObj;

PainelGeracao::PainelGeracao(Contexto& ctx, const tk::Widget& pai, logica::ListaMockups& mockups,
                             logica::ListaAreas& areas, logica::ConfigSaida& saida)
    : pasta_saida(ctx.interp, config::pasta_saida_padrao()),
      formato(ctx.interp, models::Formato{}.texto()),
      qualidade(ctx.interp, engine::QUALIDADE_PADRAO),
      nomeacao(ctx.interp, std::string(models::rotulo_de(engine::Nomeacao::numero))),
      pular_existentes(ctx.interp, TclObj::boolean(false)),
      agrupar_arte(ctx.interp, TclObj::boolean(false)),
      ctx_(ctx),
      mockups_(mockups),
      areas_(areas),
      saida_(saida),
      cmd_(ctx.interp),
      paleta_(paleta_de("escuro")) {
  // The fields are where the user edits; the record follows every write, whoever makes it.
  pasta_saida.watch([this] { saida_.pasta = pasta_saida.text(); });
  formato.watch([this] { saida_.formato = models::Formato::de_texto(formato.text()); });
  qualidade.watch([this] { saida_.qualidade = qualidade.text(); });
  nomeacao.watch([this] { saida_.nomeacao = models::nomeacao_do_rotulo(nomeacao.text()); });
  saida_.pasta = pasta_saida.text();
  saida_.formato = models::Formato::de_texto(formato.text());
  saida_.qualidade = qualidade.text();
  saida_.nomeacao = models::nomeacao_do_rotulo(nomeacao.text());
  saida_.mudou.ouvir([this] { _mostrar_saida(); });
  cmd_gerar_ = &cmd_([this] { _gerar(); });
  cmd_cancelar_ = &cmd_([this] { _cancelar_gerar(); });
  cmd_destruir_ = &cmd_.evento([](tk::Call& c) { c.interp().try_eval({"destroy", c.arg(0)}); });
  cmd_abrir_ = &cmd_.evento([this](tk::Call& c) { ctx_._abrir_arquivo(c.text(0)); });
  ui::titulo(ctx, pai, "3. Gerar").pack({"-anchor", "w"});
  ui::dica(pai, "Salvar os mockups prontos na pasta:")
      .pack({"-anchor", "w", "-pady", ui::par(ctx_, 6, 0)});
  {
    auto l = pai.child("ttk::frame");
    l.pack({"-fill", "x", "-pady", ui::par(ctx_, 2, 0)});
    l.child("ttk::entry", {"-textvariable", pasta_saida})
        .pack({"-side", "left", "-fill", "x", "-expand", 1});
    ui::botao(l, "...", cmd_([this] { _pick_into(pasta_saida); }), {"-width", 3})
        .pack({"-side", "left", "-padx", ui::par(ctx_, 4, 0)});
  }
  {
    auto l = pai.child("ttk::frame");
    l.pack({"-fill", "x", "-pady", ui::par(ctx_, 8, 0)});
    l.child("ttk::label", {"-text", "Formato:"}).pack({"-side", "left"});
    std::vector<TclObj> formatos;
    for (const auto f : engine::FORMATOS_SAIDA)
      formatos.emplace_back(models::Formato{f, ""}.texto());
    l.child("ttk::combobox", {"-textvariable", formato, "-values", TclObj::list(formatos), "-state",
                              "readonly", "-width", 5})
        .pack({"-side", "left", "-padx", ctx_.px(4)});
    l.child("ttk::label", {"-text", "Qual:"}).pack({"-side", "left"});
    // The arrows step through the qualities worth offering; a typed one is read against the batch's
    // whole range, as a model and the command read it.
    spin_qualidade =
        l.child("ttk::spinbox", {"-textvariable", qualidade, "-from", QUALIDADE_SETAS_DESDE, "-to",
                                 engine::QUALIDADE_MAX, "-width", 5});
    spin_qualidade.pack({"-side", "left"});
    // PNG has no quality: the field is shown disabled rather than read.
    const auto estado_qualidade = [this] {
      const bool png = saida_.formato.tipo == engine::FormatoSaida::png;
      spin_qualidade.configure({"-state", png ? "disabled" : "normal"});
    };
    formato.watch(estado_qualidade);
    estado_qualidade();
  }
  {
    auto l = pai.child("ttk::frame");
    l.pack({"-fill", "x", "-pady", ui::par(ctx_, 6, 0)});
    l.child("ttk::label", {"-text", "Nome do arquivo:"}).pack({"-side", "left"});
    std::vector<TclObj> rotulos;
    for (const auto& [rotulo, n] : LABELS_NOME) rotulos.emplace_back(rotulo);
    l.child("ttk::combobox", {"-textvariable", nomeacao, "-values", TclObj::list(rotulos), "-state",
                              "readonly", "-width", 24})
        .pack({"-side", "left", "-padx", ctx_.px(4)});
  }
  {
    auto l = pai.child("ttk::frame");
    l.pack({"-fill", "x", "-pady", ui::par(ctx_, 6, 0)});
    l.child("ttk::checkbutton", {"-text", "Pular arquivos que ja existem (continuar lote)",
                                 "-variable", pular_existentes})
        .pack({"-side", "left"});
  }
  {
    auto l = pai.child("ttk::frame");
    l.pack({"-fill", "x"});
    l.child("ttk::checkbutton",
            {"-text", "Agrupar por arte (uma subpasta por arte)", "-variable", agrupar_arte})
        .pack({"-side", "left"});
  }
  {
    auto l = pai.child("ttk::frame");
    l.pack({"-fill", "x", "-pady", ui::par(ctx_, 10, 4)});
    btn_gerar = ui::botao(l, "GERAR MOCKUPS", *cmd_gerar_, {"-style", "Primary.TButton"});
    btn_gerar.pack({"-side", "left", "-fill", "x", "-expand", 1, "-ipady", ctx_.px(6)});
    btn_teste = ui::botao(l, "Testar 1", cmd_([this] { _gerar_teste(); }), {"-width", 8});
    btn_teste.pack({"-side", "left", "-padx", ui::par(ctx_, 4, 0)});
    btn_pausar = ui::botao(l, "Pausar", cmd_([this] { _toggle_pausa(); }),
                           {"-width", 10, "-state", "disabled"});
    btn_pausar.pack({"-side", "left", "-padx", ui::par(ctx_, 4, 0)});
  }
  {
    auto l = pai.child("ttk::frame");
    l.pack({"-fill", "x"});
    prog = l.child("ttk::progressbar", {"-mode", "determinate", "-orient", "horizontal"});
    prog.pack({"-side", "left", "-fill", "x", "-expand", 1});
    lbl_prog = l.child("ttk::label", {"-text", "", "-width", 20});
    lbl_prog.pack({"-side", "left", "-padx", ui::par(ctx_, 6, 0)});
  }
  // No focus ring: X11's default one is a light frame around the dark pane, and the pane is
  // read-only.
  log = pai.child("text", {"-height", 8, "-state", "disabled", "-background", "#111", "-foreground",
                           "#ddd", "-font", ctx.fonte_mono(8), "-highlightthickness", 0});
  log.pack({"-fill", "both", "-expand", 1, "-pady", ui::par(ctx_, 6, 0)});
}

PainelGeracao::~PainelGeracao() {
  tique_.cancel();
}

void PainelGeracao::_info(const std::string& texto) {
  log.configure({"-state", "normal"});
  log.call({"insert", "end", texto});
  log.call({"see", "end"});
  log.configure({"-state", "disabled"});
}

void PainelGeracao::aplicar_paleta(const Paleta& p) {
  paleta_ = p;
  log.configure({"-background", TclObj(p.log_bg), "-foreground", TclObj(p.log_fg),
                 "-insertbackground", TclObj(p.log_fg)});
}

void PainelGeracao::_pick_into(tk::Var& var) {
  const std::string pasta = ctx_.dialogos().choose_directory("Escolha a pasta", "", ".");
  if (!pasta.empty()) var.set(pasta);
}

bool PainelGeracao::_validar_geracao() {
  const std::string motivo = logica::validar_geracao(mockups_.caminhos, areas_.slots);
  if (motivo.empty()) return true;
  ctx_.dialogos().show_warning("Faltou", motivo);
  return false;
}

// The run's checks and its question are the shared run's first calls, made here on the UI thread:
// the question is a modal Tk dialog, which only this thread may show, and answering it before the
// generation thread starts needs no hand-over between threads. The rest of the run, with the same
// plan, is the shared run's last call, on the generation thread (logica::_worker).
bool PainelGeracao::_confirmar_prevoo(const logica::EntradasRodada& e,
                                      const logica::PlanoRodada& plano) {
  logica::DestinoRodada d;
  d.evento = [this](const logica::EventoRodada& ev) {
    if (const auto* r = std::get_if<logica::Recusada>(&ev)) {
      ctx_.dialogos().show_warning("Faltou", r->motivo);
    } else if (const auto* n = std::get_if<logica::NadaPraGerar>(&ev)) {
      ctx_.dialogos().show_warning(std::string(logica::TITULO_NADA_PRA_GERAR),
                                   logica::texto_nada_pra_gerar(n->relatorio));
    }
  };
  d.confirmar = [this](const logica::Previa& p) {
    const auto icone = p.confirmacao.avisos.empty() ? tk::Icon::question : tk::Icon::warning;
    return ctx_.dialogos().message(icone, tk::Buttons::okcancel, "Confirmar geracao",
                                   p.confirmacao.mensagem(), ".") == "ok";
  };
  return !logica::preparar_rodada(e, plano, d);
}

void PainelGeracao::_mostrar_saida() {
  pasta_saida.set(saida_.pasta);
  formato.set(saida_.formato.texto());
  qualidade.set(saida_.qualidade);
  nomeacao.set(std::string(models::rotulo_de(saida_.nomeacao)));
}

std::optional<logica::EntradasRodada> PainelGeracao::_ler_entradas(bool teste) const {
  logica::EntradasRodada e;
  if (const auto lida = saida_.qualidade_valida()) {
    e.qualidade = *lida;
  } else {
    ctx_.dialogos().show_warning(std::string(logica::TITULO_QUALIDADE),
                                 logica::texto_qualidade_invalida(saida_.qualidade));
    return std::nullopt;
  }
  e.mockups = mockups_.caminhos;
  e.slots = areas_.slots;
  e.saida = saida_.pasta;
  if (e.saida.empty()) e.saida = config::pasta_saida_padrao();
  e.formato = saida_.formato;
  e.nomeacao = saida_.nomeacao;
  e.pular_existentes = !teste && pular_existentes.to_bool();
  e.agrupar_arte = agrupar_arte.to_bool();
  e.teste = teste;
  if (planilha) {
    e.planilha = planilha->lida();
    e.coluna_nome = planilha->coluna_nome;
  }
  return e;
}

void PainelGeracao::_iniciar(logica::EntradasRodada e, logica::PlanoRodada plano) {
  // The last run's final message has been handled, so its thread is only ending.
  gerador_.aguardar();
  _t0 = ctx_.servicos.relogio();
  pausado_desde_.reset();
  // A new run starts from nothing, whatever the last one left on the bar.
  texto_parada_.clear();
  prog.configure({"-value", 0});
  lbl_prog.configure({"-text", ""});
  // The thread gets its own copies and the runner; never this panel.
  gerador_.iniciar([e = std::move(e), plano = std::move(plano), &g = gerador_] {
    logica::_worker(e, plano, g);
  });
}

void PainelGeracao::_gerar() {
  if (!_validar_geracao()) return;
  // The quality is read before the question: a field that is no whole number starts nothing.
  auto e = _ler_entradas(false);
  if (!e) return;
  // The plan is made once, here: the question and the batch read the same one.
  auto plano = logica::planejar_rodada(*e);
  if (!_confirmar_prevoo(*e, plano)) return;
  btn_gerar.configure({"-text", "CANCELAR", "-command", *cmd_cancelar_});
  btn_teste.configure({"-state", "disabled"});
  btn_pausar.configure({"-text", "Pausar", "-state", "normal"});
  _iniciar(std::move(*e), std::move(plano));
}

void PainelGeracao::_gerar_teste() {
  if (!_validar_geracao()) return;
  auto e = _ler_entradas(true);
  if (!e) return;
  try {
    e->saida = plataforma::texto_utf8(pasta_teste_.caminho());
  } catch (const std::exception& erro) {
    ctx_.dialogos().show_warning(std::string(logica::TITULO_PASTA_RECUSADA),
                                 logica::texto_erro(erro));
    return;
  }
  auto plano = logica::planejar_rodada(*e);
  if (!_confirmar_prevoo(*e, plano)) return;
  btn_gerar.configure({"-state", "disabled"});
  btn_teste.configure({"-state", "disabled"});
  _iniciar(std::move(*e), std::move(plano));
}

void PainelGeracao::_toggle_pausa() {
  if (gerador_.pausado()) {
    // The time left counts working time only.
    if (pausado_desde_) _t0 += ctx_.servicos.relogio() - *pausado_desde_;
    pausado_desde_.reset();
    gerador_.pausar(false);
    btn_pausar.configure({"-text", "Pausar"});
    _info("Retomando...\n");
  } else {
    gerador_.pausar(true);
    pausado_desde_ = ctx_.servicos.relogio();
    btn_pausar.configure({"-text", "Continuar"});
    _info("Pausado.\n");
  }
}

void PainelGeracao::_cancelar_gerar() {
  gerador_.cancelar();
  // A paused batch wakes up to see the cancel.
  gerador_.pausar(false);
  btn_gerar.configure({"-text", "Cancelando...", "-state", "disabled"});
  btn_pausar.configure({"-state", "disabled"});
}

void PainelGeracao::_restaurar_botoes() {
  btn_gerar.configure({"-text", "GERAR MOCKUPS", "-state", "normal", "-command", *cmd_gerar_});
  btn_teste.configure({"-state", "normal"});
  btn_pausar.configure({"-text", "Pausar", "-state", "disabled"});
  gerador_.limpar();
  lbl_prog.configure({"-text", ""});
}

std::string PainelGeracao::_fmt_eta(int feito, int total) const {
  return logica::texto_progresso(feito, total, ctx_.servicos.relogio() - _t0);
}

void PainelGeracao::_tratar(const logica::MensagemWorker& m) {
  std::visit(
      [this](const auto& msg) {
        using T = std::decay_t<decltype(msg)>;
        if constexpr (std::is_same_v<T, logica::MsgProgresso>) {
          prog.configure({"-maximum", std::max(1, msg.total), "-value", msg.feito});
          texto_parada_ = std::to_string(msg.feito) + " / " + std::to_string(msg.total);
          lbl_prog.configure({"-text", gerador_.pausado() ? texto_parada_ + "  (pausado)"
                                                          : _fmt_eta(msg.feito, msg.total)});
        } else if constexpr (std::is_same_v<T, logica::MsgFim>) {
          const bool cancelado = gerador_.cancelado();
          _restaurar_botoes();
          // A run that stopped short keeps its count beside the bar, which shows where it stopped.
          if (cancelado || !msg.erro.empty() || !msg.contagem.tudo_certo()) {
            lbl_prog.configure({"-text", texto_parada_});
          }
          if (cancelado) return;
          _avisar_fim(logica::aviso_do_fim(msg.contagem, msg.erro), msg.saida);
        } else if constexpr (std::is_same_v<T, logica::MsgFimTeste>) {
          _restaurar_botoes();
          if (msg.imagem) _preview_teste(*msg.imagem);
        } else if constexpr (std::is_same_v<T, logica::MsgPastaRecusada>) {
          // Refused before any image, as the batch command refuses it: no batch ran to fail.
          _restaurar_botoes();
          ctx_.dialogos().show_warning(std::string(logica::TITULO_PASTA_RECUSADA), msg.motivo);
        } else {
          _info(msg.texto);
        }
      },
      m);
}

void PainelGeracao::_avisar_fim(const logica::AvisoFim& aviso,
                                const std::optional<std::string>& saida) {
  using Tipo = logica::AvisoFim::Tipo;
  if (aviso.tipo == Tipo::erro) {
    ctx_.dialogos().show_error(aviso.titulo, aviso.texto);
    return;
  }
  const auto icone = aviso.tipo == Tipo::pronto ? tk::Icon::question : tk::Icon::warning;
  const bool abrir =
      ctx_.dialogos().message(icone, tk::Buttons::yesno, aviso.titulo, aviso.texto, ".") == "yes";
  if (abrir && saida) ctx_._abrir_arquivo(*saida);
}

void PainelGeracao::_tick() {
  // Armed first, so that a failure below never ends the poll. Re-arming from inside its own
  // callback is safe (tk::Timer).
  tique_ = tk::Timer(ctx_.interp, 120, [this] { _tick(); });
  // The question at the end of a run is modal and runs the event loop, where this timer fires
  // again: messages then wait for the outer poll, which goes on once the question is answered.
  if (no_tique_) return;
  no_tique_ = true;
  struct Sair {
    bool& f;
    ~Sair() { f = false; }
  } sair{no_tique_};
  // Log lines that come in a row go to the pane in one insert: a fast batch posts many per poll.
  std::string linhas;
  while (auto m = gerador_.fila().tirar()) {
    if (auto* l = std::get_if<logica::MsgLog>(&*m)) {
      linhas += l->texto;
      continue;
    }
    if (!linhas.empty()) _info(std::exchange(linhas, {}));
    _tratar(*m);
  }
  if (!linhas.empty()) _info(linhas);
}

}  // namespace app
