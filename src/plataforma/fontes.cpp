#include "plataforma/fontes.h"

#ifndef _WIN32
#include <fontconfig/fontconfig.h>
#endif

namespace plataforma {

#ifdef _WIN32

std::string familia_instalada(const std::string& nome) {
  return nome;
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

#endif

}  // namespace plataforma
