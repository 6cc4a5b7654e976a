// Asking the system's font matcher which family a name resolves to and which characters no font
// has.
#include "plataforma/fontes.h"

#include <map>
#include <memory>
#include <mutex>

#ifdef _WIN32
#include <windows.h>

#include <cstddef>
#include <fstream>
#include <iterator>
#include <set>
#include <vector>

#include "plataforma/mapa_de_caracteres.h"
#include "plataforma/plataforma.h"
#else
#include <fontconfig/fontconfig.h>
#endif

namespace plataforma {

#ifdef _WIN32

std::string familia_instalada(const std::string& nome) {
  return nome;
}

namespace {

int CALLBACK anotar_familia(const LOGFONTW* lf, const TEXTMETRICW*, DWORD, LPARAM dado) {
  // "@Name" is the same family set for vertical writing.
  if (lf->lfFaceName[0] != L'@')
    reinterpret_cast<std::set<std::wstring>*>(dado)->insert(lf->lfFaceName);
  return 1;
}

// Every character some installed font has, asked of the system's font list once: the text
// renderer falls back through the same fonts. GDI answers in 16-bit units, so characters beyond
// them are never said to be missing.
const MapaDeCaracteres& do_sistema() {
  static const MapaDeCaracteres todos = [] {
    Faixas faixas;
    HDC dc = CreateCompatibleDC(nullptr);
    if (!dc) return MapaDeCaracteres(Faixas{{0, 0x10FFFF}});
    std::set<std::wstring> familias;
    LOGFONTW pedido{};
    pedido.lfCharSet = DEFAULT_CHARSET;
    EnumFontFamiliesExW(dc, &pedido, anotar_familia, reinterpret_cast<LPARAM>(&familias), 0);
    for (const std::wstring& familia : familias) {
      LOGFONTW lf{};
      lf.lfCharSet = DEFAULT_CHARSET;
      familia.copy(lf.lfFaceName, LF_FACESIZE - 1);
      HFONT fonte = CreateFontIndirectW(&lf);
      if (!fonte) continue;
      HGDIOBJ antes = SelectObject(dc, fonte);
      const DWORD tamanho = GetFontUnicodeRanges(dc, nullptr);
      if (tamanho >= sizeof(GLYPHSET)) {
        std::vector<std::byte> espaco(tamanho);
        auto* conjunto = reinterpret_cast<GLYPHSET*>(espaco.data());
        if (GetFontUnicodeRanges(dc, conjunto)) {
          for (DWORD i = 0; i < conjunto->cRanges; ++i) {
            const WCRANGE& r = conjunto->ranges[i];
            if (r.cGlyphs) faixas.emplace_back(r.wcLow, char32_t{r.wcLow} + r.cGlyphs - 1);
          }
        }
      }
      SelectObject(dc, antes);
      DeleteObject(fonte);
    }
    DeleteDC(dc);
    faixas.emplace_back(0x10000, 0x10FFFF);
    return MapaDeCaracteres(std::move(faixas));
  }();
  return todos;
}

// The characters of a font file, read once per file; none when it cannot be read.
const MapaDeCaracteres& do_arquivo(const std::string& arquivo) {
  static std::mutex mutex;
  static std::map<std::string, MapaDeCaracteres> lidos;
  std::lock_guard trava(mutex);
  if (const auto it = lidos.find(arquivo); it != lidos.end()) return it->second;
  std::ifstream f(caminho_fs(arquivo), std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
  return lidos.emplace(arquivo, mapa_de_caracteres(bytes)).first->second;
}

}  // namespace

std::u32string sem_fonte(const std::u32string& caracteres, const std::string& arquivo) {
  const MapaDeCaracteres& sistema = do_sistema();
  const MapaDeCaracteres* proprio = arquivo.empty() ? nullptr : &do_arquivo(arquivo);
  std::u32string faltam;
  for (const char32_t c : caracteres) {
    if (proprio && proprio->tem(c)) continue;
    if (sistema.tem(c)) continue;
    if (faltam.find(c) == std::u32string::npos) faltam += c;
  }
  return faltam;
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
