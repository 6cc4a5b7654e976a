// Test scaffolding: a temporary home and data folder, so no test ever touches the real user
// folders.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/resource.h>

#include <csignal>
#endif

namespace teste {

namespace fs = std::filesystem;

inline std::optional<std::string> ler_env(const char* nome) {
  const char* v = std::getenv(nome);
  return v ? std::optional<std::string>(v) : std::nullopt;
}

inline void definir_env(const char* nome, const std::optional<std::string>& valor) {
#ifdef _WIN32
  _putenv_s(nome, valor ? valor->c_str() : "");
#else
  if (valor) {
    setenv(nome, valor->c_str(), 1);
  } else {
    unsetenv(nome);
  }
#endif
}

// A fresh folder under the system's temporary folder, removed with everything in it.
class PastaTemporaria {
 public:
  PastaTemporaria() {
    std::random_device r;
    raiz_ =
        fs::temp_directory_path() / ("marvessa-store-" + std::to_string(r()) + std::to_string(r()));
    fs::create_directories(raiz_);
  }
  ~PastaTemporaria() {
    std::error_code ignorado;
    fs::remove_all(raiz_, ignorado);
  }
  PastaTemporaria(const PastaTemporaria&) = delete;
  PastaTemporaria& operator=(const PastaTemporaria&) = delete;
  const fs::path& raiz() const { return raiz_; }

 private:
  fs::path raiz_;
};

inline std::string ler(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void escrever(const fs::path& p, const std::string& conteudo) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << conteudo;
}

// HOME (and USERPROFILE) point to raiz/home, APPDATA to raiz/appdata; the old values come back
// after.
class AmbienteIsolado : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* nome : VARIAVEIS) antigos_.push_back(ler_env(nome));
    home_ = pasta_.raiz() / "home";
    appdata_ = pasta_.raiz() / "appdata";
    fs::create_directories(home_);
    definir_env("HOME", home_.string());
    definir_env("USERPROFILE", home_.string());
    definir_env("APPDATA", appdata_.string());
  }
  void TearDown() override {
    for (std::size_t i = 0; i < antigos_.size(); ++i) definir_env(VARIAVEIS[i], antigos_[i]);
  }

  static constexpr const char* VARIAVEIS[] = {"HOME", "USERPROFILE", "APPDATA"};
  PastaTemporaria pasta_;
  fs::path home_;
  fs::path appdata_;
  std::vector<std::optional<std::string>> antigos_;
};

#ifndef _WIN32
// While alive, a file grown past `bytes` fails to write (EFBIG), as a full disk would mid-write.
class LimiteTamanhoArquivo {
 public:
  explicit LimiteTamanhoArquivo(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &antigo_);
    sinal_antigo_ = std::signal(SIGXFSZ, SIG_IGN);  // else the kernel ends the process
    rlimit novo = antigo_;
    novo.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &novo);
  }
  ~LimiteTamanhoArquivo() {
    setrlimit(RLIMIT_FSIZE, &antigo_);
    std::signal(SIGXFSZ, sinal_antigo_);
  }
  LimiteTamanhoArquivo(const LimiteTamanhoArquivo&) = delete;
  LimiteTamanhoArquivo& operator=(const LimiteTamanhoArquivo&) = delete;

 private:
  rlimit antigo_{};
  void (*sinal_antigo_)(int) = nullptr;
};
#endif

// Names of the entries of a folder, sorted.
inline std::vector<std::string> entradas(const fs::path& pasta) {
  std::vector<std::string> nomes;
  for (const auto& e : fs::directory_iterator(pasta)) nomes.push_back(e.path().filename().string());
  std::sort(nomes.begin(), nomes.end());
  return nomes;
}

}  // namespace teste
