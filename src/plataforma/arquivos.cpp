// File kinds without opening, exclusive temporary files, and the clean-up of orphaned ones.
#include "plataforma/arquivos.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <random>

#include "plataforma/plataforma.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace plataforma {

namespace fs = std::filesystem;

CausaSistema EstadoArquivo::causa() const {
  switch (tipo) {
    case TipoArquivo::regular:
      return {};
    case TipoArquivo::ausente:
      return {MotivoSistema::nao_encontrado, ""};
    case TipoArquivo::pasta:
      return {MotivoSistema::e_pasta, ""};
    case TipoArquivo::especial:
      return {especie, ""};
    case TipoArquivo::laco:
      return {MotivoSistema::laco_de_links, ""};
    case TipoArquivo::inacessivel:
      return causa_do_erro(erro);
  }
  return {};
}

EstadoArquivo examinar_arquivo(const fs::path& caminho) {
  EstadoArquivo e;
#ifdef _WIN32
  std::error_code ec;
  const fs::file_status st = fs::status(caminho, ec);
  if (ec && ec != std::errc::no_such_file_or_directory) {
    e.tipo = TipoArquivo::inacessivel;
    e.erro = ec;
    return e;
  }
  switch (st.type()) {
    case fs::file_type::not_found:
      e.tipo = TipoArquivo::ausente;
      return e;
    case fs::file_type::directory:
      e.tipo = TipoArquivo::pasta;
      return e;
    case fs::file_type::regular:
      break;
    default:
      e.tipo = TipoArquivo::especial;
      e.especie = MotivoSistema::dispositivo;
      return e;
  }
  // Opening for reading shows a missing permission or a file another program keeps locked.
  const HANDLE h = CreateFileW(caminho.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                               nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    e.tipo = TipoArquivo::inacessivel;
    e.erro = std::error_code(static_cast<int>(GetLastError()), std::system_category());
    return e;
  }
  CloseHandle(h);
  e.tipo = TipoArquivo::regular;
#else
  struct stat st {};
  if (::stat(caminho.c_str(), &st) != 0) {
    const int erro = errno;
    e.tipo = erro == ENOENT  ? TipoArquivo::ausente
             : erro == ELOOP ? TipoArquivo::laco
                             : TipoArquivo::inacessivel;
    e.erro = std::error_code(erro, std::generic_category());
    return e;
  }
  if (S_ISDIR(st.st_mode)) {
    e.tipo = TipoArquivo::pasta;
    return e;
  }
  if (!S_ISREG(st.st_mode)) {
    e.tipo = TipoArquivo::especial;
    e.especie = S_ISFIFO(st.st_mode)   ? MotivoSistema::fifo
                : S_ISSOCK(st.st_mode) ? MotivoSistema::socket
                                       : MotivoSistema::dispositivo;
    return e;
  }
  // O_NONBLOCK: had the path been swapped for a FIFO since the stat, the open still returns.
  const int fd = ::open(caminho.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    e.tipo = TipoArquivo::inacessivel;
    e.erro = std::error_code(errno, std::generic_category());
    return e;
  }
  ::close(fd);
  e.tipo = TipoArquivo::regular;
#endif
  return e;
}

std::optional<IdentidadeArquivo> identidade_arquivo(const fs::path& caminho) {
#ifdef _WIN32
  // No access asked: the handle only answers questions. A folder needs the backup flag to open.
  const HANDLE h =
      CreateFileW(caminho.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                  nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) return std::nullopt;
  BY_HANDLE_FILE_INFORMATION info{};
  const BOOL ok = GetFileInformationByHandle(h, &info);
  CloseHandle(h);
  if (!ok) return std::nullopt;
  return IdentidadeArquivo{
      info.dwVolumeSerialNumber,
      (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
#else
  struct stat st {};
  if (::stat(caminho.c_str(), &st) != 0) return std::nullopt;
  return IdentidadeArquivo{static_cast<std::uint64_t>(st.st_dev),
                           static_cast<std::uint64_t>(st.st_ino)};
#endif
}

namespace {

std::string em_hex(std::uint32_t v) {
  static constexpr char DIGITOS[] = "0123456789abcdef";
  std::string s(8, '0');
  for (int i = 0; i < 8; ++i) s[i] = DIGITOS[(v >> (28 - 4 * i)) & 0xF];
  return s;
}

// This machine's mark followed by 8 random hex digits: the process id of a temporary with this
// machine's mark is a process of this machine, so a dead one is sure to be dead.
std::string hex_aleatorio() {
  // random_device reads the system's entropy source here (getrandom, or rand_s on Windows).
  std::random_device fonte;
  return marca_da_maquina() + em_hex(fonte());
}

// Opens a new file exclusively; nullptr with the error in `erro` (file_exists when the name is
// taken).
std::FILE* criar_exclusivo(const fs::path& caminho, std::error_code& erro) {
#ifdef _WIN32
  // CREATE_NEW fails on any existing name, a link included, and never opens what a link points to.
  const HANDLE h = CreateFileW(caminho.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    const DWORD e = GetLastError();
    erro = e == ERROR_FILE_EXISTS || e == ERROR_ALREADY_EXISTS
               ? std::make_error_code(std::errc::file_exists)
               : std::error_code(static_cast<int>(e), std::system_category());
    return nullptr;
  }
  const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(h), _O_WRONLY | _O_BINARY);
  if (fd < 0) {
    CloseHandle(h);
    erro = std::error_code(errno, std::generic_category());
    return nullptr;
  }
  std::FILE* f = _fdopen(fd, "wb");
  if (!f) {
    erro = std::error_code(errno, std::generic_category());
    _close(fd);
  }
  return f;
#else
  // 0666 as fopen would: the finished image keeps the permissions the user's umask gives files.
  const int fd =
      ::open(caminho.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) {
    erro = std::error_code(errno, std::generic_category());
    return nullptr;
  }
  std::FILE* f = ::fdopen(fd, "wb");
  if (!f) {
    erro = std::error_code(errno, std::generic_category());
    ::close(fd);
    ::unlink(caminho.c_str());
  }
  return f;
#endif
}

// The process id in a temporary's name; -1 when the name carries none (the library's temporaries
// of older versions), -2 when the name is not one of ours. `daqui`: the hex part starts with this
// machine's mark.
long pid_do_nome(std::string_view nome, std::string_view prefixo, std::string_view sufixo,
                 bool* daqui) {
  *daqui = false;
  if (!nome.starts_with(prefixo) || !nome.ends_with(sufixo)) return -2;
  nome.remove_prefix(prefixo.size());
  nome.remove_suffix(sufixo.size());
  std::size_t i = 0;
  while (i < nome.size() && nome[i] >= '0' && nome[i] <= '9') ++i;
  if (i == 0 || i > 12) return -2;
  if (i == nome.size()) return -1;  // <digits> alone: a random number, not a process
  if (nome[i] != '-' || i + 1 == nome.size()) return -2;
  for (std::size_t k = i + 1; k < nome.size(); ++k) {
    const char c = nome[k];
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return -2;
  }
  *daqui = nome.size() - i - 1 == 16 && nome.substr(i + 1).starts_with(marca_da_maquina());
  return std::stol(std::string(nome.substr(0, i)));
}

}  // namespace

ArquivoTemporario criar_temporario(const fs::path& pasta, std::string_view prefixo,
                                   std::string_view sufixo) {
  const std::string inicio = std::string(prefixo) + std::to_string(id_processo()) + "-";
  std::error_code erro;
  for (int tentativa = 0; tentativa < 16; ++tentativa) {
    const fs::path caminho = pasta / caminho_fs(inicio + hex_aleatorio() + std::string(sufixo));
    if (std::FILE* f = criar_exclusivo(caminho, erro)) return {f, caminho};
    if (erro != std::errc::file_exists) break;
  }
  Falha falha{TipoFalha::temporario_nao_criado, texto_utf8(pasta)};
  falha.sistema = causa_do_erro(erro);
  throw ErroFalha(std::move(falha));
}

PastaTemporaria::~PastaTemporaria() {
  if (caminho_.empty()) return;
  std::error_code erro;
  fs::remove_all(caminho_, erro);
}

const fs::path& PastaTemporaria::caminho() {
  std::error_code erro;
  if (!caminho_.empty() && fs::is_directory(caminho_, erro)) return caminho_;
  const fs::path base = fs::temp_directory_path(erro);
  if (!erro) {
    const std::string inicio = prefixo_ + std::to_string(id_processo()) + "-";
    for (int tentativa = 0; tentativa < 16; ++tentativa) {
      const fs::path p = base / caminho_fs(inicio + hex_aleatorio());
      // create_directory is false for a name that exists: never someone else's folder.
      if (fs::create_directory(p, erro)) {
        caminho_ = p;
        return caminho_;
      }
      if (erro) break;
    }
  }
  Falha falha{TipoFalha::temporario_nao_criado, texto_utf8(base)};
  falha.sistema = causa_do_erro(erro);
  throw ErroFalha(std::move(falha));
}

std::string sem_nome_de_dispositivo(std::string nome) {
  std::size_t fim = std::min(nome.find('.'), nome.size());
  // Windows also ignores blanks before the dot: "con .jpg" is the console too.
  std::size_t k = fim;
  while (k > 0 && nome[k - 1] == ' ') --k;
  std::string parte = nome.substr(0, k);
  for (char& c : parte) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  const bool numerado = parte.size() == 4 &&
                        (parte.starts_with("COM") || parte.starts_with("LPT")) && parte[3] >= '1' &&
                        parte[3] <= '9';
  if (numerado || parte == "CON" || parte == "PRN" || parte == "AUX" || parte == "NUL") {
    nome.insert(k, "_");
  }
  return nome;
}

std::string marca_da_maquina() {
  static const std::string marca = [] {
    std::string nome;
#ifdef _WIN32
    wchar_t largo[MAX_COMPUTERNAME_LENGTH + 1] = {};
    DWORD n = MAX_COMPUTERNAME_LENGTH + 1;
    if (GetComputerNameW(largo, &n)) nome = texto_utf8(fs::path(std::wstring(largo, n)));
#else
    char curto[256] = {};
    if (::gethostname(curto, sizeof curto - 1) == 0) nome = curto;
#endif
    // FNV-1a: a short, stable digest of the name.
    std::uint32_t h = 2166136261u;
    for (const char c : nome) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    return em_hex(h);
  }();
  return marca;
}

bool temporario_abandonado(std::string_view nome, std::string_view prefixo, std::string_view sufixo,
                           fs::file_time_type escrito, fs::file_time_type inicio,
                           const std::function<bool(long)>& vivo) {
  using namespace std::chrono_literals;
  bool daqui = false;
  const long pid = pid_do_nome(nome, prefixo, sufixo, &daqui);
  if (pid == -2 || pid == id_processo() || escrito >= inicio) return false;
  // A process of this machine that is gone left it: the folder is ours to clear.
  if (daqui && !vivo(pid)) return true;
  // Another machine's (a folder shared by the parts of a split batch), or an older name without
  // the mark: its id means nothing here, and a writer keeps touching its file, so one untouched
  // for the half minute before this run is left over; one whose id lives here is spared for an
  // hour, in case it is really that process's.
  if (escrito >= inicio - 30s) return false;
  return !(pid > 0 && vivo(pid) && escrito > inicio - 1h);
}

bool processo_vivo(long pid) {
  if (pid <= 0) return false;
#ifdef _WIN32
  const HANDLE h = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(pid));
  if (!h) return GetLastError() == ERROR_ACCESS_DENIED;
  DWORD codigo = 0;
  const bool vivo = GetExitCodeProcess(h, &codigo) && codigo == STILL_ACTIVE;
  CloseHandle(h);
  return vivo;
#else
  return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
#endif
}

int remover_temporarios_orfaos(const fs::path& pasta, std::string_view prefixo,
                               std::string_view sufixo, fs::file_time_type inicio) {
  int removidos = 0;
  std::error_code ec;
  fs::directory_iterator it(pasta, ec);
  for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
    const std::string nome = texto_utf8(it->path().filename());
    bool daqui = false;
    if (pid_do_nome(nome, prefixo, sufixo, &daqui) == -2) continue;
    std::error_code e2;
    // symlink_status: a link with our name is somebody's trap or somebody's file, never ours.
    if (!fs::is_regular_file(fs::symlink_status(it->path(), e2))) continue;
    const auto escrito = fs::last_write_time(it->path(), e2);
    if (e2 || !temporario_abandonado(nome, prefixo, sufixo, escrito, inicio, processo_vivo)) {
      continue;
    }
    if (fs::remove(it->path(), e2)) ++removidos;
  }
  return removidos;
}

}  // namespace plataforma
