// The window tests' fixture.
#include "app_teste.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "plataforma/plataforma.h"
#include "store/config.h"

namespace app_teste {

tk::Interp& interp() {
  // Built once per test binary on first call; a missing DISPLAY only records a failure and Tk is
  // still started, and from then on every background error becomes a failure of whichever test is
  // running.
  static std::unique_ptr<tk::Interp> ip = [] {
#ifndef _WIN32
    if (!std::getenv("DISPLAY")) {
      ADD_FAILURE()
          << "Sem DISPLAY: rode os testes de janela com xvfb-run (tools/testar faz isso).";
    }
#endif
    auto p = tk::Interp::start("marvessa_app_testes");
    p->set_error_sink(
        [](const std::string& texto) { ADD_FAILURE() << "erro de fundo: " << texto; });
    return p;
  }();
  return *ip;
}

void definir_env(const char* nome, const std::string& valor) {
#ifdef _WIN32
  // An empty value removes the variable there.
  _putenv_s(nome, valor.c_str());
#else
  // An empty value means removal on both platforms, so callers can clear a variable with "".
  if (valor.empty()) {
    ::unsetenv(nome);
  } else {
    ::setenv(nome, valor.c_str(), 1);
  }
#endif
}

std::string nome_de_arquivo(std::string nome) {
#ifdef _WIN32
  std::replace(nome.begin(), nome.end(), '"', '\'');
#endif
  return nome;
}

void Janela::SetUp() {
  // The counter gives each test in this process its own folder, and the process id keeps
  // concurrent test binaries apart.
  static int contador = 0;
  pasta = std::filesystem::temp_directory_path() /
          ("marvessa_app_" + std::to_string(plataforma::id_processo()) + "_" +
           std::to_string(++contador));
  std::filesystem::create_directories(pasta);
  // Pointing HOME and APPDATA at the temporary folder keeps the App's per-user files inside it.
  definir_env("HOME", plataforma::texto_utf8(pasta));
  definir_env("APPDATA", plataforma::texto_utf8(pasta));
#ifdef _WIN32
  definir_env("USERPROFILE", plataforma::texto_utf8(pasta));  // Windows' home
#endif
  std::filesystem::current_path(pasta);
  dados = pasta / "dados";
  std::filesystem::create_directories(dados);
}

void Janela::TearDown() {
  // The App goes first, then the working folder moves out of `pasta` so it can be removed; the
  // error_code keeps a failed removal from throwing out of TearDown.
  app.reset();
  std::filesystem::current_path(std::filesystem::temp_directory_path());
  std::error_code ec;
  std::filesystem::remove_all(pasta, ec);
}

app::App& Janela::abrir(app::ConfigLoja loja, std::optional<std::string> conteudo_prefs) {
  if (conteudo_prefs) {
    // Written before the App is built, so the App's data folder holds it when the App is created.
    std::ofstream(dados / "prefs.json", std::ios::binary) << *conteudo_prefs;
  }
  app::Servicos s;
  s.usar_pasta_dados(plataforma::texto_utf8(dados));
  s.loja = std::move(loja);
  s.dialogos = dialogos;
  s.abrir_endereco = [this](const std::string& endereco) {
    // Each hook throws when its failure message is set, and otherwise records what it was given.
    if (falha_navegador) throw std::runtime_error(*falha_navegador);
    enderecos.push_back(endereco);
  };
  s.abrir_arquivo = [this](const std::string& caminho) {
    if (falha_abrir) throw std::runtime_error(*falha_abrir);
    abertos.push_back(caminho);
  };
  app = std::make_unique<app::App>(interp(), std::move(s));
  // Runs pending idle work so tests see the built window.
  interp().update();
  return *app;
}

std::string Janela::prefs() const {
  std::ifstream f(dados / "prefs.json", std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

std::vector<std::string> Janela::textos(const std::string& raiz) const {
  std::vector<std::string> saida;
  auto& ip = interp();
  std::vector<tk::TclObj> pilha{tk::TclObj(raiz)};
  // Depth-first walk with an explicit stack; a widget whose cget -text throws adds nothing, but
  // its children are still visited.
  while (!pilha.empty()) {
    auto w = pilha.back();
    pilha.pop_back();
    try {
      saida.push_back(ip.eval({w, "cget", "-text"}).text());
    } catch (const tk::TclError&) {
      // A frame or canvas has no caption.
    }
    for (const auto& filho : ip.eval({"winfo", "children", w}).elements()) pilha.push_back(filho);
  }
  return saida;
}

}  // namespace app_teste
