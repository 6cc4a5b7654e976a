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
#include "app/painel_geracao.h"
#include "app/painel_mockups.h"
#include "engine/area.h"
#include "engine/imagem.h"
#include "store/models.h"
#include "store/snapshot.h"
#include "tk/interp.h"

namespace {

models::Snapshot ler(const std::string& arquivo) {
  std::ifstream f(arquivo, std::ios::binary);
  if (!f) throw std::runtime_error("nao deu pra abrir " + arquivo);
  const std::string texto((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  return models::ler_snapshot(nlohmann::ordered_json::parse(texto), [](const std::string& pasta) {
    return engine::listar_imagens(pasta);
  });
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "uso: marvessa-cena MODELO.json [--selecionar N] [--aba gerar]\n";
    return 2;
  }
  try {
    engine::iniciar();
    const models::Snapshot s = ler(argv[1]);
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
    janela.geracao().pasta_saida.set(s.saida);
    janela.geracao().formato.set(s.formato);
    janela.geracao().qualidade.set(s.qualidade);
    janela.geracao().nomeacao.set(s.nomeacao);
    janela.lista_areas.slots = s.areas;
    janela.lista_areas.sel = selecionar;
    janela.lista_mockups.caminhos = s.mockups;
    janela.mockups().template_atual.set(s.template_atual);
    janela.mockups()._atualiza_mockups();
    janela.lista_areas.recarregar.avisar();  // the list box and the editor, from the selected area
    if (aba_gerar) janela.nb.call({"select", 1});
    interp->main_loop();
    return 0;
  } catch (const std::exception& e) {
    std::cerr << e.what() << "\n";
    return 1;
  }
}
