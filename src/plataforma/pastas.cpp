// Per-user folders: data folder, home, Documents.
#include "plataforma/pastas.h"

#include <cstdlib>
#include <stdexcept>

#include "plataforma/plataforma.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <pwd.h>
#include <unistd.h>
#endif

namespace plataforma {

std::optional<std::string> variavel_ambiente(const char* nome) {
#ifdef _WIN32
  // The narrow getenv gives the ANSI code page; the wide one keeps accented user names intact.
  std::wstring wnome;
  for (const char* p = nome; *p; ++p) wnome.push_back(static_cast<wchar_t>(*p));
  const wchar_t* valor = _wgetenv(wnome.c_str());
  if (!valor) return std::nullopt;
  return texto_utf8(std::filesystem::path(valor));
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
  throw std::runtime_error("Nao foi possivel encontrar a pasta do usuario.");
}

}  // namespace plataforma
