// marvessa-lote's main body: the command line, the Ctrl+C handler and the run.
#include "cli/principal.h"

#include <atomic>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "cli/argumentos.h"
#include "engine/entrada/imagem.h"
#include "logica/eventos_texto.h"
#include "logica/falhas_texto.h"
#include "plataforma/console.h"
#include "plataforma/interrupcao.h"
#include "plataforma/plataforma.h"

namespace {

// Set by Ctrl+C (or the console closing); the batch reads it between images.
std::atomic<bool> g_cancelado{false};

}  // namespace

namespace cli {

int principal(int argc, char** argv, const AoEvento& ao_evento) {
  const plataforma::ConsoleUtf8 console;
  Argumentos args;
  try {
    const auto palavras = plataforma::argumentos_utf8(argc, argv);
    // A double click in Explorer: a console of its own that closes when the program ends. Say what
    // this is before it closes.
    if (palavras.size() <= 1 && plataforma::console_so_deste_programa()) {
      std::cout << texto_sem_prompt() << std::flush;
      plataforma::esperar_enter();
      return SAIDA_USO;
    }
    args = ler_argumentos(
        std::vector<std::string>(palavras.begin() + (palavras.empty() ? 0 : 1), palavras.end()));
  } catch (const std::invalid_argument& e) {
    std::cerr << e.what() << "\nUse marvessa-lote --ajuda para ver as opcoes.\n";
    return SAIDA_USO;
  }
  plataforma::tratar_interrupcao(g_cancelado);
  try {
    engine::iniciar();
    return executar(args, std::cout, std::cerr, g_cancelado, ao_evento);
  } catch (const std::exception& e) {
    std::cout << std::flush;
    std::cerr << logica::CABECALHO_ERRO << logica::texto_erro(e) << "\n";
    return SAIDA_FALHOU;
  }
}

}  // namespace cli
