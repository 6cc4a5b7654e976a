// The panels' shared context: services with their real defaults, fonts, commands, layout helpers.
#include "app/contexto.h"

#include <exception>
#include <filesystem>
#include <utility>

#include "logica/falhas_texto.h"
#include "logica/geometria_janela.h"
#include "plataforma/desktop.h"
#include "plataforma/plataforma.h"
#include "store/models.h"

namespace app {

// Both files land in the same folder `pasta`. The models path comes from models::ARQ_MODELOS, and
// the prefs path is joined as a filesystem path and turned back into UTF-8 text.
void Servicos::usar_pasta_dados(const std::string& pasta) {
  const auto p = plataforma::caminho_fs(pasta);
  arq_modelos = models::ARQ_MODELOS(pasta);
  arq_prefs = plataforma::texto_utf8(p / "prefs.json");
}

// The wrapper drops the tk::Call, so any words Tcl passes are ignored. The returned reference
// stays valid until limpar or the owner's end, because emplace_back on a std::deque never
// invalidates references to elements already there.
const tk::Command& Comandos::operator()(std::function<void()> fn) {
  return itens_.emplace_back(interp_, [fn = std::move(fn)](tk::Call&) { fn(); });
}

const tk::Command& Comandos::evento(tk::Callback fn) {
  return itens_.emplace_back(interp_, std::move(fn));
}

// Each service left empty gets its real default. The data folder is asked for only when either
// file path is empty, and then usar_pasta_dados resets both paths, replacing one that was given.
Contexto::Contexto(tk::Interp& ip, Servicos s)
    : interp(ip), root(tk::Widget::root(ip)), servicos(std::move(s)) {
  if (!servicos.dialogos) servicos.dialogos = std::make_shared<tk::TkDialogs>(interp);
  if (!servicos.abrir_endereco) servicos.abrir_endereco = plataforma::abrir_endereco;
  if (!servicos.abrir_arquivo) servicos.abrir_arquivo = plataforma::abrir_arquivo;
  if (servicos.arq_modelos.empty() || servicos.arq_prefs.empty())
    servicos.usar_pasta_dados(models::abrir_pasta_dados());
  if (!servicos.relogio) servicos.relogio = logica::relogio_real();
  // When the query raises a Tcl error, escala keeps its default 1.0 and every px() size stays
  // unscaled.
  try {
    escala = logica::escala_da_tela(interp.eval({"winfo", "fpixels", root, "1i"}).to_double());
  } catch (const tk::TclError&) {
    // The sizes as made.
  }
  // The font families are read once, here; fonte and fonte_mono reuse the two chosen names.
  const auto familias = tk::font_families(interp);
  familia_ui_ = plataforma::familia_fonte(plataforma::Fonte::interface, familias);
  familia_mono_ = plataforma::familia_fonte(plataforma::Fonte::monoespacada, familias);
}

int Contexto::px(int pixels) const {
  return logica::escalar(pixels, escala);
}

// The result always has at least one area: the platform's list, else the whole screen from Tk,
// else a fixed 1280x800. area_de_trabalho relies on this when it takes front().
std::vector<plataforma::Retangulo> Contexto::areas_de_trabalho() const {
  auto areas = plataforma::areas_de_trabalho();
  if (!areas.empty()) return areas;
  try {
    return {{0, 0, static_cast<int>(root.winfo("screenwidth").to_int()),
             static_cast<int>(root.winfo("screenheight").to_int())}};
  } catch (const tk::TclError&) {
    return {{0, 0, 1280, 800}};  // a screen every laptop has
  }
}

// For example, fonte(11, true) gives the three-element list of family, 11 and "bold".
tk::TclObj Contexto::fonte(int pontos, bool negrito) const {
  if (negrito) return tk::TclObj::list({familia_ui_, pontos, "bold"});
  return tk::TclObj::list({familia_ui_, pontos});
}

tk::TclObj Contexto::fonte_mono(int pontos) const {
  return tk::TclObj::list({familia_mono_, pontos});
}

// Only exceptions derived from std::exception become a log line; anything else propagates to the
// caller.
void Contexto::_abrir_arquivo(const std::string& caminho) const {
  try {
    servicos.abrir_arquivo(caminho);
  } catch (const std::exception& e) {
    // Only a convenience, so no box; but a click that does nothing must say why.
    info("Nao deu pra abrir '" + caminho + "' (" + logica::texto_erro(e) + ")\n");
  }
}

namespace ui {

tk::TclObj par(const Contexto& ctx, int antes, int depois) {
  return tk::TclObj::list({ctx.px(antes), ctx.px(depois)});
}

tk::Widget botao(const tk::Widget& pai, const std::string& texto, const tk::Command& cmd,
                 std::vector<tk::TclObj> extra) {
  std::vector<tk::TclObj> opcoes{"-text", texto, "-command", cmd};
  opcoes.insert(opcoes.end(), extra.begin(), extra.end());
  return pai.child("ttk::button", opcoes);
}

tk::Widget dica(const tk::Widget& pai, const std::string& texto) {
  return pai.child("ttk::label", {"-text", texto, "-style", "Muted.TLabel"});
}

tk::Widget titulo(const Contexto& ctx, const tk::Widget& pai, const std::string& texto) {
  return pai.child("ttk::label", {"-text", texto, "-font", ctx.fonte(11, true)});
}

void separador(const Contexto& ctx, const tk::Widget& pai) {
  pai.child("ttk::separator", {"-orient", "horizontal"}).pack({"-fill", "x", "-pady", ctx.px(4)});
}

// Iterative walk with an explicit stack. Each child is added to the output when its parent is
// expanded, so parents always precede their children. `w` itself is not included.
std::vector<tk::TclObj> descendentes(tk::Interp& interp, const tk::TclObj& w) {
  std::vector<tk::TclObj> saida;
  std::vector<tk::TclObj> pilha{w};
  while (!pilha.empty()) {
    const tk::TclObj atual = pilha.back();
    pilha.pop_back();
    for (const auto& filho : interp.eval({"winfo", "children", atual}).elements()) {
      saida.push_back(filho);
      pilha.push_back(filho);
    }
  }
  return saida;
}

}  // namespace ui

}  // namespace app
