// Per-user folders: data folder, home, Documents.
#include "plataforma/pastas.h"

#include <cstdlib>
#include <stdexcept>

#include "plataforma/falha.h"
#include "plataforma/plataforma.h"

#ifdef _WIN32
#include <windows.h>
// The header below uses windows.h's types.
#include <knownfolders.h>
#include <shlobj.h>
#else
#include <pwd.h>
#include <unistd.h>
#endif

namespace plataforma {

std::optional<std::string> variavel_ambiente(const char* nome) {
#ifdef _WIN32
  // Straight from the process's wide environment block: the C runtime's getenv gives the ANSI code
  // page, and with a narrow main() its _wgetenv is a copy converted from that same ANSI text, so a
  // user name outside the code page would come back with "?" in it.
  std::wstring wnome;
  for (const char* p = nome; *p; ++p) wnome.push_back(static_cast<wchar_t>(*p));  // names are ASCII
  std::wstring valor(64, L'\0');
  for (;;) {
    SetLastError(ERROR_SUCCESS);
    const DWORD n =
        GetEnvironmentVariableW(wnome.c_str(), valor.data(), static_cast<DWORD>(valor.size()));
    if (n == 0) {
      if (GetLastError() == ERROR_ENVVAR_NOT_FOUND) return std::nullopt;
      return std::string();  // set, but empty
    }
    if (n < valor.size()) {  // it fitted: n characters, the terminator not counted
      valor.resize(n);
      return texto_utf8(std::filesystem::path(valor));
    }
    valor.assign(n, L'\0');  // too small: n is the size needed, terminator included
  }
#else
  const char* valor = std::getenv(nome);
  if (!valor) return std::nullopt;
  return std::string(valor);
#endif
}

std::filesystem::path pasta_home() {
#ifdef _WIN32
  if (auto perfil = variavel_ambiente("USERPROFILE"); perfil && !perfil->empty()) {
    return caminho_fs(*perfil);
  }
  auto drive = variavel_ambiente("HOMEDRIVE");
  auto caminho = variavel_ambiente("HOMEPATH");
  if (drive && caminho && !caminho->empty()) return caminho_fs(*drive + *caminho);
#else
  if (auto home = variavel_ambiente("HOME"); home && !home->empty()) return caminho_fs(*home);
  // A service started without HOME still has an entry in the password database.
  if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && *pw->pw_dir) {
    return caminho_fs(pw->pw_dir);
  }
#endif
  throw ErroFalha(TipoFalha::pasta_do_usuario);
}

std::optional<std::filesystem::path> pasta_documentos() {
#ifdef _WIN32
  PWSTR caminho = nullptr;
  const HRESULT r = SHGetKnownFolderPath(FOLDERID_Documents, KF_FLAG_DEFAULT, nullptr, &caminho);
  std::optional<std::filesystem::path> pasta;
  if (SUCCEEDED(r) && caminho && *caminho) pasta = std::filesystem::path(caminho);
  CoTaskMemFree(caminho);  // freed even when the call failed
  return pasta;
#else
  try {
    // "Documents" in English whatever the system's language: that is the folder's name on disk.
    return pasta_home() / "Documents";
  } catch (const ErroFalha&) {
    return std::nullopt;
  }
#endif
}

}  // namespace plataforma
