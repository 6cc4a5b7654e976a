// Files as the system sees them: their kind found without opening, exclusive temporary files, and
// the orphaned temporaries of processes that are gone.
#pragma once

#include <chrono>
#include <compare>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

#include "plataforma/falha.h"

namespace plataforma {

// What a path names, found without opening it: opening a FIFO blocks until a writer comes.
enum class TipoArquivo { regular, ausente, pasta, especial, laco, inacessivel };

// The kind of a path and, when it cannot be read as a file, why.
struct EstadoArquivo {
  TipoArquivo tipo = TipoArquivo::ausente;
  std::error_code erro;  // set for inacessivel (permission and other system errors)
  // For especial: fifo, dispositivo or socket.
  MotivoSistema especie = MotivoSistema::dispositivo;

  bool legivel() const { return tipo == TipoArquivo::regular; }
  // Why the path cannot be read as a file (e_pasta, sem_permissao); nenhum when it can.
  CausaSistema causa() const;
};

// Follows links (a link to /dev/zero is a device); a regular file is also opened for reading,
// without blocking, so that a missing permission shows here and not as a decoder's puzzling
// message.
EstadoArquivo examinar_arquivo(const std::filesystem::path& caminho);

// A file as the file system tells files apart, whatever path names it: device and inode on POSIX,
// volume serial number and file index on Windows. Two paths of one identity are one file (a link,
// another letter case on a case-blind disk, "fotos/../fotos").
struct IdentidadeArquivo {
  std::uint64_t volume = 0;
  std::uint64_t indice = 0;

  auto operator<=>(const IdentidadeArquivo&) const = default;
};

// The identity of the file or folder at `caminho`, links followed; nothing when nothing is there or
// the system will not say. Never opens a file for reading (a FIFO does not block it).
std::optional<IdentidadeArquivo> identidade_arquivo(const std::filesystem::path& caminho);

// A file just created for writing, open in binary mode; the caller closes it.
struct ArquivoTemporario {
  std::FILE* arquivo = nullptr;
  std::filesystem::path caminho;
};

// Creates `pasta`/<prefixo><pid>-<machine mark><random hex><sufixo> exclusively: never an existing
// name, never through a link planted under that name, and a name nobody can guess in advance (32
// random bits). The process id and the machine's mark in the name let a later run tell an orphan
// from a file still being written. Throws ErroFalha (temporario_nao_criado).
ArquivoTemporario criar_temporario(const std::filesystem::path& pasta, std::string_view prefixo,
                                   std::string_view sufixo);

// A folder of this process's own under the system's temporary folder, made when first asked for and
// removed with everything in it when the object goes (at the program's exit): for files that are
// looked at and never kept.
class PastaTemporaria {
 public:
  // The folder will be named <prefixo><pid>-<random hex>.
  explicit PastaTemporaria(std::string prefixo) : prefixo_(std::move(prefixo)) {}
  ~PastaTemporaria();
  PastaTemporaria(const PastaTemporaria&) = delete;
  PastaTemporaria& operator=(const PastaTemporaria&) = delete;

  // The folder, made now when it does not exist yet (or was removed by someone else). Throws
  // ErroFalha (temporario_nao_criado).
  const std::filesystem::path& caminho();

 private:
  std::string prefixo_;
  std::filesystem::path caminho_;
};

// Whether a file named `nome`, last written at `escrito`, is a temporary of ours that a crash or
// kill left behind, for a run that started at `inicio`: named <prefixo><digits>[-<hex>]<sufixo>,
// written before the run started, and either this machine's (its hex starts with
// marca_da_maquina()) with the process of that id gone by `vivo`, or of another machine or an
// older version and untouched for the half minute before the run (and for an hour when a process
// of that id lives here). Never this process's own.
bool temporario_abandonado(std::string_view nome, std::string_view prefixo, std::string_view sufixo,
                           std::filesystem::file_time_type escrito,
                           std::filesystem::file_time_type inicio,
                           const std::function<bool(long)>& vivo);

// The 8 hex digits that stand for this machine in the names of temporaries (a digest of its name).
std::string marca_da_maquina();

// Removes from `pasta` (not its sub-folders) the plain files that temporario_abandonado finds
// left behind, by processo_vivo; anything else, links included, is left alone. Never throws;
// returns how many were removed.
int remover_temporarios_orfaos(const std::filesystem::path& pasta, std::string_view prefixo,
                               std::string_view sufixo, std::filesystem::file_time_type inicio);

// `nome` with "_" added after a Windows device name (CON, PRN, AUX, NUL, COM1-9, LPT1-9 in any
// letter case) when it is the part before the first dot: Windows opens the device for "aux.png" or
// "con.v2 foto.jpg" whatever the folder. The same on every system, so a batch gives the same names
// on Windows and Linux and a folder copied between them keeps working.
std::string sem_nome_de_dispositivo(std::string nome);

// True while process `pid` exists (on POSIX a process we may not signal still exists).
bool processo_vivo(long pid);

}  // namespace plataforma
