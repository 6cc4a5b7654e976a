// The results row: the output folder, the gallery filled off the UI thread, the CSV list and the
// proof sheet.
#include "app/painel_resultados.h"

#include <chrono>
#include <exception>
#include <filesystem>
#include <utility>

#include "engine/lote/lote.h"
#include "logica/falhas_texto.h"
#include "logica/folha_prova.h"
#include "logica/geometria_janela.h"
#include "logica/medidas.h"
#include "logica/resultados.h"
#include "plataforma/plataforma.h"
#include "store/arquivo_seguro.h"
#include "store/config.h"

namespace app {

using tk::TclObj;

namespace {

// How often the gallery looks for decoded pictures: often enough that rows appear as they come.
constexpr int ESPERA_MINIATURAS_MS = 15;
// Cells made per round at most, so that a burst of decoded pictures never holds the event loop
// long.
constexpr std::size_t CELULAS_POR_VEZ = 6;

// How often the window looks whether the proof sheet is done.
constexpr int ESPERA_PROVA_MS = 100;

const char* const NENHUMA_IMAGEM = "Nenhuma imagem na pasta.\nGere os mockups primeiro.";

}  // namespace

PainelResultados::PainelResultados(Contexto& ctx, const tk::Widget& pai,
                                   std::function<std::string()> pasta_saida)
    : ctx_(ctx), pasta_saida_(std::move(pasta_saida)), cmd_(ctx.interp) {
  auto l = pai.child("ttk::frame");
  l.pack({"-fill", "x", "-pady", ui::par(ctx_, 4, 0)});
  ui::botao(l, "Abrir pasta", cmd_([this] { _abrir_saida(); })).pack({"-side", "left"});
  ui::botao(l, "Ver resultados", cmd_([this] { _galeria(); }))
      .pack({"-side", "left", "-padx", ctx_.px(4)});
  ui::botao(l, "Exportar CSV", cmd_([this] { _exportar_csv(); })).pack({"-side", "left"});
  botao_prova_ = ui::botao(l, "Folha de prova", cmd_([this] { _folha_de_prova(); }));
  botao_prova_.pack({"-side", "left", "-padx", ctx_.px(4)});
  cmd_abrir_ = &cmd_.evento([this](tk::Call& c) { ctx_._abrir_arquivo(c.text(0)); });
  cmd_regiao_ = &cmd_.evento([](tk::Call& c) {
    const TclObj canvas = c.arg(0);
    c.interp().try_eval(
        {canvas, "configure", "-scrollregion", c.interp().eval({canvas, "bbox", "all"})});
  });
  cmd_roda_ = &cmd_.evento([](tk::Call& c) {
    // The wheel here moves the gallery only, never the settings column of the main window.
    c.stop_event();
    try {
      const int n = logica::passos_roda(static_cast<int>(c.arg(0).to_int()));
      if (n != 0) c.interp().try_eval({c.arg(1), "yview", "scroll", n, "units"});
    } catch (const tk::TclError&) {
      // A wheel amount that is not a whole number scrolls nothing.
    }
  });
}

PainelResultados::~PainelResultados() {
  tique_.cancel();
  tique_prova_.cancel();
  // A sheet still being made finishes its files before the window goes.
  if (prova_.valid()) prova_.wait();
}

std::string PainelResultados::_pasta() const {
  return logica::pasta_dos_resultados(pasta_saida_(), config::pasta_saida_padrao());
}

void PainelResultados::_abrir_saida() {
  const std::string pasta = _pasta();
  std::error_code ec;
  if (!pasta.empty() && std::filesystem::is_directory(plataforma::caminho_fs(pasta), ec)) {
    ctx_._abrir_arquivo(pasta);
  } else {
    ctx_.dialogos().show_info("Pasta", "A pasta ainda nao existe.\nGere os mockups primeiro.");
  }
}

void PainelResultados::_galeria() {
  const auto imagens = logica::lista_resultados(_pasta());
  if (imagens.empty()) {
    ctx_.dialogos().show_info("Resultados", NENHUMA_IMAGEM);
    return;
  }
  // The previous gallery's decoding stops; its pictures go (its window, if open, shows blanks).
  tique_.cancel();
  carga_.reset();
  _galeria_thumbs.clear();

  auto top = ctx_.root.child("toplevel");
  galeria = top;
  const int total = static_cast<int>(imagens.size());
  ctx_.interp.eval({"wm", "title", top,
                    "Resultados - " + std::to_string(total) + " imagens (clique pra abrir)"});
  // At the display's scale, within the work area.
  const auto lugar = logica::janela_na_area({ctx_.px(860), ctx_.px(620)}, ctx_.area_de_trabalho(),
                                            logica::moldura_da_janela(ctx_.escala));
  ctx_.interp.eval({"wm", "geometry", top, logica::texto_geometria(lugar)});
  auto canvas = top.child("canvas", {"-background", "#222", "-highlightthickness", 0});
  canvas.pack({"-side", "left", "-fill", "both", "-expand", 1});
  auto barra = top.child("ttk::scrollbar",
                         {"-orient", "vertical", "-command", TclObj::list({canvas, "yview"})});
  barra.pack({"-side", "right", "-fill", "y"});
  canvas.configure({"-yscrollcommand", TclObj::list({barra, "set"})});
  grade_ = canvas.child("ttk::frame");
  canvas.call({"create", "window", 0, 0, "-window", grade_, "-anchor", "nw"});
  grade_.bind("<Configure>", *cmd_regiao_, {}, {canvas});
  // Bound on the window's own tag, which every widget in it carries: the wheel scrolls the gallery
  // over the pictures and names as well as between them, and never reaches the main window. X11
  // reports the wheel as buttons 4 and 5, Windows and macOS as <MouseWheel>.
  tk::bind(ctx_.interp, top.path(), "<MouseWheel>", *cmd_roda_, {tk::ev::delta}, {canvas});
  tk::bind(ctx_.interp, top.path(), "<Button-4>", *cmd_roda_, {}, {120, canvas});
  tk::bind(ctx_.interp, top.path(), "<Button-5>", *cmd_roda_, {}, {-120, canvas});

  mostradas_.assign(imagens.begin(), imagens.begin() + std::min(total, logica::GALERIA_MAX));
  if (total > logica::GALERIA_MAX) {
    grade_
        .child("ttk::label",
               {"-text", "(mostrando " + std::to_string(logica::GALERIA_MAX) + " de " +
                             std::to_string(total) + " - abra a pasta pra ver tudo)"})
        .grid({"-row", logica::GALERIA_MAX / logica::GALERIA_COLUNAS + 1, "-column", 0,
               "-columnspan", logica::GALERIA_COLUNAS, "-pady", ctx_.px(6)});
  }
  carga_ = std::make_unique<logica::CargaMiniaturas>(mostradas_, ctx_.px(logica::GALERIA_LADO),
                                                     engine::numero_de_workers());
  _encher_galeria();
}

void PainelResultados::_encher_galeria() {
  if (!carga_) return;
  if (!galeria.exists()) {
    // The window was closed before its pictures came: stop decoding them.
    carga_.reset();
    return;
  }
  for (auto& m : carga_->tirar(CELULAS_POR_VEZ)) {
    if (!m.imagem) continue;  // its place stays empty
    tk::Photo foto(ctx_.interp);
    foto.put_rgba(m.imagem->linha(0), m.imagem->largura(), m.imagem->altura());
    const std::string& caminho = mostradas_[static_cast<std::size_t>(m.indice)];
    auto celula = grade_.child("ttk::frame", {"-padding", ctx_.px(4)});
    celula.grid({"-row", m.indice / logica::GALERIA_COLUNAS, "-column",
                 m.indice % logica::GALERIA_COLUNAS, "-padx", ctx_.px(4), "-pady", ctx_.px(4)});
    auto imagem =
        celula.child("label", {"-image", foto, "-background", "#222", "-cursor", "hand2"});
    imagem.pack();
    imagem.bind("<Button-1>", *cmd_abrir_, {}, {caminho});
    const std::string nome = plataforma::texto_utf8(plataforma::caminho_fs(caminho).filename());
    celula.child("ttk::label", {"-text", logica::nome_na_galeria(nome)}).pack();
    _galeria_thumbs.push_back(std::move(foto));
  }
  if (carga_->terminada()) {
    carga_.reset();
    return;
  }
  tique_ = tk::Timer(ctx_.interp, ESPERA_MINIATURAS_MS, [this] { _encher_galeria(); });
}

void PainelResultados::_exportar_csv() {
  const std::string pasta = _pasta();
  const auto imagens = logica::lista_resultados(pasta);
  if (imagens.empty()) {
    ctx_.dialogos().show_info("CSV", NENHUMA_IMAGEM);
    return;
  }
  const auto arquivo = plataforma::caminho_fs(pasta) / plataforma::caminho_fs(logica::NOME_CSV);
  const std::string nome = plataforma::texto_utf8(arquivo);
  // The system's list separator, so a spreadsheet program of the user's language opens it in
  // columns.
  const char separador = logica::separador_csv(plataforma::separador_de_lista());
  try {
    // Whole or not at all: a spreadsheet never opens half a list.
    models::gravar_substituindo(arquivo, logica::texto_csv(imagens, separador));
  } catch (const std::exception& e) {
    ctx_.info("!! Nao deu pra salvar o CSV -> " + nome + "  (" + logica::texto_erro(e) + ")\n");
    return;
  }
  ctx_.info("CSV salvo: " + nome + " (" + std::to_string(imagens.size()) + " linhas)\n");
  ctx_._abrir_arquivo(pasta);
}

void PainelResultados::_folha_de_prova() {
  if (prova_.valid()) return;
  const std::string pasta = _pasta();
  if (logica::lista_resultados(pasta).empty()) {
    ctx_.dialogos().show_info("Folha de prova", NENHUMA_IMAGEM);
    return;
  }
  ctx_.info("Montando a folha de prova de " + pasta + " ...\n");
  botao_prova_.configure({"-state", "disabled"});
  prova_ = std::async(std::launch::async, [pasta]() -> ProvaPronta {
    try {
      const logica::ProvaFeita feita = logica::fazer_folha_de_prova(pasta);
      return {logica::texto_prova_feita(feita), feita.pdf};
    } catch (const std::exception& e) {
      return {logica::texto_erro(e), {}};
    }
  });
  tique_prova_ = tk::Timer(ctx_.interp, ESPERA_PROVA_MS, [this] { _esperar_prova(); });
}

void PainelResultados::_esperar_prova() {
  if (prova_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
    tique_prova_ = tk::Timer(ctx_.interp, ESPERA_PROVA_MS, [this] { _esperar_prova(); });
    return;
  }
  const ProvaPronta pronta = prova_.get();
  botao_prova_.configure({"-state", "normal"});
  if (pronta.pdf.empty()) {
    ctx_.info("!! " + pronta.texto + "\n");
    ctx_.dialogos().show_error("Folha de prova", pronta.texto);
    return;
  }
  ctx_.info(pronta.texto + "\n");
  ctx_._abrir_arquivo(pronta.pdf);
}

}  // namespace app
