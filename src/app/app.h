// The main window: one App on the Tk root, with its state, its widgets and the handlers they call.
// Each concern lives in its own file: app.cpp (start-up, log, height, wheel), janela.cpp (layout),
// temas.cpp, loja.cpp, mockups.cpp, areas.cpp, canvas.cpp, gestos.cpp, geracao.cpp, resultados.cpp,
// modelos_cmd.cpp.
#pragma once

#include <atomic>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "app/fila.h"
#include "app/loja.h"
#include "engine/area.h"
#include "engine/imagem.h"
#include "store/models.h"
#include "tk/command.h"
#include "tk/dialogs.h"
#include "tk/interp.h"
#include "tk/photo.h"
#include "tk/timer.h"
#include "tk/var.h"
#include "tk/widget.h"

namespace app {

// What the window takes from its surroundings; tests replace any of it.
struct Servicos {
  ConfigLoja loja = ConfigLoja::embutida();
  std::shared_ptr<tk::Dialogs> dialogos;                      // null: the standard Tk dialogs
  std::function<void(const std::string&)> abrir_endereco;     // null: the default browser
  std::function<void(const std::string&)> abrir_arquivo;      // null: the default application
};

// The canvas gesture under way: pan, move, or resize by corner `canto` (0 to 3).
struct AcaoCanvas {
  enum class Tipo { pan, mover, resize };
  Tipo tipo = Tipo::pan;
  int canto = 0;
};

// One slider row of the area editor (built by _slider).
struct Slider {
  std::string campo;
  tk::Var* var = nullptr;
  double mn = 0, mx = 1, passo = 0.01;
  bool is_pct = true;
  tk::Widget escala, entrada;
};

// The one main window. Every member lives on the UI thread, except what `fila`, `_cancelar` and
// `_pausado` share with a generation thread (they are shared_ptr so a run may outlive the window).
class App {
 public:
  // Builds the whole window on `interp`'s root and runs the start-up sequence. Throws on a failure of
  // start-up (the caller shows it in the start-up error box).
  explicit App(tk::Interp& interp, Servicos servicos = {});
  ~App();
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  // ---- state, in the order the constructor sets it ----
  tk::Interp& interp;
  tk::Widget root;
  std::string tema_atual;
  std::shared_ptr<FilaMensagens> fila = std::make_shared<FilaMensagens>();
  std::vector<std::string> mockups;
  std::vector<engine::Area> slots;
  std::optional<int> sel;
  std::string modo = "select";
  std::optional<AcaoCanvas> _acao;
  bool _loading = false;
  std::optional<std::string> _draw;  // canvas item id of the rubber band
  int ox = 0, oy = 0;
  int dw = 1, dh = 1;
  double zoom = 1.0;
  std::pair<int, int> _last_canvas_size{0, 0};
  std::optional<std::pair<std::tuple<std::string, double, int, int>, engine::Imagem>> _base_cache;
  std::optional<std::pair<std::string, engine::Imagem>> _src_cache;
  std::map<std::pair<std::string, std::string>, std::optional<engine::Imagem>> _art_cache;
  std::vector<std::vector<engine::Area>> _pilha_undo;  // newest last, at most 60
  std::shared_ptr<std::atomic<bool>> _cancelar = std::make_shared<std::atomic<bool>>(false);
  std::shared_ptr<std::atomic<bool>> _pausado = std::make_shared<std::atomic<bool>>(false);
  double _t0 = 0.0;
  std::vector<tk::Photo> _galeria_thumbs;
  std::optional<std::vector<engine::Area>> _gesture_snap;
  std::optional<std::pair<int, std::string>> _ed_key;
  double _ed_time = 0.0;
  models::Modelos modelos = models::Modelos::object();
  std::string _ultimo;
  // Set later by the gestures, the canvas and the test preview.
  std::optional<std::pair<double, double>> _p0;
  std::optional<std::tuple<double, double, engine::Area>> _mover_ini;
  std::optional<std::pair<double, double>> _resize_fixo;
  tk::Photo _tkimg;
  tk::Photo _preview_ph;

  // ---- Tk variables ----
  tk::Var resumo_mockups, pasta_saida, template_atual, formato, qualidade, nomeacao, pular_existentes,
      agrupar_arte, modelo_atual, e_nome, e_tipo, e_larg, e_ancora, e_angulo, e_x0, e_y0, e_x1, e_y1;

  // ---- widgets kept for the handlers ----
  tk::Widget esquerda, nb, lcanvas, col, col2, cb_modelo, cb_template, lista, box, btn_fonte, lbl_fonte,
      btn_logo_mk, btn_fino, box_fino, btn_gerar, btn_teste, btn_pausar, prog, lbl_prog, log, lbl_zoom, btn_tema,
      canvas, btn_comprar;
  std::vector<std::unique_ptr<Slider>> _sliders;

  // ---- window, log, height, wheel (app.cpp, janela.cpp) ----
  // Creates and wires every widget, disables the area editor and applies the current theme.
  void _build();
  // Fits the window height to the taller column, within the screen; a failure keeps the size.
  void _ajustar_altura();
  // Appends `texto` to the log pane as it is (callers end their lines with "\n").
  void _info(const std::string& texto);
  // The application-wide wheel: scrolls the settings column; a failure is ignored.
  void _roda_config(int delta);

  // ---- themes (temas.cpp) ----
  // Styles the window with the palette of `nome` (dark for an unknown name), saves `nome` and redraws.
  void _aplicar_tema(const std::string& nome);
  // The theme button: "claro" after "escuro", "escuro" after anything else.
  void _toggle_tema();

  // ---- shop (loja.cpp) ----
  // The green shop button at the top of `pai`, when the shop has a site or a number.
  void _montar_botao_comprar(const tk::Widget& pai);
  // Opens the modal shop window over the main window.
  void _abrir_comprar();
  // Hands the shop's site to the browser; a failure becomes an error box.
  void _abrir_site(const std::string& url);
  // Opens the WhatsApp chat with `numero`'s digits and the first message; a failure becomes an error box.
  void _abrir_whatsapp(const std::string& numero);
  // The shop window while it is open.
  tk::Widget janela_loja;

  // ---- model library commands (modelos_cmd.cpp) ----
  void _refresh_modelos_cb();
  void _novo_modelo();
  void _salvar_modelo();
  void _carregar_modelo();
  void _excluir_modelo();
  void _aplicar_config(const nlohmann::ordered_json& c);

  // ---- mockup list (mockups.cpp) ----
  void _add_pasta();
  void _add_arquivos();
  void _limpar_mockups();
  void _remover_mockup();
  void _pick_into(tk::Var& var);

  // ---- area list and editor (areas.cpp) ----
  void _undo();
  void _remover();
  void _duplicar();
  void _novo_modo();
  void _sel_lista();
  void _editar(const std::string& campo, const nlohmann::ordered_json& valor);
  void _troca_tipo();
  void _escolher_fonte();
  void _logo_por_mockup_dialog();
  void _toggle_fino();
  void _atualiza_editor_estado();
  void _slider(const tk::Widget& pai, const std::string& rotulo, tk::Var& var, double mn, double mx,
               const std::string& campo, bool is_pct = true, std::optional<double> passo = std::nullopt);
  void _slider_mover(Slider& s);
  void _slider_passo(Slider& s, int sinal);
  void _slider_confirmar(Slider& s);

  // ---- canvas preview and zoom (canvas.cpp) ----
  void _render();
  void _zoom_in();
  void _zoom_out();
  void _zoom_fit();
  void _on_canvas_resize(int largura, int altura);
  void _wheel_zoom(int delta);

  // ---- canvas gestures (gestos.cpp) ----
  void _press(int x, int y);
  void _motion(int x, int y);
  void _release(int x, int y);
  void _nudge_area(double dx, double dy);

  // ---- generation (geracao.cpp) ----
  void _gerar();
  void _gerar_teste();
  void _toggle_pausa();
  void _tick();
  // Opens a file or folder with the desktop, ignoring failures.
  void _abrir_arquivo(const std::string& caminho);

  // ---- results (resultados.cpp) ----
  void _abrir_saida();
  void _galeria();
  void _exportar_csv();

  // ---- plumbing ----
  // A Tcl command owned by the App for its whole life.
  const tk::Command& _cmd(std::function<void()> fn);
  const tk::Command& _cmd_evento(tk::Callback fn);
  // A font description in the interface family (or the monospaced one).
  tk::TclObj _fonte(int pontos, bool negrito = false) const;
  tk::TclObj _fonte_mono(int pontos) const;

  Servicos servicos;
  std::shared_ptr<tk::Dialogs> dialogos;
  std::string familia_ui, familia_mono;

 private:
  std::deque<tk::Command> comandos_;
  std::deque<tk::Command> comandos_loja_;
  tk::Timer tique_;
};

}  // namespace app
