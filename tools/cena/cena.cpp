// marvessa-cena: the real main window with a model snapshot already in it, for screenshots and for
// looking at the preview by hand. Not shipped: the program itself takes no arguments.
//
//   marvessa-cena MODELO.json [--selecionar N] [--aba gerar]
//
// The data folder is the usual one ($APPDATA or home): tools/screenshot points it at a throwaway
// folder.
#include <exception>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "app/app.h"
#include "app/painel_modelos.h"
#include "engine/area.h"
#include "engine/imagem.h"
#include "store/json_leitura.h"
#include "store/models.h"
#include "tk/interp.h"

namespace {

nlohmann::ordered_json ler(const std::string& arquivo) {
  std::ifstream f(arquivo, std::ios::binary);
  if (!f) throw std::runtime_error("nao deu pra abrir " + arquivo);
  const std::string texto((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  return models::ler_json(texto, models::Topo::objeto);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "uso: marvessa-cena MODELO.json [--selecionar N] [--aba gerar]\n";
    return 2;
  }
  try {
    engine::iniciar();
    const nlohmann::ordered_json snapshot = ler(argv[1]);
    std::optional<int> selecionar;
    bool aba_gerar = false;
    for (int i = 2; i < argc; ++i) {
      const std::string a = argv[i];
      if (a == "--selecionar" && i + 1 < argc) selecionar = std::stoi(argv[++i]);
      if (a == "--aba" && i + 1 < argc) aba_gerar = std::string(argv[++i]) == "gerar";
    }
    app::Servicos servicos;
    servicos.usar_pasta_dados(models::abrir_pasta_dados());
    auto interp = tk::Interp::start(argv[0]);
    app::App janela(*interp, std::move(servicos));
    // Applied as a model is (all or nothing), without touching the library file.
    if (!janela.modelos()._aplicar_config(snapshot)) return 1;
    janela.lista_areas.sel = selecionar;
    janela.lista_areas.recarregar.avisar();  // the list box and the editor, from the selected area
    janela.lista_areas.mudou.avisar();
    if (aba_gerar) janela.nb.call({"select", 1});
    interp->main_loop();
    return 0;
  } catch (const std::exception& e) {
    std::cerr << e.what() << "\n";
    return 1;
  }
}
