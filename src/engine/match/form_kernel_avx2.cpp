// The vector scan with AVX2: thirty-two places at a time.
#include <algorithm>
#include <bit>
#include <cstdint>

#include "engine/match/form_kernels.h"
#include "engine/match/vector_target.h"

namespace avx2 {

// The operations a scan needs on one block of 32 bytes, each a thin wrapper over an AVX2
// intrinsic.
struct Vectors {
  using Bytes = __m256i;
  static constexpr std::size_t Width = 32;
  KESTRUNE_TARGET("avx2") static Bytes splat(unsigned char value) { return _mm256_set1_epi8(static_cast<char>(value)); }
  // Takes any address, aligned or not, but reads 32 bytes, so all of them must be readable.
  KESTRUNE_TARGET("avx2") static Bytes load(const unsigned char* at) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
  }
  KESTRUNE_TARGET("avx2") static Bytes equal(Bytes x, Bytes y) { return _mm256_cmpeq_epi8(x, y); }
  KESTRUNE_TARGET("avx2") static Bytes either(Bytes x, Bytes y) { return _mm256_or_si256(x, y); }
  KESTRUNE_TARGET("avx2") static Bytes both(Bytes x, Bytes y) { return _mm256_and_si256(x, y); }
  // Bit i is the top bit of byte i: after equal, a lone match at place 5 gives 0x20.
  KESTRUNE_TARGET("avx2") static std::uint32_t mask(Bytes x) {
    return static_cast<std::uint32_t>(_mm256_movemask_epi8(x));
  }
};

#define KESTRUNE_KERNEL KESTRUNE_TARGET("avx2")
#include "engine/match/form_kernel.inl"
#undef KESTRUNE_KERNEL

}  // namespace avx2
