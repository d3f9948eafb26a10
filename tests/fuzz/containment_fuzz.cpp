// The fast containment test against the plain rule (std::search over the
// lower-cased copy), for random needles, contents and lower-case maps, with
// every kernel the processor has; and in code page 932, where a match must
// begin a character, against stepping from the first byte.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/containment.h"
#include "support/code_pages.h"
#include "support/lower_maps.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  // First byte: the map (identity, ASCII case, or folding a range to one
  // byte); second: the needle length; the rest: needle then content.
  const unsigned kind = data[0] % 3;
  LowerMap fold = kind == 1 ? asciiLowerMap() : identityLowerMap();
  if (kind == 2)
    for (unsigned c = data[0]; c < 256; c += 3) fold[c] = data[1];
  const std::size_t needleLength = std::min<std::size_t>(1 + data[1] % 40, size - 2);
  const std::string needle = applyLowerMap(std::string(reinterpret_cast<const char*>(data + 2), needleLength), fold);
  const std::string content(reinterpret_cast<const char*>(data + 2 + needleLength), size - 2 - needleLength);
  const bool expected = containsByPlainRule(content, needle, fold);
  const NeedleFinder finder(needle, fold);
  const auto* bytes = reinterpret_cast<const unsigned char*>(content.data());
  using K = NeedleFinder::Kernel;
  for (K k : {K::Best, K::Scalar, K::Sse2, K::Avx2}) {
    if (k == K::Avx2 && !NeedleFinder::processorHasAvx2()) continue;
    if (finder.foundWith(k, bytes, content.size()) != expected) std::abort();
  }
  static const CodePageFacts sjis = shiftJisFacts();
  const std::string rawNeedle(reinterpret_cast<const char*>(data + 2), needleLength);
  if (containsOnCharacterStart(content, NeedleFinder(rawNeedle, identityLowerMap()), sjis) !=
      foundOnCharacterStartBySteps(content, rawNeedle, sjis))
    std::abort();
  return 0;
}
