// marvessa-lote as a child process with its own environment, its two outputs read through pipes:
// the POSIX one here, the Windows one in filho_windows.h.
#pragma once

#ifdef _WIN32
#include "tests/cli/filho_windows.h"
#else

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

extern "C" char** environ;

namespace teste {

// The command as a child process with its own environment, its two outputs read through pipes.
class Filho {
 public:
  Filho(const std::vector<std::string>& args, const std::map<std::string, std::string>& env,
        const char* programa = MARVESSA_LOTE_EXE) {
    std::vector<std::string> textos_env;
    for (char** e = environ; *e; ++e) {
      const std::string v = *e;
      if (!env.count(v.substr(0, v.find('=')))) textos_env.push_back(v);
    }
    for (const auto& [k, v] : env) textos_env.push_back(k + "=" + v);
    std::vector<std::string> textos_args = {programa};
    textos_args.insert(textos_args.end(), args.begin(), args.end());
    // Built before fork: the child only calls exec.
    std::vector<char*> argv, envp;
    for (auto& a : textos_args) argv.push_back(a.data());
    for (auto& e : textos_env) envp.push_back(e.data());
    argv.push_back(nullptr);
    envp.push_back(nullptr);

    int p_out[2], p_err[2];
    if (pipe(p_out) != 0 || pipe(p_err) != 0) throw std::runtime_error("pipe");
    pid_ = fork();
    if (pid_ == 0) {
      dup2(p_out[1], 1);
      dup2(p_err[1], 2);
      close(p_out[0]), close(p_out[1]), close(p_err[0]), close(p_err[1]);
      execve(argv[0], argv.data(), envp.data());
      _exit(127);
    }
    close(p_out[1]);
    close(p_err[1]);
    fd_out_ = p_out[0];
    fd_err_ = p_err[0];
  }
  Filho(const Filho&) = delete;
  Filho& operator=(const Filho&) = delete;
  ~Filho() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (fd_out_ >= 0) close(fd_out_);
    if (fd_err_ >= 0) close(fd_err_);
  }

  // Reads until `texto` is in the standard output or both outputs have ended; true when seen.
  bool esperar_na_saida(const std::string& texto) {
    while (out_.find(texto) == std::string::npos) {
      if (!ler_um_pouco()) return false;
    }
    return true;
  }

  // False when the signal could not be sent.
  bool sinal(int s) { return kill(pid_, s) == 0; }

  // Reads both outputs to their end and returns the exit status (128 + signal when killed).
  int terminar() {
    while (ler_um_pouco()) {
    }
    int st = 0;
    waitpid(pid_, &st, 0);
    pid_ = -1;
    return WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
  }

  const std::string& out() const { return out_; }
  const std::string& err() const { return err_; }

 private:
  // One read from whichever output has data; false once both have ended. A child silent for a
  // minute is taken for hung: the test fails instead of waiting forever.
  bool ler_um_pouco() {
    pollfd fds[2] = {{fd_out_, POLLIN, 0}, {fd_err_, POLLIN, 0}};
    if (fd_out_ < 0 && fd_err_ < 0) return false;
    const int n = poll(fds, 2, 60'000);
    if (n == 0) {
      ADD_FAILURE() << "marvessa-lote parou de responder\nsaida:\n" << out_ << "\nerros:\n" << err_;
      return false;
    }
    if (n < 0) return errno == EINTR;
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      char buf[4096];
      const ssize_t lidos = read(fds[i].fd, buf, sizeof buf);
      int& fd = i == 0 ? fd_out_ : fd_err_;
      if (lidos <= 0) {
        close(fd);
        fd = -1;
      } else {
        (i == 0 ? out_ : err_).append(buf, static_cast<std::size_t>(lidos));
      }
    }
    return true;
  }

  pid_t pid_ = -1;
  int fd_out_ = -1, fd_err_ = -1;
  std::string out_, err_;
};

}  // namespace teste

#endif  // _WIN32
