// The console on Windows: UTF-8 output through WriteConsoleW, the code page put back, and the
// console opened for the program alone.
#include "plataforma/console.h"

#include <iostream>
#include <streambuf>
#include <string>

#ifdef _WIN32
#include <windows.h>
#endif

namespace plataforma {

#ifdef _WIN32

namespace {

// How many of the first `n` bytes of `s` end on a whole UTF-8 character: a character cut by the
// buffer's end waits for its last bytes.
std::size_t fim_inteiro(const char* s, std::size_t n) {
  for (std::size_t volta = 1; volta <= 3 && volta <= n; ++volta) {
    const auto b = static_cast<unsigned char>(s[n - volta]);
    if ((b & 0xC0) == 0x80) continue;  // a continuation byte: look further back
    const std::size_t tamanho = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
    return tamanho > volta ? n - volta : n;
  }
  return n;
}

// A stream buffer that writes to a console handle in UTF-16.
class BufferConsole : public std::streambuf {
 public:
  explicit BufferConsole(HANDLE console) : console_(console) { setp(buf_, buf_ + sizeof buf_); }
  ~BufferConsole() override { escrever(true); }

 protected:
  int_type overflow(int_type c) override {
    if (!escrever(false)) return traits_type::eof();
    if (c != traits_type::eof()) {
      *pptr() = static_cast<char>(c);
      pbump(1);
    }
    return traits_type::not_eof(c);
  }
  int sync() override { return escrever(false) ? 0 : -1; }

 private:
  // Writes what the buffer holds up to its last whole character (everything when `tudo`).
  bool escrever(bool tudo) {
    const std::size_t n = static_cast<std::size_t>(pptr() - pbase());
    const std::size_t inteiro = tudo ? n : fim_inteiro(pbase(), n);
    bool ok = true;
    if (inteiro > 0) {
      const int largos =
          MultiByteToWideChar(CP_UTF8, 0, pbase(), static_cast<int>(inteiro), nullptr, 0);
      std::wstring texto(static_cast<std::size_t>(largos), L'\0');
      MultiByteToWideChar(CP_UTF8, 0, pbase(), static_cast<int>(inteiro), texto.data(), largos);
      for (std::size_t feito = 0; feito < texto.size();) {
        DWORD escritos = 0;
        if (!WriteConsoleW(console_, texto.data() + feito, static_cast<DWORD>(texto.size() - feito),
                           &escritos, nullptr) ||
            escritos == 0) {
          ok = false;
          break;
        }
        feito += escritos;
      }
    }
    const std::size_t resto = n - inteiro;
    for (std::size_t i = 0; i < resto; ++i) buf_[i] = pbase()[inteiro + i];
    setp(buf_, buf_ + sizeof buf_);
    pbump(static_cast<int>(resto));
    return ok;
  }

  HANDLE console_;
  char buf_[4096];
};

// The console behind a standard handle, or nullptr when it goes to a file or a pipe.
HANDLE console_de(DWORD padrao) {
  const HANDLE h = GetStdHandle(padrao);
  DWORD modo = 0;
  if (h == nullptr || h == INVALID_HANDLE_VALUE || !GetConsoleMode(h, &modo)) return nullptr;
  return h;
}

}  // namespace

struct ConsoleUtf8::Estado {
  UINT pagina_antes = 0;
  std::unique_ptr<BufferConsole> saida, erro;
  std::streambuf* cout_antes = nullptr;
  std::streambuf* cerr_antes = nullptr;
};

ConsoleUtf8::ConsoleUtf8() : estado_(std::make_unique<Estado>()) {
  // The C runtime would pass our bytes through the code page: "Verão" came out as "VerÃ£o" under
  // Wine after the code page was switched. The wide call needs no code page at all.
  estado_->pagina_antes = GetConsoleOutputCP();
  if (estado_->pagina_antes != 0) SetConsoleOutputCP(CP_UTF8);
  if (const HANDLE h = console_de(STD_OUTPUT_HANDLE)) {
    std::cout.flush();
    estado_->saida = std::make_unique<BufferConsole>(h);
    estado_->cout_antes = std::cout.rdbuf(estado_->saida.get());
  }
  if (const HANDLE h = console_de(STD_ERROR_HANDLE)) {
    std::cerr.flush();
    estado_->erro = std::make_unique<BufferConsole>(h);
    estado_->cerr_antes = std::cerr.rdbuf(estado_->erro.get());
  }
}

ConsoleUtf8::~ConsoleUtf8() {
  if (estado_->saida) {
    std::cout.flush();
    std::cout.rdbuf(estado_->cout_antes);
  }
  if (estado_->erro) {
    std::cerr.flush();
    std::cerr.rdbuf(estado_->cerr_antes);
  }
  if (estado_->pagina_antes != 0) SetConsoleOutputCP(estado_->pagina_antes);
}

bool console_so_deste_programa() {
  if (!console_de(STD_INPUT_HANDLE)) return false;  // no one could press Enter
  DWORD processos[2];
  return GetConsoleProcessList(processos, 2) == 1;
}

#else

struct ConsoleUtf8::Estado {};

ConsoleUtf8::ConsoleUtf8() = default;
ConsoleUtf8::~ConsoleUtf8() = default;

bool console_so_deste_programa() {
  return false;
}

#endif

void esperar_enter() {
  std::string linha;
  std::getline(std::cin, linha);
}

}  // namespace plataforma
