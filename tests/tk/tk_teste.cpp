// Shared Tk interpreter of the tk tests, with background errors captured instead of printed.
#include "tk_teste.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace tk_teste {

namespace {
std::vector<std::string> capturados;
}

// A working folder of our own, removed when the test binary ends (after the interpreter).
struct PastaTemporaria {
  std::filesystem::path caminho =
      std::filesystem::temp_directory_path() / ("marvessa_tk_" + std::to_string(::getpid()));
  PastaTemporaria() {
    std::filesystem::create_directories(caminho);
    std::filesystem::current_path(caminho);
  }
  ~PastaTemporaria() {
    std::error_code ec;
    std::filesystem::current_path(std::filesystem::temp_directory_path(), ec);
    std::filesystem::remove_all(caminho, ec);
  }
};

tk::Interp& interp() {
  // Any file a failed injection might write lands in this folder, where the tests look for it.
  static PastaTemporaria pasta;
  static std::unique_ptr<tk::Interp> ip = [] {
#ifndef _WIN32
    if (!std::getenv("DISPLAY")) {
      ADD_FAILURE()
          << "Sem DISPLAY: rode os testes de janela com xvfb-run (tools/testar faz isso).";
    }
#endif
    auto p = tk::Interp::start("marvessa_tk_testes");
    p->set_error_sink([](const std::string& texto) { capturados.push_back(texto); });
    return p;
  }();
  return *ip;
}

std::vector<std::string> erros_de_fundo() {
  interp().update();
  auto saida = std::move(capturados);
  capturados.clear();
  return saida;
}

}  // namespace tk_teste
