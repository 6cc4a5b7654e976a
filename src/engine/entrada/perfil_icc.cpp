// sRGB by content: the profile's colorants, white point and curves against the colour library's
// own sRGB.
#include "engine/entrada/perfil_icc.h"

#include <lcms2.h>

#include <cmath>
#include <memory>

namespace engine {

namespace {

// XYZ colorants are stored as 16.16 fixed point and rounded differently by each profile maker;
// this is a few of their steps, far below the difference between any two real colour spaces.
constexpr double TOLERANCIA_XYZ = 0.002;
// Curves: the largest difference, on a 0-1 scale, at any of the sampled inputs (half of an 8-bit
// level).
constexpr double TOLERANCIA_CURVA = 0.002;

struct FecharPerfil {
  void operator()(void* p) const { cmsCloseProfile(p); }
};
using Perfil = std::unique_ptr<void, FecharPerfil>;

bool xyz_perto(const cmsCIEXYZ* a, const cmsCIEXYZ& b) {
  return a && std::fabs(a->X - b.X) <= TOLERANCIA_XYZ && std::fabs(a->Y - b.Y) <= TOLERANCIA_XYZ &&
         std::fabs(a->Z - b.Z) <= TOLERANCIA_XYZ;
}

bool curva_perto(const cmsToneCurve* a, const cmsToneCurve* b) {
  if (!a || !b) return false;
  for (int i = 0; i <= 256; ++i) {
    const float x = static_cast<float>(i) / 256.0f;
    if (std::fabs(cmsEvalToneCurveFloat(a, x) - cmsEvalToneCurveFloat(b, x)) > TOLERANCIA_CURVA) {
      return false;
    }
  }
  return true;
}

}  // namespace

bool perfil_e_srgb(const std::uint8_t* icc, std::size_t n) {
  if (!icc || n < 132 || n > 0xFFFFFFFFu) return false;
  const Perfil p(cmsOpenProfileFromMem(icc, static_cast<cmsUInt32Number>(n)));
  const Perfil srgb(cmsCreate_sRGBProfile());
  if (!p || !srgb || cmsGetColorSpace(p.get()) != cmsSigRgbData) return false;
  for (cmsTagSignature t : {cmsSigAToB0Tag, cmsSigAToB1Tag, cmsSigAToB2Tag, cmsSigBToA0Tag,
                            cmsSigBToA1Tag, cmsSigBToA2Tag}) {
    if (cmsIsTag(p.get(), t)) return false;
  }
  for (cmsTagSignature t : {cmsSigRedColorantTag, cmsSigGreenColorantTag, cmsSigBlueColorantTag}) {
    const auto* mio = static_cast<const cmsCIEXYZ*>(cmsReadTag(srgb.get(), t));
    if (!mio || !xyz_perto(static_cast<const cmsCIEXYZ*>(cmsReadTag(p.get(), t)), *mio)) {
      return false;
    }
  }
  // Version 2 sRGB profiles store the display's white (D65), version 4 ones the connection
  // space's (D50); both are sRGB. A profile without one means D50.
  const auto* branco = static_cast<const cmsCIEXYZ*>(cmsReadTag(p.get(), cmsSigMediaWhitePointTag));
  if (branco) {
    cmsCIEXYZ d65;
    cmsCIExyY xy_d65;
    cmsWhitePointFromTemp(&xy_d65, 6504);
    cmsxyY2XYZ(&d65, &xy_d65);
    if (!xyz_perto(branco, *cmsD50_XYZ()) && !xyz_perto(branco, d65)) return false;
  }
  for (cmsTagSignature t : {cmsSigRedTRCTag, cmsSigGreenTRCTag, cmsSigBlueTRCTag}) {
    if (!curva_perto(static_cast<const cmsToneCurve*>(cmsReadTag(p.get(), t)),
                     static_cast<const cmsToneCurve*>(cmsReadTag(srgb.get(), t)))) {
      return false;
    }
  }
  return true;
}

}  // namespace engine
