// App start-up sequence, application-wide bindings, the log pane, the height fit and the wheel.
#include "app/app.h"

#include "app/medidas.h"
#include "plataforma/desktop.h"
#include "store/config.h"

namespace app {

namespace {

// Sequences bound on "all" by the App, removed again when it goes.
constexpr const char* TECLAS_GLOBAIS[] = {"<Control-z>", "<Control-Z>", "<Control-s>", "<Control-S>",
                                          "<MouseWheel>", "<Button-4>", "<Button-5>"};

}  // namespace

App::App(tk::Interp& ip, Servicos s) : interp(ip), root(tk::Widget::root(ip)) {
  servicos = std::move(s);
  if (!servicos.abrir_endereco) servicos.abrir_endereco = plataforma::abrir_endereco;
  if (!servicos.abrir_arquivo) servicos.abrir_arquivo = plataforma::abrir_arquivo;
  dialogos = servicos.dialogos ? servicos.dialogos : std::make_shared<tk::TkDialogs>(interp);
  const auto familias = tk::font_families(interp);
  familia_ui = plataforma::familia_fonte(plataforma::Fonte::interface, familias);
  familia_mono = plataforma::familia_fonte(plataforma::Fonte::monoespacada, familias);

  // 1. The saved theme.
  tema_atual = models::carregar_tema();

  // 2. The window.
  interp.eval({"wm", "title", root, config::NOME_APP});
  interp.eval({"wm", "geometry", root, "1120x740"});
  interp.eval({"wm", "minsize", root, 1000, 560});

  // 3. The state fields have their initial values from their declarations.

  // 4. Tk variables.
  resumo_mockups = tk::Var(interp, "nenhum mockup");
  pasta_saida = tk::Var(interp, config::pasta_saida_padrao());
  template_atual = tk::Var(interp, "");
  formato = tk::Var(interp, "jpg");
  qualidade = tk::Var(interp, 92);
  nomeacao = tk::Var(interp, "Arte + numero (1, 2, 3)");
  pular_existentes = tk::Var(interp, tk::TclObj::boolean(false));
  agrupar_arte = tk::Var(interp, tk::TclObj::boolean(false));
  modelo_atual = tk::Var(interp, "");
  e_nome = tk::Var(interp, "");
  e_tipo = tk::Var(interp, "arte");
  e_larg = tk::Var(interp, 0.95);
  e_ancora = tk::Var(interp, "topo");
  e_angulo = tk::Var(interp, 0.0);
  e_x0 = tk::Var(interp, 0.0);
  e_y0 = tk::Var(interp, 0.0);
  e_x1 = tk::Var(interp, 0.0);
  e_y1 = tk::Var(interp, 0.0);

  // 5. Widgets; ends with the editor disabled and the theme applied (which saves it and renders).
  _build();

  // 6. The model library.
  auto biblioteca = models::carregar_biblioteca();
  modelos = std::move(biblioteca.modelos);
  _ultimo = std::move(biblioteca.ultimo);
  if (!biblioteca.aviso.empty()) _info(biblioteca.aviso);
  _refresh_modelos_cb();

  // 7. The model used last, without writing the library.
  if (!_ultimo.empty() && modelos.contains(_ultimo)) {
    modelo_atual.set(_ultimo);
    _aplicar_config(modelos[_ultimo]);
  }

  // 8. The queue poll: once now, then every 120 ms for the life of the window.
  _tick();

  // 9. Keys that work in every window of the program, and the wheel over the settings column.
  const auto& desfazer = _cmd([this] { _undo(); });
  const auto& salvar = _cmd([this] { _salvar_modelo(); });
  tk::bind(interp, "all", "<Control-z>", desfazer);
  tk::bind(interp, "all", "<Control-Z>", desfazer);
  tk::bind(interp, "all", "<Control-s>", salvar);
  tk::bind(interp, "all", "<Control-S>", salvar);
  const auto& roda = _cmd_evento([this](tk::Call& c) {
    // A wheel amount that is not a whole number scrolls nothing, like any other failure of the wheel.
    try {
      _roda_config(static_cast<int>(c.arg(0).to_int()));
    } catch (const tk::TclError&) {
    }
  });
  tk::bind(interp, "all", "<MouseWheel>", roda, {tk::ev::delta});
  // X11 reports the wheel as buttons 4 (away from the user) and 5: one notch each.
  tk::bind(interp, "all", "<Button-4>", roda, {}, {120});
  tk::bind(interp, "all", "<Button-5>", roda, {}, {-120});

  // 10. Height to the content.
  _ajustar_altura();
}

App::~App() {
  tique_.cancel();
  for (const char* seq : TECLAS_GLOBAIS) interp.try_eval({"bind", "all", seq, ""});
  // Our widgets go before the commands and variables they name.
  try {
    if (root.exists()) {
      for (const auto& filho : root.winfo("children").elements()) interp.try_eval({"destroy", filho});
    }
  } catch (...) {
  }
}

const tk::Command& App::_cmd(std::function<void()> fn) {
  return comandos_.emplace_back(interp, [fn = std::move(fn)](tk::Call&) { fn(); });
}

const tk::Command& App::_cmd_evento(tk::Callback fn) { return comandos_.emplace_back(interp, std::move(fn)); }

tk::TclObj App::_fonte(int pontos, bool negrito) const {
  if (negrito) return tk::TclObj::list({familia_ui, pontos, "bold"});
  return tk::TclObj::list({familia_ui, pontos});
}

tk::TclObj App::_fonte_mono(int pontos) const { return tk::TclObj::list({familia_mono, pontos}); }

void App::_info(const std::string& texto) {
  log.configure({"-state", "normal"});
  log.call({"insert", "end", texto});
  log.call({"see", "end"});
  log.configure({"-state", "disabled"});
}

void App::_ajustar_altura() {
  try {
    interp.update_idletasks();
    auto conteudo = std::max(col.winfo("reqheight").to_int(), col2.winfo("reqheight").to_int());
    // The 52 pixels of margin cover the tabs only; the shop button above them needs its own room, or
    // the end of the settings column would sit below the window's edge.
    if (btn_comprar) conteudo += btn_comprar.winfo("reqheight").to_int() + 10;
    const auto tela = root.winfo("screenheight").to_int();
    const int altura = altura_janela(static_cast<int>(conteudo), static_cast<int>(tela));
    interp.eval({"wm", "geometry", root, "1120x" + std::to_string(altura)});
  } catch (const std::exception&) {
    // The window keeps the size it has.
  }
}

void App::_roda_config(int delta) {
  const int n = passos_roda(delta);
  if (n == 0) return;
  interp.try_eval({lcanvas, "yview", "scroll", n, "units"});
}

}  // namespace app
