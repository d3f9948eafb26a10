// The vector scan with SSE2: sixteen places at a time.
#include <algorithm>
#include <bit>
#include <cstdint>

#include "engine/match/form_kernels.h"
#include "engine/match/vector_target.h"

namespace sse2 {

// The same operations on blocks of 16 bytes, over SSE2 intrinsics.
struct Vectors {
  using Bytes = __m128i;
  static constexpr std::size_t Width = 16;
  KESTRUNE_TARGET("sse2") static Bytes splat(unsigned char value) { return _mm_set1_epi8(static_cast<char>(value)); }
  // Needs no alignment, but 16 readable bytes from the address on.
  KESTRUNE_TARGET("sse2") static Bytes load(const unsigned char* at) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
  }
  KESTRUNE_TARGET("sse2") static Bytes equal(Bytes x, Bytes y) { return _mm_cmpeq_epi8(x, y); }
  KESTRUNE_TARGET("sse2") static Bytes either(Bytes x, Bytes y) { return _mm_or_si128(x, y); }
  KESTRUNE_TARGET("sse2") static Bytes both(Bytes x, Bytes y) { return _mm_and_si128(x, y); }
  // One bit per byte, the first byte lowest, so only the low 16 bits can be set: matches at places
  // 0 and 3 give 0x0009.
  KESTRUNE_TARGET("sse2") static std::uint32_t mask(Bytes x) {
    return static_cast<std::uint32_t>(_mm_movemask_epi8(x));
  }
};

#define KESTRUNE_KERNEL KESTRUNE_TARGET("sse2")
#include "engine/match/form_kernel.inl"
#undef KESTRUNE_KERNEL

}  // namespace sse2
