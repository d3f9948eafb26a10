/*
 * Searches by trying each start position in turn and folding content bytes through the table as
 * they are compared, so the content is never copied.
 */
#include "engine/containment.h"

#include <cstddef>

LowerMap identityLowerMap() {
  LowerMap map{};
  for (std::size_t b = 0; b < map.size(); ++b) map[b] = static_cast<unsigned char>(b);
  return map;
}

std::string applyLowerMap(std::string_view text, const LowerMap& fold) {
  std::string lowered(text);
  for (char& c : lowered) c = static_cast<char>(fold[static_cast<unsigned char>(c)]);
  return lowered;
}

bool containsFolded(std::string_view content, std::string_view needle, const LowerMap& fold) {
  if (needle.empty()) return true;
  // Must stay ahead of the subtraction below, which would wrap to a huge unsigned value when the
  // needle is the longer one.
  if (needle.size() > content.size()) return false;
  const auto* text = reinterpret_cast<const unsigned char*>(content.data());
  const auto* want = reinterpret_cast<const unsigned char*>(needle.data());
  const std::size_t m = needle.size();
  const std::size_t lastStart = content.size() - m;
  for (std::size_t i = 0; i <= lastStart; ++i) {
    if (fold[text[i]] != want[0]) continue;
    std::size_t j = 1;
    while (j < m && fold[text[i + j]] == want[j]) ++j;
    if (j == m) return true;
  }
  return false;
}
