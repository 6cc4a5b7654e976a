// Whether an embedded colour profile is sRGB by what it does to colours, not by what it is called.
#pragma once

#include <cstddef>
#include <cstdint>

namespace engine {

// True when the ICC profile `icc` (n bytes) is an RGB matrix-and-curves profile whose primaries,
// white point and tone curves are sRGB's within a small tolerance, so that converting a photo with
// it leaves every pixel as it is. Its name plays no part: a linear profile called "sRGB" is not.
// False for any profile that cannot be read, and for one with lookup tables (those are what a
// converter would use, and they are not checked).
bool perfil_e_srgb(const std::uint8_t* icc, std::size_t n);

}  // namespace engine
