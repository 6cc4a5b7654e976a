// Opening files, folders and web addresses with the desktop; UI fonts.
#include "plataforma/desktop.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "plataforma/falha.h"
#include "plataforma/plataforma.h"

#ifdef _WIN32
#include <windows.h>
// shellapi.h uses windows.h's types.
#include <shellapi.h>
// objbase.h defines `interface` as `struct`, which would rename Fonte::interface here.
#undef interface
#else
#include <spawn.h>
#include <sys/wait.h>

#include <thread>

extern char** environ;
#endif

namespace plataforma {

namespace {

#ifdef _WIN32

std::wstring largo(const std::string& utf8) {
  if (utf8.empty()) return {};
  int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring w(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), w.data(), n);
  return w;
}

void abrir_com_shell(const std::wstring& alvo) {
  // ShellExecuteW hands the target to its registered handler; it never runs a command line of ours.
  auto r = reinterpret_cast<INT_PTR>(
      ShellExecuteW(nullptr, L"open", alvo.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
  if (r <= 32) {
    throw std::system_error(static_cast<int>(GetLastError()), std::system_category(),
                            "ShellExecute");
  }
}

#else

void abrir_com_xdg(const std::string& alvo) {
#ifdef __APPLE__
  const char* abridor = "open";
#else
  const char* abridor = "xdg-open";
#endif
  char* argv[] = {const_cast<char*>(abridor), const_cast<char*>(alvo.c_str()), nullptr};
  pid_t pid = 0;
  int erro = posix_spawnp(&pid, abridor, nullptr, nullptr, argv, environ);
  if (erro != 0) throw std::system_error(erro, std::generic_category(), abridor);
  // The opener may stay until the browser closes: reap it on a thread of its own rather than wait.
  // The address is already on its way by now, so a thread we cannot get is no failure to report:
  // the opener is merely left unreaped.
  try {
    // Runs on a detached reaper thread.
    std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
  } catch (const std::system_error&) {
  }
}

#endif

void recusar_opcao(const std::string& alvo) {
  // The opener would read a leading "-" as one of its own options.
  if (!alvo.empty() && alvo.front() == '-') throw ErroFalha(TipoFalha::endereco_invalido, "", alvo);
}

bool mesmo_nome(const std::string& a, const std::string& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](unsigned char x, unsigned char y) {
    return std::tolower(x) == std::tolower(y);
  });
}

}  // namespace

void abrir_endereco(const std::string& endereco) {
  recusar_opcao(endereco);
#ifdef _WIN32
  abrir_com_shell(largo(endereco));
#else
  abrir_com_xdg(endereco);
#endif
}

void abrir_arquivo(const std::string& caminho) {
  auto absoluto = std::filesystem::absolute(caminho_fs(caminho));
#ifdef _WIN32
  abrir_com_shell(absoluto.wstring());
#else
  abrir_com_xdg(texto_utf8(absoluto));
#endif
}

std::string familia_fonte(Fonte tipo, const std::vector<std::string>& instaladas) {
  const std::string preferida = tipo == Fonte::interface ? FONTE_INTERFACE : FONTE_MONO;
  for (const auto& f : instaladas) {
    if (mesmo_nome(f, preferida)) return preferida;
  }
  return tipo == Fonte::interface ? FONTE_INTERFACE_RESERVA : FONTE_MONO_RESERVA;
}

}  // namespace plataforma
