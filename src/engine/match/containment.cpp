/*
 * Searches raw bytes for a needle that is already folded, folding the content only while
 * comparing. Building a NeedleFinder picks two needle positions whose bytes are likely to be rare;
 * every search then goes through findWith, which checks the bounds and chooses a kernel. The
 * vector kernels test both positions for a block of starts, confirm candidates with matchesAt and
 * leave the tail to scalarFrom. findOnCharacterStart wraps the finder for double-byte code pages,
 * refusing occurrences that begin inside a character.
 */
#include "engine/match/containment.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <limits>

#include "engine/match/vector_target.h"

namespace {

using namespace std::string_view_literals;

// Bytes of text and source code from the most to the least common; a byte
// not listed is taken as rare. The weights fall off like word frequencies do,
// so that a letter's two cases together still weigh less than a blank. The
// "sv" literal keeps its whole length: a string_view made from the bare
// literal would end at the embedded NUL, leaving out both NUL and 0xFF.
constexpr std::string_view CommonBytes =
    " etaoinsrhldcumfpgwybvkxjqzETAOINSRHLDCUMFPGWYBVKXJQZ\r\n\t.,;:()_=-/\"'*{}<>#0123456789\0\xff"sv;

unsigned commonness(unsigned char byte) { return byteCommonness(byte); }

bool cpuHasAvx2() {
#if defined(_MSC_VER)
  int info[4];
  __cpuid(info, 0);
  if (info[0] < 7) return false;
  __cpuid(info, 1);
  // The order matters: _xgetbv may run only once bit 27 shows that the system has enabled it. Mask
  // 6 asks whether both XMM and YMM registers are saved on a context switch.
  const bool osSavesAvx = (info[2] & (1 << 27)) && (info[2] & (1 << 28)) && ((_xgetbv(0) & 6) == 6);
  __cpuidex(info, 7, 0);
  return osSavesAvx && (info[1] & (1 << 5));
#else
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2");
#endif
}

}  // namespace

// The weight is 4096 divided by the one-based place in the list: a blank gets 4096, 'e' 2048 and
// 'E' 146.
unsigned byteCommonness(unsigned char byte) {
  const auto at = CommonBytes.find(static_cast<char>(byte));
  return at == std::string_view::npos ? 0 : 4096 / static_cast<unsigned>(at + 1);
}

std::string applyLowerMap(std::string_view text, const LowerMap& fold) {
  std::string lowered(text);
  for (char& c : lowered) c = static_cast<char>(fold[static_cast<unsigned char>(c)]);
  return lowered;
}

// The needle must already be folded with the same map, since its bytes are compared with mapped
// content bytes. An empty needle leaves both anchors at count 0, and findWith answers before using
// them.
NeedleFinder::NeedleFinder(std::string_view needle, const LowerMap& fold) : needle_(needle), fold_(fold) {
  if (needle_.empty()) return;
  // Score each needle position by how common its byte forms are together.
  struct Scored {
    Anchor anchor;
    unsigned long score;
  };
  auto score = [&](std::size_t offset) {
    Scored s{{offset, {}, 0}, 0};
    int forms = 0;
    for (unsigned b = 0; b < 256; ++b) {
      if (fold_[b] != static_cast<unsigned char>(needle_[offset])) continue;
      if (forms < 4) s.anchor.forms[static_cast<std::size_t>(forms)] = static_cast<unsigned char>(b);
      ++forms;
      // The added 1 makes each form cost something, so one unlisted byte scores below two.
      s.score += commonness(static_cast<unsigned char>(b)) + 1;
    }
    s.anchor.count = forms <= 4 ? forms : 0;
    // The worst score keeps such a position from being an anchor unless too few others exist.
    if (forms > 4) s.score = std::numeric_limits<unsigned long>::max();
    return s;
  };
  // One pass keeps the two lowest scores, the earlier position winning a tie. With an identity
  // map, "the" scores 1366, 410 and 2049, so the anchors are offsets 1 and 0.
  Scored best = score(0);
  Scored next = best;
  bool haveNext = false;
  for (std::size_t i = 1; i < needle_.size(); ++i) {
    const Scored s = score(i);
    if (s.score < best.score) {
      next = best;
      best = s;
      haveNext = true;
    } else if (!haveNext || s.score < next.score) {
      next = s;
      haveNext = true;
    }
  }
  first_ = best.anchor;
  // A one-byte needle has no second position, so the same anchor is tested twice.
  second_ = haveNext ? next.anchor : best.anchor;
}

// Reads a needle's length of bytes without a bound check, so callers must pass a start no later
// than lastStart.
bool NeedleFinder::matchesAt(const unsigned char* start) const {
  for (std::size_t j = 0; j < needle_.size(); ++j)
    if (fold_[start[j]] != static_cast<unsigned char>(needle_[j])) return false;
  return true;
}

// Tests the first anchor through the map, so it works for any number of forms. If start is already
// past lastStart, it returns NotFound.
std::size_t NeedleFinder::scalarFrom(const unsigned char* content, std::size_t start, std::size_t lastStart) const {
  const auto want = static_cast<unsigned char>(needle_[first_.offset]);
  for (std::size_t s = start; s <= lastStart; ++s)
    if (fold_[content[s + first_.offset]] == want && matchesAt(content + s)) return s;
  return NotFound;
}

KESTRUNE_TARGET("sse2")
std::size_t NeedleFinder::sse2(const unsigned char* content, std::size_t start, std::size_t lastStart) const {
  __m128i a[4], b[4];
  for (int k = 0; k < 4; ++k) {
    a[k] = _mm_set1_epi8(static_cast<char>(first_.forms[static_cast<std::size_t>(k)]));
    b[k] = _mm_set1_epi8(static_cast<char>(second_.forms[static_cast<std::size_t>(k)]));
  }
  std::size_t s = start;
  // A block runs only if all 16 starts are valid, which also keeps both loads inside the content.
  // With 100 bytes and a needle of 5, lastStart is 95 and six blocks cover starts 0 to 95, leaving
  // none for the tail.
  for (; s + 16 <= lastStart + 1; s += 16) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(content + s + first_.offset));
    const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(content + s + second_.offset));
    // Form 0 is compared unconditionally, which relies on findWith sending anchors of count 0 to
    // the scalar kernel.
    __m128i hitX = _mm_cmpeq_epi8(x, a[0]);
    for (int k = 1; k < first_.count; ++k) hitX = _mm_or_si128(hitX, _mm_cmpeq_epi8(x, a[k]));
    __m128i hitY = _mm_cmpeq_epi8(y, b[0]);
    for (int k = 1; k < second_.count; ++k) hitY = _mm_or_si128(hitY, _mm_cmpeq_epi8(y, b[k]));
    auto mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_and_si128(hitX, hitY)));
    // Bit i stands for start s + i. Taking the lowest bit first makes the returned occurrence the
    // earliest.
    while (mask) {
      const std::size_t at = s + static_cast<std::size_t>(std::countr_zero(mask));
      if (matchesAt(content + at)) return at;
      mask &= mask - 1;
    }
  }
  return scalarFrom(content, s, lastStart);
}

// The same steps as sse2 with 32 starts a block. It must run only on a processor with AVX2.
KESTRUNE_TARGET("avx2")
std::size_t NeedleFinder::avx2(const unsigned char* content, std::size_t start, std::size_t lastStart) const {
  __m256i a[4], b[4];
  for (int k = 0; k < 4; ++k) {
    a[k] = _mm256_set1_epi8(static_cast<char>(first_.forms[static_cast<std::size_t>(k)]));
    b[k] = _mm256_set1_epi8(static_cast<char>(second_.forms[static_cast<std::size_t>(k)]));
  }
  std::size_t s = start;
  for (; s + 32 <= lastStart + 1; s += 32) {
    const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(content + s + first_.offset));
    const __m256i y = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(content + s + second_.offset));
    __m256i hitX = _mm256_cmpeq_epi8(x, a[0]);
    for (int k = 1; k < first_.count; ++k) hitX = _mm256_or_si256(hitX, _mm256_cmpeq_epi8(x, a[k]));
    __m256i hitY = _mm256_cmpeq_epi8(y, b[0]);
    for (int k = 1; k < second_.count; ++k) hitY = _mm256_or_si256(hitY, _mm256_cmpeq_epi8(y, b[k]));
    auto mask = static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_and_si256(hitX, hitY)));
    while (mask) {
      const std::size_t at = s + static_cast<std::size_t>(std::countr_zero(mask));
      if (matchesAt(content + at)) return at;
      mask &= mask - 1;
    }
  }
  return scalarFrom(content, s, lastStart);
}

bool NeedleFinder::processorHasAvx2() {
  static const bool has = cpuHasAvx2();
  return has;
}

bool NeedleFinder::foundIn(const unsigned char* content, std::size_t size) const {
  return findWith(Kernel::Best, content, size, 0) != NotFound;
}

bool NeedleFinder::foundWith(Kernel kernel, const unsigned char* content, std::size_t size) const {
  return findWith(kernel, content, size, 0) != NotFound;
}

std::size_t NeedleFinder::find(const unsigned char* content, std::size_t size, std::size_t from) const {
  return findWith(Kernel::Best, content, size, from);
}

std::size_t NeedleFinder::findWith(Kernel kernel, const unsigned char* content, std::size_t size,
                                   std::size_t from) const {
  // Testing from first keeps size - from from wrapping around, and the second test does the same
  // for lastStart below.
  if (from > size || needle_.size() > size - from) return NotFound;
  if (needle_.empty()) return from;
  const std::size_t lastStart = size - needle_.size();
  // This overrides even an explicitly requested vector kernel, because the anchor's forms array is
  // incomplete or empty.
  if (first_.count == 0 || second_.count == 0) kernel = Kernel::Scalar;
  if (kernel == Kernel::Best) kernel = processorHasAvx2() ? Kernel::Avx2 : Kernel::Sse2;
  switch (kernel) {
    case Kernel::Avx2:
      return avx2(content, from, lastStart);
    case Kernel::Sse2:
      return sse2(content, from, lastStart);
    default:
      return scalarFrom(content, from, lastStart);
  }
}

// Builds a finder on each call, scanning the whole map for each needle byte; keep a NeedleFinder
// when searching many contents.
bool containsFolded(std::string_view content, std::string_view needle, const LowerMap& fold) {
  return NeedleFinder(needle, fold).foundIn(content);
}

std::size_t findOnCharacterStart(const NeedleFinder& finder, const unsigned char* content, std::size_t size,
                                 std::size_t from, const CodePageFacts& facts) {
  if (finder.size() == 0) return from <= size ? from : NeedleFinder::NotFound;
  std::size_t knownStart = from;
  // The search resumes one byte after a refused occurrence, since a valid one may overlap it. If
  // 0x83 is a lead byte, needle "A" in 83 41 41 is refused at 1 and accepted at 2.
  for (std::size_t at = finder.find(content, size, from); at != NeedleFinder::NotFound;
       at = finder.find(content, size, at + 1)) {
    if (isCharacterStartAfter(content, knownStart, at, facts)) return at;
    knownStart = at + 1;  // `at` is a second byte, so a character begins after it
  }
  return NeedleFinder::NotFound;
}

bool containsOnCharacterStart(std::string_view content, const NeedleFinder& finder, const CodePageFacts& facts) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(content.data());
  return findOnCharacterStart(finder, bytes, content.size(), 0, facts) != NeedleFinder::NotFound;
}
