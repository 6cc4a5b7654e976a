// Stop requests from the console turned into a flag the batch reads between images.
#include "plataforma/interrupcao.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <csignal>
#endif

namespace plataforma {

namespace {

// The flag of tratar_interrupcao; a handler may read nothing else.
std::atomic<std::atomic<bool>*> g_pedido{nullptr};
static_assert(std::atomic<std::atomic<bool>*>::is_always_lock_free,
              "the handler needs a lock-free pointer");
static_assert(std::atomic<bool>::is_always_lock_free, "the handler needs a lock-free flag");

}  // namespace

#ifdef _WIN32

namespace {

// Ctrl+C already seen: the next one takes the default way out.
std::atomic<bool> g_ja_pedido{false};

// Runs on a thread the system starts for the event.
BOOL WINAPI ao_evento_console(DWORD evento) {
  std::atomic<bool>* pedido = g_pedido.load();
  if (!pedido) return FALSE;
  switch (evento) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
      if (g_ja_pedido.exchange(true)) return FALSE;
      pedido->store(true);
      return TRUE;
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
      // Returning would let the system end the process now; waiting here lets main print the
      // summary and return its status, which ends the process (and this thread) itself.
      pedido->store(true);
      Sleep(INFINITE);
      return TRUE;
    default:
      return FALSE;
  }
}

}  // namespace

void tratar_interrupcao(std::atomic<bool>& pedido) {
  g_pedido.store(&pedido);
  g_ja_pedido.store(false);
  SetConsoleCtrlHandler(ao_evento_console, TRUE);
}

#else

extern "C" {
static void ao_sinal(int sinal) {
  if (std::atomic<bool>* pedido = g_pedido.load()) pedido->store(true);
  // The next Ctrl+C is the default one: it ends the program at once.
  std::signal(sinal, SIG_DFL);
}
}

void tratar_interrupcao(std::atomic<bool>& pedido) {
  g_pedido.store(&pedido);
  std::signal(SIGINT, ao_sinal);
  std::signal(SIGTERM, ao_sinal);
}

#endif

}  // namespace plataforma
