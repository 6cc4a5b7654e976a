// Fuzz target: a layered mockup file read into its layer tree and, when small, composited, as a
// batch does with a PSD mockup.
#include <cstdint>
#include <span>

#include "engine/psd/composicao_psd.h"
#include "engine/psd/leitura_psd.h"

namespace {

// A smaller pixel budget than the program's: the program's would only measure the machine's
// memory under the fuzzer's own limit.
constexpr std::int64_t MAX_BYTES_FUZZ = 64 << 20;
// The compositor runs over the canvas once per group: small canvases keep each run quick.
constexpr std::int64_t MAX_PIXELS_COMPOSTOS = 250'000;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t n) {
  try {
    const engine::psd::DocumentoPsd doc =
        engine::psd::ler_psd(std::span<const std::uint8_t>(dados, n), MAX_BYTES_FUZZ);
    if (std::int64_t{doc.largura} * doc.altura <= MAX_PIXELS_COMPOSTOS) engine::psd::compor(doc);
  } catch (const engine::psd::ErroPsd&) {
  }
  return 0;
}
