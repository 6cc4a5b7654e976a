// Windows: marvessa-lote as a child process with its own environment, its two outputs read through
// pipes, and Ctrl+Break as the stop request (what Ctrl+C is to a console's foreground program).
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "plataforma/plataforma.h"

namespace teste {

class Filho {
 public:
  Filho(const std::vector<std::string>& args, const std::map<std::string, std::string>& env,
        const char* programa = MARVESSA_LOTE_EXE) {
    std::wstring linha = citar(largo(programa));
    for (const auto& a : args) linha += L" " + citar(largo(a));

    // The environment block: ours, with the given names replaced (names compare without case).
    std::wstring bloco;
    wchar_t* atual = GetEnvironmentStringsW();
    for (const wchar_t* e = atual; *e; e += wcslen(e) + 1) {
      const std::wstring v = e;
      const std::wstring nome = v.substr(0, v.find(L'=', 1));
      bool trocado = false;
      for (const auto& par : env) trocado |= _wcsicmp(largo(par.first).c_str(), nome.c_str()) == 0;
      if (!trocado) bloco += v + L'\0';
    }
    FreeEnvironmentStringsW(atual);
    for (const auto& [k, v] : env) bloco += largo(k) + L"=" + largo(v) + L'\0';
    bloco += L'\0';

    SECURITY_ATTRIBUTES sa{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE out_escrita = nullptr, err_escrita = nullptr;
    if (!CreatePipe(&out_, &out_escrita, &sa, 0) || !CreatePipe(&err_, &err_escrita, &sa, 0))
      throw std::runtime_error("CreatePipe");
    SetHandleInformation(out_, HANDLE_FLAG_INHERIT, 0);
    SetHandleInformation(err_, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    si.hStdOutput = out_escrita;
    si.hStdError = err_escrita;
    PROCESS_INFORMATION pi{};
    // Ctrl+Break travels through a console the two share: a test run without one gets its own.
    // The console would take over the standard handles; ours stay where the test runner reads.
    static const bool console = [] {
      const HANDLE antigos[3] = {GetStdHandle(STD_INPUT_HANDLE), GetStdHandle(STD_OUTPUT_HANDLE),
                                 GetStdHandle(STD_ERROR_HANDLE)};
      const bool nova = AllocConsole();
      if (nova) {
        SetStdHandle(STD_INPUT_HANDLE, antigos[0]);
        SetStdHandle(STD_OUTPUT_HANDLE, antigos[1]);
        SetStdHandle(STD_ERROR_HANDLE, antigos[2]);
      }
      return nova;
    }();
    (void)console;
    // Its own process group, so Ctrl+Break reaches it and not this test.
    if (!CreateProcessW(nullptr, linha.data(), nullptr, nullptr, TRUE,
                        CREATE_UNICODE_ENVIRONMENT | CREATE_NEW_PROCESS_GROUP, bloco.data(),
                        nullptr, &si, &pi)) {
      throw std::runtime_error("CreateProcessW: " + std::to_string(GetLastError()));
    }
    CloseHandle(out_escrita);
    CloseHandle(err_escrita);
    CloseHandle(pi.hThread);
    processo_ = pi.hProcess;
    pid_ = pi.dwProcessId;
    leitores_[0] = std::thread([this] { ler(out_, saida_); });
    leitores_[1] = std::thread([this] { ler(err_, erros_); });
  }
  Filho(const Filho&) = delete;
  Filho& operator=(const Filho&) = delete;
  ~Filho() {
    if (processo_) {
      TerminateProcess(processo_, 1);
      WaitForSingleObject(processo_, INFINITE);
    }
    for (auto& t : leitores_)
      if (t.joinable()) t.join();
    if (processo_) CloseHandle(processo_);
    CloseHandle(out_);
    CloseHandle(err_);
  }

  // Waits until `texto` is in the standard output or both outputs have ended; true when seen. A
  // child silent for a minute is taken for hung.
  bool esperar_na_saida(const std::string& texto) {
    std::unique_lock<std::mutex> trava(mutex_);
    const bool visto = mudou_.wait_for(trava, std::chrono::minutes(1), [&] {
      return saida_.find(texto) != std::string::npos || fechados_ == 2;
    });
    return visto && saida_.find(texto) != std::string::npos;
  }

  // Any stop request becomes Ctrl+Break to the child's process group.
  // False when it cannot be delivered: the console refuses, or Wine, whose console without a
  // terminal accepts the event and never passes it on.
  bool sinal(int) {
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    if (ntdll && GetProcAddress(ntdll, "wine_get_version")) return false;
    return GenerateConsoleCtrlEvent(CTRL_BREAK_EVENT, pid_);
  }

  // Reads both outputs to their end and returns the exit status.
  int terminar() {
    if (WaitForSingleObject(processo_, 120'000) != WAIT_OBJECT_0) {
      ADD_FAILURE() << "marvessa-lote parou de responder\nsaida:\n"
                    << out() << "\nerros:\n"
                    << err();
      TerminateProcess(processo_, 1);
      WaitForSingleObject(processo_, INFINITE);
    }
    for (auto& t : leitores_)
      if (t.joinable()) t.join();
    DWORD codigo = 0;
    GetExitCodeProcess(processo_, &codigo);
    CloseHandle(processo_);
    processo_ = nullptr;
    return static_cast<int>(codigo);
  }

  std::string out() const {
    std::lock_guard<std::mutex> trava(mutex_);
    return saida_;
  }
  std::string err() const {
    std::lock_guard<std::mutex> trava(mutex_);
    return erros_;
  }

 private:
  static std::wstring largo(const std::string& utf8) {
    return plataforma::caminho_fs(utf8).wstring();
  }

  // One word of a command line as CommandLineToArgvW and the C runtime split it back.
  static std::wstring citar(const std::wstring& palavra) {
    if (!palavra.empty() && palavra.find_first_of(L" \t\"") == std::wstring::npos) return palavra;
    std::wstring s = L"\"";
    std::size_t barras = 0;
    for (wchar_t c : palavra) {
      if (c == L'\\') {
        ++barras;
        continue;
      }
      s.append(c == L'"' ? 2 * barras + 1 : barras, L'\\');
      barras = 0;
      s += c;
    }
    s.append(2 * barras, L'\\');
    return s + L"\"";
  }

  // Runs on a reader thread of its own.
  void ler(HANDLE h, std::string& destino) {
    char buf[4096];
    DWORD lidos = 0;
    while (ReadFile(h, buf, sizeof buf, &lidos, nullptr) && lidos > 0) {
      std::lock_guard<std::mutex> trava(mutex_);
      // The C runtime writes text as CRLF; the tests compare lines.
      for (DWORD i = 0; i < lidos; ++i)
        if (buf[i] != '\r') destino += buf[i];
      mudou_.notify_all();
    }
    std::lock_guard<std::mutex> trava(mutex_);
    ++fechados_;
    mudou_.notify_all();
  }

  HANDLE processo_ = nullptr;
  DWORD pid_ = 0;
  HANDLE out_ = nullptr, err_ = nullptr;
  std::thread leitores_[2];
  mutable std::mutex mutex_;
  std::condition_variable mudou_;
  std::string saida_, erros_;
  int fechados_ = 0;
};

}  // namespace teste
