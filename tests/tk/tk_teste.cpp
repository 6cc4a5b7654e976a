// Shared Tk interpreter of the tk tests, with background errors captured instead of printed.
#include "tk_teste.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include <unistd.h>

namespace tk_teste {

namespace {
std::vector<std::string> capturados;
}

tk::Interp& interp() {
  static std::unique_ptr<tk::Interp> ip = [] {
    // Any file a failed injection might write lands here, where the tests look for it.
    auto pasta = std::filesystem::temp_directory_path() / ("marvessa_tk_" + std::to_string(::getpid()));
    std::filesystem::create_directories(pasta);
    std::filesystem::current_path(pasta);
    if (!std::getenv("DISPLAY")) {
      ADD_FAILURE() << "Sem DISPLAY: rode os testes de janela com xvfb-run (tools/testar faz isso).";
    }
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
