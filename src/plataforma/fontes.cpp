// Asking the system's font matcher which family a name resolves to and which characters no font
// has.
#include "plataforma/fontes.h"

#ifndef _WIN32
#include <fontconfig/fontconfig.h>

#include <map>
#include <memory>
#include <mutex>
#endif

namespace plataforma {

#ifdef _WIN32

std::string familia_instalada(const std::string& nome) {
  return nome;
}

std::u32string sem_fonte(const std::u32string&, const std::string&) {
  return {};
}

#else

std::string familia_instalada(const std::string& nome) {
  FcPattern* p = FcNameParse(reinterpret_cast<const FcChar8*>(nome.c_str()));
  if (!p) return nome;
  FcConfigSubstitute(nullptr, p, FcMatchPattern);
  FcDefaultSubstitute(p);
  FcResult r = FcResultNoMatch;
  FcPattern* achada = FcFontMatch(nullptr, p, &r);
  FcPatternDestroy(p);
  if (!achada) return nome;
  FcChar8* familia = nullptr;
  std::string resposta = nome;
  if (FcPatternGetString(achada, FC_FAMILY, 0, &familia) == FcResultMatch && familia) {
    resposta = reinterpret_cast<const char*>(familia);
  }
  FcPatternDestroy(achada);
  return resposta.empty() ? nome : resposta;
}

namespace {

using Conjunto = std::unique_ptr<FcCharSet, decltype(&FcCharSetDestroy)>;

// Every character some installed font has, gathered once: fonts installed while the program runs
// are not seen until it starts again, as the renderer's own list.
const FcCharSet* do_sistema() {
  static const Conjunto todos = [] {
    Conjunto c(FcCharSetCreate(), &FcCharSetDestroy);
    FcPattern* p = FcPatternCreate();
    FcObjectSet* campos = FcObjectSetBuild(FC_CHARSET, nullptr);
    FcFontSet* fontes = p && campos ? FcFontList(nullptr, p, campos) : nullptr;
    for (int i = 0; fontes && i < fontes->nfont; ++i) {
      FcCharSet* dela = nullptr;
      if (FcPatternGetCharSet(fontes->fonts[i], FC_CHARSET, 0, &dela) == FcResultMatch && dela) {
        FcCharSetMerge(c.get(), dela, nullptr);
      }
    }
    if (fontes) FcFontSetDestroy(fontes);
    if (campos) FcObjectSetDestroy(campos);
    if (p) FcPatternDestroy(p);
    return c;
  }();
  return todos.get();
}

// The characters of a font file (its first face), read once per file; null when it cannot be read.
const FcCharSet* do_arquivo(const std::string& arquivo) {
  static std::mutex mutex;
  static std::map<std::string, Conjunto> lidos;
  std::lock_guard trava(mutex);
  if (const auto it = lidos.find(arquivo); it != lidos.end()) return it->second.get();
  Conjunto c(nullptr, &FcCharSetDestroy);
  int faces = 0;
  if (FcPattern* p =
          FcFreeTypeQuery(reinterpret_cast<const FcChar8*>(arquivo.c_str()), 0, nullptr, &faces)) {
    FcCharSet* dela = nullptr;
    if (FcPatternGetCharSet(p, FC_CHARSET, 0, &dela) == FcResultMatch && dela) {
      c.reset(FcCharSetCopy(dela));
    }
    FcPatternDestroy(p);
  }
  return lidos.emplace(arquivo, std::move(c)).first->second.get();
}

}  // namespace

std::u32string sem_fonte(const std::u32string& caracteres, const std::string& arquivo) {
  const FcCharSet* sistema = do_sistema();
  const FcCharSet* proprio = arquivo.empty() ? nullptr : do_arquivo(arquivo);
  std::u32string faltam;
  for (const char32_t c : caracteres) {
    if (proprio && FcCharSetHasChar(proprio, c)) continue;
    if (sistema && FcCharSetHasChar(sistema, c)) continue;
    if (faltam.find(c) == std::u32string::npos) faltam += c;
  }
  return faltam;
}

#endif

}  // namespace plataforma
