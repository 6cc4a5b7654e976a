// Asking the system's font matcher which family a name resolves to and which characters no font
// has.
#include "plataforma/fontes.h"

#ifdef _WIN32
#include <windows.h>

#include <algorithm>
#include <cstddef>
#include <set>
#include <utility>
#include <vector>
#else
#include <fontconfig/fontconfig.h>

#include <memory>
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

using Faixas = std::vector<std::pair<char32_t, char32_t>>;

// Every character some installed font has, as sorted, disjoint ranges, asked of the system's
// font list once: the text renderer falls back through the same fonts. GDI answers in 16-bit
// units, so characters beyond them are never said to be missing.
const Faixas& do_sistema() {
  static const Faixas todas = [] {
    Faixas faixas;
    HDC dc = CreateCompatibleDC(nullptr);
    if (!dc) return Faixas{{0, 0x10FFFF}};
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
    // Sorted and merged, so that one search finds a character.
    std::sort(faixas.begin(), faixas.end());
    Faixas juntas;
    for (const auto& f : faixas) {
      if (!juntas.empty() && f.first <= juntas.back().second + 1) {
        juntas.back().second = std::max(juntas.back().second, f.second);
      } else {
        juntas.push_back(f);
      }
    }
    return juntas;
  }();
  return todas;
}

bool no_sistema(char32_t c) {
  const Faixas& f = do_sistema();
  const auto depois = std::upper_bound(f.begin(), f.end(), c,
                                       [](char32_t v, const auto& r) { return v < r.first; });
  return depois != f.begin() && c <= std::prev(depois)->second;
}

}  // namespace

std::u32string sem_fonte(const std::u32string& caracteres) {
  std::u32string faltam;
  for (const char32_t c : caracteres) {
    if (!no_sistema(c) && faltam.find(c) == std::u32string::npos) faltam += c;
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

}  // namespace

std::u32string sem_fonte(const std::u32string& caracteres) {
  const FcCharSet* sistema = do_sistema();
  std::u32string faltam;
  for (const char32_t c : caracteres) {
    if (sistema && FcCharSetHasChar(sistema, c)) continue;
    if (faltam.find(c) == std::u32string::npos) faltam += c;
  }
  return faltam;
}

#endif

}  // namespace plataforma
