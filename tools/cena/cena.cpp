// marvessa-cena: the real main window with a model snapshot already in it, for screenshots and for
// looking at the preview by hand. Not shipped: the program itself takes no arguments.
//
//   marvessa-cena MODELO.json [--selecionar N] [--aba gerar]
//                 [--acao qualidade|fechar|falha|teste|resultados|canto] [--linha N]
//
// --acao opens one of the window's questions a moment after start, for a picture of it: the quality
// message ("abc" in the field, then GERAR), the close question with an edit pending, or the warning
// of a run where one artwork is broken (a copy of the art folder with a broken file added, into a
// temporary output folder; the confirmation is answered by itself). "teste" presses "Testar 1" into
// a temporary output folder, for the log of a one-image test (and its preview window).
// "resultados" runs the whole batch into a temporary output folder (confirmed by itself) and opens
// "Ver resultados" once it has ended. "canto" prints where the selected area's bottom-right and
// top-left corner handles are, in pixels of the main window ("canto 2 X Y", "canto 0 X Y"), for a
// real pointer to drag one onto the other.
//
// The data folder is the usual one ($APPDATA or home): tools/screenshot points it at a throwaway
// folder.
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/painel_canvas.h"
#include "app/painel_geracao.h"
#include "app/painel_modelos.h"
#include "app/painel_resultados.h"
#include "engine/area.h"
#include "engine/entrada/imagem.h"
#include "logica/cantos_area.h"
#include "logica/falhas_texto.h"
#include "store/catalogo.h"
#include "store/models.h"
#include "tk/interp.h"
#include "tk/timer.h"

namespace {

models::ModeloGuardado ler(const std::string& arquivo) {
  return models::ler_modelo_avulso(arquivo);
}

// The real dialogs, but the confirmation of a run is answered "ok" by itself, and the question at
// its end "no".
class DialogosSemConfirmacao : public tk::TkDialogs {
 public:
  using tk::TkDialogs::TkDialogs;
  std::string message(tk::Icon icone, tk::Buttons botoes, const std::string& titulo,
                      const std::string& texto, const std::string& pai) override {
    if (titulo == "Confirmar geracao") return "ok";
    if (titulo == "Pronto") return "no";  // the run's end: the folder stays closed
    return tk::TkDialogs::message(icone, botoes, titulo, texto, pai);
  }
};

// A copy of the first art area's folder with a file that is no image added, for a run that fails
// one image in each mockup; the output goes to a folder beside it.
void preparar_falha(app::App& janela) {
  namespace fs = std::filesystem;
  const fs::path raiz = fs::temp_directory_path() / "marvessa-cena-falha";
  fs::remove_all(raiz);
  fs::create_directories(raiz / "artes");
  // The areas are edited on a copy put back whole, keeping the selection the scene shows.
  std::vector<engine::Area> areas = janela.lista_areas.slots;
  const std::optional<int> selecionada = janela.lista_areas.sel;
  for (auto& area : areas) {
    if (area.tipo != engine::TipoArea::arte || !area.caminho) continue;
    for (const auto& arte : engine::listar_imagens(*area.caminho)) {
      fs::copy_file(arte, raiz / "artes" / fs::path(arte).filename());
    }
    std::ofstream(raiz / "artes" / "03 quebrada.png") << "nao e uma imagem";
    area.caminho = (raiz / "artes").string();
    break;
  }
  janela.lista_areas.carregar(std::move(areas));
  janela.lista_areas.selecionar(selecionada);
  janela.geracao().pasta_saida.set((raiz / "saida").string());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "uso: marvessa-cena MODELO.json [--selecionar N] [--aba gerar] [--acao ACAO]\n";
    return 2;
  }
  try {
    engine::iniciar();
    const models::ModeloGuardado snapshot = ler(argv[1]);
    std::optional<int> selecionar;
    bool aba_gerar = false;
    std::string acao;
    std::optional<int> linha;  // the spreadsheet row the canvas shows, from 1
    for (int i = 2; i < argc; ++i) {
      const std::string a = argv[i];
      if (a == "--selecionar" && i + 1 < argc) selecionar = std::stoi(argv[++i]);
      if (a == "--aba" && i + 1 < argc) aba_gerar = std::string(argv[++i]) == "gerar";
      if (a == "--acao" && i + 1 < argc) acao = argv[++i];
      if (a == "--linha" && i + 1 < argc) linha = std::stoi(argv[++i]);
    }
    app::Servicos servicos;
    servicos.usar_pasta_dados(models::abrir_pasta_dados());
    auto interp = tk::Interp::start(argv[0]);
    if (acao == "falha" || acao == "resultados")
      servicos.dialogos = std::make_shared<DialogosSemConfirmacao>(*interp);
    app::App janela(*interp, std::move(servicos));
    // Applied as a model is (all or nothing), without touching the library file.
    if (!janela.modelos()._aplicar_config(snapshot)) return 1;
    // The list box and the editor are filled from the selected area.
    janela.lista_areas.selecionar(selecionar);
    if (linha) janela.planilha.mostrar_linha(*linha - 1);
    if (aba_gerar) janela.nb.call({"select", 1});
    if (acao == "falha") preparar_falha(janela);
    if (acao == "teste" || acao == "resultados") {
      const auto saida = std::filesystem::temp_directory_path() / ("marvessa-cena-" + acao);
      std::filesystem::remove_all(saida);
      janela.geracao().pasta_saida.set(saida.string());
    }
    if (acao == "fechar") {
      // The question names the model the window came from: the scene becomes one (in the data
      // folder tools/screenshot throws away), then gets an edit.
      janela.modelos().modelos.guardar("Camiseta basica", snapshot);
      janela.modelos().modelo_atual.set("Camiseta basica");
      janela.modelos()._carregar_modelo();
      janela.geracao().pasta_saida.set(janela.geracao().pasta_saida.text() + " (nova)");
    }
    tk::Timer acao_timer;
    // "resultados": looks every 300 ms whether the batch has ended, then opens the gallery.
    std::function<void()> ver_quando_acabar = [&] {
      if (janela.geracao().rodando()) {
        acao_timer = tk::Timer(*interp, 300, ver_quando_acabar);
      } else {
        janela.resultados()._galeria();
      }
    };
    if (!acao.empty()) {
      acao_timer = tk::Timer(*interp, 1200, [&] {
        if (acao == "qualidade") {
          janela.geracao().qualidade.set("abc");
          janela.geracao()._gerar();
        } else if (acao == "fechar") {
          interp->eval({"eval", interp->eval({"wm", "protocol", ".", "WM_DELETE_WINDOW"})});
        } else if (acao == "falha") {
          janela.geracao()._gerar();
        } else if (acao == "teste") {
          janela.geracao()._gerar_teste();
        } else if (acao == "resultados") {
          janela.geracao()._gerar();
          acao_timer = tk::Timer(*interp, 300, ver_quando_acabar);
        } else if (acao == "canto") {
          const engine::Area* area = janela.lista_areas.selecionada();
          if (!area) return;
          const auto& quadro = janela.canvas().canvas;
          const auto alcas = logica::alcas_na_tela(janela.canvas().vista, *area);
          const double dx = quadro.winfo("rootx").to_double() -
                            janela.root.winfo("rootx").to_double() -
                            quadro.call({"canvasx", 0}).to_double();
          const double dy = quadro.winfo("rooty").to_double() -
                            janela.root.winfo("rooty").to_double() -
                            quadro.call({"canvasy", 0}).to_double();
          for (int k : {2, 0}) {
            std::cout << "canto " << k << " " << static_cast<int>(alcas[k].x + dx) << " "
                      << static_cast<int>(alcas[k].y + dy) << std::endl;
          }
        }
      });
    }
    interp->main_loop();
    return 0;
  } catch (const std::exception& e) {
    std::cerr << logica::texto_erro(e) << "\n";
    return 1;
  }
}
