#pragma once
// The system's lower-case mapping of one UTF-16 unit at a time, as a table
// made once: the UTF-8 and UTF-16 forms of a search text compare through it.
// Surrogates map to themselves, so that a pair compares exactly.
#include <cstdint>
#include <vector>

using UnitLowering = std::vector<char16_t>;  // 65,536 entries

inline UnitLowering identityUnitLowering() {
  UnitLowering map(0x10000);
  for (std::uint32_t u = 0; u < map.size(); ++u) map[u] = static_cast<char16_t>(u);
  return map;
}

inline bool isSurrogate(std::uint32_t unit) { return unit >= 0xD800 && unit <= 0xDFFF; }
