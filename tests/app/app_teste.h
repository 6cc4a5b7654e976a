// Fixture of the window tests: one Tk per test binary, a temporary data folder per test, recorded
// dialogs and a recorded browser.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/app.h"
#include "tk/interp.h"

namespace app_teste {

// The test binary's Tk, started on first use; background errors are collected, not printed.
tk::Interp& interp();

// Sets the environment variable `nome` to `valor`, or removes it when `valor` is empty.
void definir_env(const char* nome, const std::string& valor);

// `nome` as a file name the system accepts: Windows forbids `"` in file names, so there it becomes
// `'`, which a pasted Tcl script would trip over all the same.
std::string nome_de_arquivo(std::string nome);

// Dialogs recorded instead of shown: every message box answers `resposta`, the choosers answer
// `diretorio` and `arquivos` ("" and none: cancelled) and leave their titles in `titulos`; the text
// prompt answers `digitado` (none: cancelled) and is kept in `perguntas`.
class DialogosGravados : public tk::Dialogs {
 public:
  struct Mensagem {
    std::string titulo, texto, pai;
  };
  std::vector<Mensagem> mensagens;
  std::string resposta = "ok";
  std::string diretorio;
  std::vector<std::string> arquivos;
  std::vector<std::string> titulos;
  struct Pergunta {
    std::string titulo, texto, inicial, pai;
  };
  std::vector<Pergunta> perguntas;
  std::optional<std::string> digitado;

  std::string message(tk::Icon, tk::Buttons, const std::string& titulo, const std::string& texto,
                      const std::string& pai) override {
    mensagens.push_back({titulo, texto, pai});
    return resposta;
  }
  std::vector<std::string> open_files(const std::string& titulo, const std::vector<tk::FileType>&,
                                      const std::string&) override {
    titulos.push_back(titulo);
    return arquivos;
  }
  std::string open_file(const std::string& titulo, const std::vector<tk::FileType>&,
                        const std::string&) override {
    titulos.push_back(titulo);
    return arquivos.empty() ? std::string() : arquivos.front();
  }
  std::string choose_directory(const std::string& titulo, const std::string&,
                               const std::string&) override {
    titulos.push_back(titulo);
    return diretorio;
  }
  std::optional<std::string> ask_string(const std::string& titulo, const std::string& enunciado,
                                        const std::string& inicial,
                                        const std::string& pai) override {
    perguntas.push_back({titulo, enunciado, inicial, pai});
    return digitado;
  }
};

// Each test gets a fresh HOME/APPDATA, data folder and working folder, and builds the window with
// `abrir`.
class Janela : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Builds the App; `prefs` (when given) is written to prefs.json first.
  app::App& abrir(app::ConfigLoja loja = {}, std::optional<std::string> prefs = std::nullopt);
  // The whole text of prefs.json ("" when missing).
  std::string prefs() const;
  // Every -text of the widgets under `raiz` (at any depth).
  std::vector<std::string> textos(const std::string& raiz = ".") const;

  std::filesystem::path pasta;
  std::filesystem::path dados;  // the window's data folder: modelos.json and prefs.json
  std::shared_ptr<DialogosGravados> dialogos = std::make_shared<DialogosGravados>();
  std::vector<std::string> enderecos;          // what reached the browser
  std::vector<std::string> abertos;            // files and folders handed to the desktop
  std::optional<std::string> falha_navegador;  // when set, the browser fails with this message
  std::optional<std::string> falha_abrir;      // when set, opening a file or folder fails with this
  std::unique_ptr<app::App> app;
};

}  // namespace app_teste
