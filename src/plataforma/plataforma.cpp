// Platform-dependent pieces: paths, atomic replace of a file, processor count, physical memory,
// how freed memory is kept.
#include "plataforma/plataforma.h"

#include <thread>

#ifdef _WIN32
#include <windows.h>
// The headers below use windows.h's types.
#include <io.h>
#include <shellapi.h>
#else
#include <unistd.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#endif

namespace plataforma {

std::filesystem::path caminho_fs(std::string_view utf8) {
  // char8_t keeps the bytes as UTF-8 on every platform; a plain std::string would be read in the
  // Windows code page.
  std::u8string u(utf8.begin(), utf8.end());
  return std::filesystem::path(u);
}

std::string texto_utf8(const std::filesystem::path& caminho) {
  auto u = caminho.u8string();
  return std::string(u.begin(), u.end());
}

void substituir_arquivo(const std::filesystem::path& de, const std::filesystem::path& para) {
#ifdef _WIN32
  // MoveFileEx with REPLACE_EXISTING is the one-step replace on Windows; rename() there refuses an
  // existing target.
  if (!MoveFileExW(de.c_str(), para.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    DWORD erro = GetLastError();
    // Windows refuses to replace a file another program has open with "access denied", the words
    // of a missing permission: asking for the file as the replace would tells the two apart.
    if (erro == ERROR_ACCESS_DENIED) {
      const HANDLE h =
          CreateFileW(para.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
      if (h == INVALID_HANDLE_VALUE) {
        if (GetLastError() == ERROR_SHARING_VIOLATION) erro = ERROR_SHARING_VIOLATION;
      } else {
        CloseHandle(h);
      }
    }
    throw std::filesystem::filesystem_error(
        "MoveFileExW", de, para, std::error_code(static_cast<int>(erro), std::system_category()));
  }
#else
  std::filesystem::rename(de, para);
#endif
}

bool gravar_em_disco(std::FILE* arquivo) {
  if (std::fflush(arquivo) != 0) return false;
#ifdef _WIN32
  return _commit(_fileno(arquivo)) == 0;
#else
  return fsync(fileno(arquivo)) == 0;
#endif
}

long id_processo() {
#ifdef _WIN32
  return static_cast<long>(GetCurrentProcessId());
#else
  return static_cast<long>(getpid());
#endif
}

std::vector<std::string> argumentos_utf8(int argc, char** argv) {
#ifdef _WIN32
  (void)argc, (void)argv;
  int n = 0;
  LPWSTR* largos = CommandLineToArgvW(GetCommandLineW(), &n);
  std::vector<std::string> palavras;
  for (int i = 0; largos && i < n; ++i)
    palavras.push_back(texto_utf8(std::filesystem::path(largos[i])));
  if (largos) LocalFree(largos);
  return palavras;
#else
  return std::vector<std::string>(argv, argv + argc);
#endif
}

std::optional<std::string> separador_de_lista() {
#ifdef _WIN32
  wchar_t sep[8] = {};
  // The size counts the terminator; the user's own choice in the regional settings wins.
  const int n = GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SLIST, sep, 8);
  if (n <= 1) return std::nullopt;
  return texto_utf8(std::filesystem::path(std::wstring(sep, static_cast<std::size_t>(n - 1))));
#else
  return std::nullopt;
#endif
}

int processadores_logicos() {
  return static_cast<int>(std::thread::hardware_concurrency());
}

std::uint64_t memoria_fisica() {
#ifdef _WIN32
  MEMORYSTATUSEX estado{};
  estado.dwLength = sizeof estado;
  if (!GlobalMemoryStatusEx(&estado)) return 0;
  return static_cast<std::uint64_t>(estado.ullTotalPhys);
#else
  const long paginas = sysconf(_SC_PHYS_PAGES);
  const long tamanho = sysconf(_SC_PAGE_SIZE);
  if (paginas <= 0 || tamanho <= 0) return 0;
  return static_cast<std::uint64_t>(paginas) * static_cast<std::uint64_t>(tamanho);
#endif
}

void reter_memoria_liberada() {
#if defined(__GLIBC__)
  // Blocks up to the largest size the allocator takes from its own pools (32 MB: a placed design,
  // a decoded artwork, an encoder's buffers) stop being mapped and unmapped one by one, and what is
  // freed is not trimmed back to the system.
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TRIM_THRESHOLD, 1 << 30);
  // Larger blocks (a decoded photo, a JPEG photo's coefficients: 40 to 120 MB) come from the same
  // pools instead of a mapping of their own, which the allocator cannot keep once freed: the next
  // photo of a batch, or of the next one-image test, then reuses the last one's pages. Measured on
  // a 20 MP JPEG, decoding and reading its coefficients went from 750 to 440 ms, most of the
  // difference in page faults. (Handing the memory back after each batch cost a one-image test
  // 170 ms of its 400, the next test taking fresh pages again, so it is kept as smaller blocks
  // always were.) The main thread's pool takes blocks of any size; another thread's pool holds at
  // most 64 MB, and the allocator still maps a larger block of such a thread on its own.
  mallopt(M_MMAP_MAX, 0);
#endif
}

}  // namespace plataforma
