// The compiler's vector types the placements' inner loops are written in, the multiply-add they
// share, and the choice between a loop's AVX2 copy and its baseline one. The baseline build is
// plain x86-64 (and the Windows build is made with it), so AVX2 is only ever reached through
// copies marked [[gnu::target("avx2")]] and chosen at run time.
#pragma once

#include <cstdint>

namespace engine::vetores {

using v16qu = std::uint8_t __attribute__((vector_size(16)));
using v16qi = char __attribute__((vector_size(16)));
using v16hi = std::int16_t __attribute__((vector_size(32)));
using v8hi = std::int16_t __attribute__((vector_size(16)));
using v8si = std::int32_t __attribute__((vector_size(32)));
using v4si = std::int32_t __attribute__((vector_size(16)));
using v4qu = std::uint8_t __attribute__((vector_size(4)));
using v8sf = float __attribute__((vector_size(32)));
using v2du = std::uint64_t __attribute__((vector_size(16)));
using v4sf = float __attribute__((vector_size(16)));
using v16hu = std::uint16_t __attribute__((vector_size(32)));
using v8hu = std::uint16_t __attribute__((vector_size(16)));
using v8qu = std::uint8_t __attribute__((vector_size(8)));

// (Vectors of 32 bytes go in and out by reference: passed by value they change the calling
// convention between the instruction sets' copies.)

// Products of neighbouring 16-bit values summed in pairs to 32 bits (what one multiply-add
// instruction does where the processor has it), added to `soma`.
struct SomaDePares {
  [[gnu::always_inline]] static inline void f(const v16hi& a, const v16hi& b, v8si& soma) {
#if defined(__SSE2__)
    // Every x86-64 processor has it for half the width; without it the products would be 32-bit
    // multiplies, which the baseline instruction set lacks.
    const v4si baixo =
        __builtin_ia32_pmaddwd128(__builtin_shufflevector(a, a, 0, 1, 2, 3, 4, 5, 6, 7),
                                  __builtin_shufflevector(b, b, 0, 1, 2, 3, 4, 5, 6, 7));
    const v4si alto =
        __builtin_ia32_pmaddwd128(__builtin_shufflevector(a, a, 8, 9, 10, 11, 12, 13, 14, 15),
                                  __builtin_shufflevector(b, b, 8, 9, 10, 11, 12, 13, 14, 15));
    soma += __builtin_shufflevector(baixo, alto, 0, 1, 2, 3, 4, 5, 6, 7);
#else
    const v8si pa =
        __builtin_convertvector(__builtin_shufflevector(a, a, 0, 2, 4, 6, 8, 10, 12, 14), v8si);
    const v8si ia =
        __builtin_convertvector(__builtin_shufflevector(a, a, 1, 3, 5, 7, 9, 11, 13, 15), v8si);
    const v8si pb =
        __builtin_convertvector(__builtin_shufflevector(b, b, 0, 2, 4, 6, 8, 10, 12, 14), v8si);
    const v8si ib =
        __builtin_convertvector(__builtin_shufflevector(b, b, 1, 3, 5, 7, 9, 11, 13, 15), v8si);
    soma += pa * pb + ia * ib;
#endif
  }
  // The same over two halves of eight, summed: a . pa + b . pb in pairs, four sums.
  [[gnu::always_inline]] static inline v4si dois(v8hi a, v8hi pa, v8hi b, v8hi pb) {
#if defined(__SSE2__)
    return __builtin_ia32_pmaddwd128(a, pa) + __builtin_ia32_pmaddwd128(b, pb);
#else
    const v16hi x =
        __builtin_shufflevector(a, b, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    const v16hi y =
        __builtin_shufflevector(pa, pb, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    v8si s = {0, 0, 0, 0, 0, 0, 0, 0};
    f(x, y, s);
    return __builtin_shufflevector(s, s, 0, 1, 2, 3) + __builtin_shufflevector(s, s, 4, 5, 6, 7);
#endif
  }
  // Sixteen bytes widened to 16 bits.
  [[gnu::always_inline]] static inline void alargar(const std::uint8_t* p, v16hi& saida) {
    v16qu b;
    __builtin_memcpy(&b, p, 16);
    saida = __builtin_convertvector(b, v16hi);
  }
  // Two rows' sums (32 bits) as 16-bit pairs, the first row's value beside the second's in each
  // channel, limited to what 16 bits hold.
  [[gnu::always_inline]] static inline void juntar(const v8si& a, const v8si& b, v16hi& saida) {
    const v8si menor = {-32768, -32768, -32768, -32768, -32768, -32768, -32768, -32768};
    const v8si maior = {32767, 32767, 32767, 32767, 32767, 32767, 32767, 32767};
    const v8hi ca = __builtin_convertvector(a < menor ? menor : (a > maior ? maior : a), v8hi);
    const v8hi cb = __builtin_convertvector(b < menor ? menor : (b > maior ? maior : b), v8hi);
    saida = __builtin_shufflevector(ca, cb, 0, 8, 1, 9, 2, 10, 3, 11, 4, 12, 5, 13, 6, 14, 7, 15);
  }
};

#if defined(__x86_64__) || defined(__i386__)
#define MARVESSA_COPIA_AVX2 1
// The same as one instruction; inlined where a whole loop is flattened into its AVX2 copy.
struct SomaDeParesAvx2 {
  [[gnu::target("avx2")]] static inline void f(const v16hi& a, const v16hi& b, v8si& soma) {
    soma += __builtin_ia32_pmaddwd256(a, b);
  }
  [[gnu::target("avx2")]] static inline v4si dois(v8hi a, v8hi pa, v8hi b, v8hi pb) {
    const v8si s = __builtin_ia32_pmaddwd256(
        __builtin_shufflevector(a, b, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15),
        __builtin_shufflevector(pa, pb, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15));
    return __builtin_shufflevector(s, s, 0, 1, 2, 3) + __builtin_shufflevector(s, s, 4, 5, 6, 7);
  }
  // One instruction, where the compiler would widen each half apart.
  [[gnu::target("avx2")]] static inline void alargar(const std::uint8_t* p, v16hi& saida) {
    v16qu b;
    __builtin_memcpy(&b, p, 16);
    saida = reinterpret_cast<v16hi>(__builtin_ia32_pmovzxbw256(reinterpret_cast<v16qi>(b)));
  }
  [[gnu::target("avx2")]] static inline void juntar(const v8si& a, const v8si& b, v16hi& saida) {
    // The pack works within each half of the register: [a0-a3 b0-b3 | a4-a7 b4-b7].
    const v16hi p = __builtin_ia32_packssdw256(a, b);
    saida = __builtin_shufflevector(p, p, 0, 4, 1, 5, 2, 6, 3, 7, 8, 12, 9, 13, 10, 14, 11, 15);
  }
};
#endif

// One premultiplied pixel from its four channels' sums: negative sums made zero and colour kept
// at most its alpha, which filters that overshoot each channel on its own could pass (colour
// above alpha would be more than full intensity, and blending would wrap it round to dark specks).
[[gnu::always_inline]] inline void guardar_pixel(v4si s, std::uint8_t* d) {
#if defined(__SSE2__)
  // Packed with saturation (negatives to 0, beyond 255 to 255), then the colour limited to the
  // alpha byte: the same result as limiting the 32-bit sums, in a few instructions.
  const v8hi curtos = __builtin_ia32_packssdw128(s, s);
  const v16qu bytes = reinterpret_cast<v16qu>(__builtin_ia32_packuswb128(curtos, curtos));
  const v16qu alfa =
      __builtin_shufflevector(bytes, bytes, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3);
  const v16qu limitados = bytes < alfa ? bytes : alfa;
  __builtin_memcpy(d, &limitados, 4);
#else
  const v4si zero = {0, 0, 0, 0}, cheio = {255, 255, 255, 255};
  s = s > zero ? s : zero;
  v4si alfa = __builtin_shufflevector(s, s, 3, 3, 3, 3);
  alfa = alfa < cheio ? alfa : cheio;
  s = s < alfa ? s : alfa;
  const v4qu bytes = __builtin_convertvector(s, v4qu);
  __builtin_memcpy(d, &bytes, 4);
#endif
}

// A loop's AVX2 copy where this processor runs it, else its baseline copy (`avx2` may be null
// where no such copy is built).
template <class F>
F por_processador(F avx2, F base) {
#if defined(MARVESSA_COPIA_AVX2)
  if (avx2 && __builtin_cpu_supports("avx2")) return avx2;
#endif
  return base;
}

}  // namespace engine::vetores
