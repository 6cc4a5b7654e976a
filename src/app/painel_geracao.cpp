// The generation tab's layout, the log pane and the queue poll. Running a batch comes with generation
// control; for now the poll only keeps its rhythm.
#include "app/painel_geracao.h"

#include <vector>

#include "app/constantes.h"
#include "store/config.h"

namespace app {

using tk::TclObj;

PainelGeracao::PainelGeracao(Contexto& ctx, const tk::Widget& pai, logica::ListaMockups& mockups,
                             logica::ListaAreas& areas)
    : pasta_saida(ctx.interp, config::pasta_saida_padrao()),
      formato(ctx.interp, "jpg"),
      qualidade(ctx.interp, 92),
      nomeacao(ctx.interp, std::string(LABELS_NOME[0].first)),
      pular_existentes(ctx.interp, TclObj::boolean(false)),
      agrupar_arte(ctx.interp, TclObj::boolean(false)),
      ctx_(ctx),
      mockups_(mockups),
      areas_(areas),
      cmd_(ctx.interp) {
  ui::titulo(ctx, pai, "3. Gerar").pack({"-anchor", "w"});
  ui::dica(pai, "Salvar os mockups prontos na pasta:").pack({"-anchor", "w", "-pady", ui::par(6, 0)});
  {
    auto l = pai.child("ttk::frame");
    l.pack({"-fill", "x", "-pady", ui::par(2, 0)});
    l.child("ttk::entry", {"-textvariable", pasta_saida}).pack({"-side", "left", "-fill", "x", "-expand", 1});
    ui::botao(l, "...", cmd_([this] { _pick_into(pasta_saida); }), {"-width", 3})
        .pack({"-side", "left", "-padx", ui::par(4, 0)});
  }
  {
    auto l = pai.child("ttk::frame");
    l.pack({"-fill", "x", "-pady", ui::par(8, 0)});
    l.child("ttk::label", {"-text", "Formato:"}).pack({"-side", "left"});
    l.child("ttk::combobox",
            {"-textvariable", formato, "-values", TclObj::list({"jpg", "png"}), "-state", "readonly", "-width", 5})
        .pack({"-side", "left", "-padx", 4});
    l.child("ttk::label", {"-text", "Qual:"}).pack({"-side", "left"});
    l.child("ttk::spinbox", {"-textvariable", qualidade, "-from", 60, "-to", 100, "-width", 5})
        .pack({"-side", "left"});
  }
  {
    auto l = pai.child("ttk::frame");
    l.pack({"-fill", "x", "-pady", ui::par(6, 0)});
    l.child("ttk::label", {"-text", "Nome do arquivo:"}).pack({"-side", "left"});
    std::vector<TclObj> rotulos;
    for (const auto& [rotulo, chave] : LABELS_NOME) rotulos.emplace_back(rotulo);
    l.child("ttk::combobox",
            {"-textvariable", nomeacao, "-values", TclObj::list(rotulos), "-state", "readonly", "-width", 24})
        .pack({"-side", "left", "-padx", 4});
  }
  {
    auto l = pai.child("ttk::frame");
    l.pack({"-fill", "x", "-pady", ui::par(6, 0)});
    l.child("ttk::checkbutton",
            {"-text", "Pular arquivos que ja existem (continuar lote)", "-variable", pular_existentes})
        .pack({"-side", "left"});
  }
  {
    auto l = pai.child("ttk::frame");
    l.pack({"-fill", "x"});
    l.child("ttk::checkbutton", {"-text", "Agrupar por arte (uma subpasta por arte)", "-variable", agrupar_arte})
        .pack({"-side", "left"});
  }
  {
    auto l = pai.child("ttk::frame");
    l.pack({"-fill", "x", "-pady", ui::par(10, 4)});
    btn_gerar = ui::botao(l, "GERAR MOCKUPS", cmd_([this] { _gerar(); }), {"-style", "Primary.TButton"});
    btn_gerar.pack({"-side", "left", "-fill", "x", "-expand", 1, "-ipady", 6});
    btn_teste = ui::botao(l, "Testar 1", cmd_([this] { _gerar_teste(); }), {"-width", 8});
    btn_teste.pack({"-side", "left", "-padx", ui::par(4, 0)});
    btn_pausar = ui::botao(l, "Pausar", cmd_([this] { _toggle_pausa(); }), {"-width", 10, "-state", "disabled"});
    btn_pausar.pack({"-side", "left", "-padx", ui::par(4, 0)});
  }
  {
    auto l = pai.child("ttk::frame");
    l.pack({"-fill", "x"});
    prog = l.child("ttk::progressbar", {"-mode", "determinate", "-orient", "horizontal"});
    prog.pack({"-side", "left", "-fill", "x", "-expand", 1});
    lbl_prog = l.child("ttk::label", {"-text", "", "-width", 20});
    lbl_prog.pack({"-side", "left", "-padx", ui::par(6, 0)});
  }
  // No focus ring: X11's default one is a light frame around the dark pane, and the pane is read-only.
  log = pai.child("text", {"-height", 8, "-state", "disabled", "-background", "#111", "-foreground", "#ddd",
                           "-font", ctx.fonte_mono(8), "-highlightthickness", 0});
  log.pack({"-fill", "both", "-expand", 1, "-pady", ui::par(6, 0)});
}

PainelGeracao::~PainelGeracao() { tique_.cancel(); }

void PainelGeracao::_info(const std::string& texto) {
  log.configure({"-state", "normal"});
  log.call({"insert", "end", texto});
  log.call({"see", "end"});
  log.configure({"-state", "disabled"});
}

void PainelGeracao::aplicar_paleta(const Paleta& p) {
  log.configure({"-background", TclObj(p.log_bg), "-foreground", TclObj(p.log_fg), "-insertbackground",
                 TclObj(p.log_fg)});
}

void PainelGeracao::_pick_into(tk::Var& var) {
  const std::string pasta = ctx_.dialogos().choose_directory("Escolha a pasta", "", ".");
  if (!pasta.empty()) var.set(pasta);
}
void PainelGeracao::_gerar() {}
void PainelGeracao::_gerar_teste() {}
void PainelGeracao::_toggle_pausa() {}

void PainelGeracao::_tick() {
  // Re-armed from inside its own callback: assigning the new timer is safe there (tk::Timer).
  tique_ = tk::Timer(ctx_.interp, 120, [this] { _tick(); });
}

}  // namespace app
