// App's start-up sequence, the application-wide bindings, the size and place, and the wheel.
#include "app/app.h"

#include <algorithm>

#include "app/icone.h"
#include "app/painel_areas.h"
#include "app/painel_canvas.h"
#include "app/painel_geracao.h"
#include "app/painel_loja.h"
#include "app/painel_mockups.h"
#include "app/painel_modelos.h"
#include "app/painel_resultados.h"
#include "app/painel_tema.h"
#include "logica/geometria_janela.h"
#include "logica/medidas.h"
#include "store/config.h"
#include "store/models.h"

namespace app {

namespace {

// Sequences bound on "all" by the App, removed again when it goes.
constexpr const char* TECLAS_GLOBAIS[] = {
    "<Control-z>", "<Control-Z>", "<Control-Shift-Z>", "<Control-y>", "<Control-Y>",
    "<Control-s>", "<Control-S>", "<MouseWheel>",      "<Button-4>",  "<Button-5>"};

// The wheel sequences of the platforms: Windows and macOS send <MouseWheel>, X11 buttons 4 and 5.
constexpr const char* SEQ_RODA[] = {"<MouseWheel>",       "<Button-4>",       "<Button-5>",
                                    "<Shift-MouseWheel>", "<Shift-Button-4>", "<Shift-Button-5>"};

// The main window's sizes at 100%: its width, its first height (before it follows the content)
// and its smallest size.
constexpr int LARGURA = 1120;
constexpr int ALTURA_INICIAL = 740;
constexpr int LARGURA_MINIMA = 1000;
constexpr int ALTURA_MINIMA = 560;

}  // namespace

App::App(tk::Interp& interp, Servicos servicos)
    : lista_areas(servicos.relogio ? servicos.relogio : logica::relogio_real()),
      root(tk::Widget::root(interp)),
      ctx_(interp, std::move(servicos)),
      cmd_(interp) {
  // 1. The saved theme, read before any widget exists.
  tema_salvo_ = models::carregar_tema(ctx_.servicos.arq_prefs);

  // 2. The window. Tk's own dialogs speak the program's language.
  try {
    tk::idioma_dos_dialogos(interp, "pt");
  } catch (const tk::TclError&) {
    // Without the catalogue the dialogs stay in English; the window works the same.
  }
  interp.eval({"wm", "title", root, config::NOME_APP});
  usar_icone_do_programa(interp);
  // Sizes at the display's scale, never beyond the screen's work area (the height follows the
  // content in step 10).
  const auto area = ctx_.area_de_trabalho();
  const auto moldura = logica::moldura_da_janela(ctx_.escala);
  const auto minimo =
      logica::janela_na_area({ctx_.px(LARGURA_MINIMA), ctx_.px(ALTURA_MINIMA)}, area, moldura);
  interp.eval({"wm", "minsize", root, minimo.largura, minimo.altura});
  interp.eval({"wm", "geometry", root,
               logica::texto_geometria(logica::janela_na_area(
                   {ctx_.px(LARGURA), ctx_.px(ALTURA_INICIAL)}, area, moldura))});

  // 3-5. State, Tk variables and widgets: each panel makes its own; ends with the editor disabled
  // and the theme applied (which saves it and renders).
  _build();

  // 6-7. The model library, and the model used last without writing the library.
  modelos_->carregar_biblioteca();
  modelos_->restaurar_ultimo();

  // 8. The queue poll: once now, then every 120 ms for the life of the window.
  geracao_->_tick();

  // 9. Keys that work in every window of the program, and the wheel over the settings column.
  const auto& desfazer = cmd_([this] { areas_->_undo(); });
  const auto& refazer = cmd_([this] { areas_->_redo(); });
  const auto& salvar = cmd_([this] { modelos_->_salvar_modelo(); });
  // Z with Caps Lock on still undoes; with Shift held it redoes, as Ctrl+Y does.
  tk::bind(interp, "all", "<Control-z>", desfazer);
  tk::bind(interp, "all", "<Control-Z>", desfazer);
  tk::bind(interp, "all", "<Control-Shift-Z>", refazer);
  tk::bind(interp, "all", "<Control-y>", refazer);
  tk::bind(interp, "all", "<Control-Y>", refazer);
  tk::bind(interp, "all", "<Control-s>", salvar);
  tk::bind(interp, "all", "<Control-S>", salvar);
  const auto& roda = cmd_.evento([this](tk::Call& c) {
    // A wheel amount that is not a whole number scrolls nothing, like any other failure of the
    // wheel.
    try {
      _roda_config(static_cast<int>(c.arg(0).to_int()));
    } catch (const tk::TclError&) {
    }
  });
  tk::bind(interp, "all", "<MouseWheel>", roda, {tk::ev::delta});
  // X11 reports the wheel as buttons 4 (away from the user) and 5: one notch each.
  tk::bind(interp, "all", "<Button-4>", roda, {}, {120});
  tk::bind(interp, "all", "<Button-5>", roda, {}, {-120});
  // ttk's combo and spin boxes step their value under the wheel. Over the settings column that
  // would change the format, the quality, or load a model (and rewrite the library) while the user
  // only scrolls; without their class bindings the wheel reaches "all" and scrolls the column.
  for (const char* classe : {"TCombobox", "TSpinbox"}) {
    for (const char* seq : SEQ_RODA) tk::unbind(interp, classe, seq);
  }

  // 10. Height to the content, or the place the window was left in.
  _ajustar_altura();
  _restaurar_lugar();

  // Closing the window asks before it loses a run or an edit, and remembers where it was; the
  // title marks unsaved edits.
  interp.eval({"wm", "protocol", root, "WM_DELETE_WINDOW", cmd_([this] {
                 if (!_pode_fechar()) return;
                 _guardar_lugar();
                 ctx_.interp.try_eval({"destroy", root});
               })});
  // The place to remember is the one of the window not maximised: kept as it changes.
  root.bind("<Configure>", cmd_.evento([this](tk::Call& c) {
    if (c.arg(0).text() != ".") return;  // a child's, through the main window's tag
    if (ctx_.interp.eval({"wm", "state", root}).text() != "normal" || _maximizada()) return;
    if (auto r = logica::ler_geometria(ctx_.interp.eval({"wm", "geometry", root}).text()))
      lugar_normal_ = r;
  }),
            {tk::ev::widget});
  _atualizar_titulo();
}

bool App::_pode_fechar() {
  if (geracao_->rodando()) {
    if (!ctx_.dialogos().ask_yes_no("Gerando",
                                    "Os mockups ainda estao sendo gerados.\nParar a geracao e "
                                    "sair? (as imagens em andamento terminam antes)")) {
      return false;
    }
  }
  if (!modelos_->_perguntar_se_modificado()) return false;
  // The images in flight finish and are written whole before the window goes (~Gerador waits).
  if (geracao_->rodando()) geracao_->_cancelar_gerar();
  return true;
}

void App::_atualizar_titulo() {
  // Polled rather than traced: edits reach the configuration through many panels and variables,
  // and comparing it is cheap next to the 300 ms between looks.
  titulo_ = tk::Timer(ctx_.interp, 300, [this] { _atualizar_titulo(); });
  const bool marcar = modelos_->modificado();
  if (marcado_ == marcar) return;
  marcado_ = marcar;
  const std::string nome(config::NOME_APP);
  ctx_.interp.try_eval({"wm", "title", root, marcar ? "* " + nome : nome});
}

App::~App() {
  titulo_.cancel();
  ctx_.interp.try_eval({"wm", "protocol", root, "WM_DELETE_WINDOW", ""});
  for (const char* seq : TECLAS_GLOBAIS) ctx_.interp.try_eval({"bind", "all", seq, ""});
  // The main window outlives this App (a test opens another on it): its binding names our command.
  ctx_.interp.try_eval({"bind", root, "<Configure>", ""});
  // Our widgets go before the commands and variables they name (the panels, destroyed after this
  // body).
  try {
    if (root.exists()) {
      for (const auto& filho : root.winfo("children").elements())
        ctx_.interp.try_eval({"destroy", filho});
    }
  } catch (...) {
  }
}

void App::_ajustar_altura() {
  try {
    ctx_.interp.update_idletasks();
    auto conteudo = std::max(col.winfo("reqheight").to_int(), col2.winfo("reqheight").to_int());
    // The 52 pixels of margin cover the tabs only; the shop button above them needs its own room,
    // or the end of the settings column would sit below the window's edge.
    if (loja_->btn_comprar)
      conteudo += loja_->btn_comprar.winfo("reqheight").to_int() + ctx_.px(10);
    const auto tela = root.winfo("screenheight").to_int();
    const int altura =
        logica::altura_janela(static_cast<int>(conteudo), static_cast<int>(tela), ctx_.escala);
    const auto lugar = logica::janela_na_area({ctx_.px(LARGURA), altura}, ctx_.area_de_trabalho(),
                                              logica::moldura_da_janela(ctx_.escala));
    ctx_.interp.eval({"wm", "geometry", root, logica::texto_geometria(lugar)});
  } catch (const std::exception&) {
    // The window keeps the size it has.
  }
}

bool App::_maximizada() {
  // Windows says so in the state; X11 in an attribute (which Windows does not know).
  if (ctx_.interp.eval({"wm", "state", root}).text() == "zoomed") return true;
  try {
    return ctx_.interp.eval({"wm", "attributes", root, "-zoomed"}).to_bool();
  } catch (const tk::TclError&) {
    return false;
  }
}

void App::_restaurar_lugar() {
  const auto salvo = models::carregar_janela(ctx_.servicos.arq_prefs);
  if (!salvo) return;
  const logica::Retangulo r{salvo->x, salvo->y, salvo->largura, salvo->altura};
  const auto areas = ctx_.areas_de_trabalho();
  const auto moldura = logica::moldura_da_janela(ctx_.escala);
  const auto minimo = logica::janela_na_area({ctx_.px(LARGURA_MINIMA), ctx_.px(ALTURA_MINIMA)},
                                             areas.front(), moldura);
  const auto lugar = logica::restaurar_na_tela(r, areas, moldura, {minimo.largura, minimo.altura});
  if (!lugar) return;  // on no screen there is now: the first size
  ctx_.interp.try_eval({"wm", "geometry", root, logica::texto_geometria(*lugar)});
  lugar_normal_ = lugar;
  if (salvo->maximizada && !ctx_.interp.try_eval({"wm", "state", root, "zoomed"})) {
    ctx_.interp.try_eval({"wm", "attributes", root, "-zoomed", 1});
  }
}

void App::_guardar_lugar() {
  try {
    const bool maximizada = _maximizada();
    auto lugar = lugar_normal_;
    if (!maximizada || !lugar) {
      if (auto agora = logica::ler_geometria(ctx_.interp.eval({"wm", "geometry", root}).text()))
        lugar = agora;
    }
    if (!lugar) return;
    models::salvar_janela(ctx_.servicos.arq_prefs,
                          {lugar->x, lugar->y, lugar->largura, lugar->altura, maximizada});
  } catch (const tk::TclError&) {
    // The next start opens at the first size.
  }
}

void App::_roda_config(int delta) {
  const int n = logica::passos_roda(delta);
  if (n == 0) return;
  ctx_.interp.try_eval({lcanvas, "yview", "scroll", n, "units"});
}

}  // namespace app
