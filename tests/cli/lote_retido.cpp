// marvessa-lote for the Ctrl+C test: after its first counted image the batch waits for the signal,
// so the signal always lands mid-run however fast the machine is.
#include <atomic>
#include <chrono>
#include <thread>

#include "cli/principal.h"

int main(int argc, char** argv) {
  bool retido = false;
  // Runs on the generation thread.
  const cli::AoEvento segurar = [&retido](const engine::EventoLote& e,
                                          const std::atomic<bool>& cancelado) {
    if (retido || e.tipo != engine::TipoEvento::progresso) return;
    retido = true;
    // Bounded, so a test that never sends the signal still ends.
    const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!cancelado.load() && std::chrono::steady_clock::now() < limite) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  };
  return cli::principal(argc, argv, segurar);
}
