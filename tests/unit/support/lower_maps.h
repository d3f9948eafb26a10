#pragma once
// Lower-case maps of real code pages, and the plain rule that the finder's
// ANSI form must agree with.
#include <algorithm>
#include <string>
#include <string_view>

#include "platform/code_page_facts.h"

// The text with every byte passed through the map.
inline std::string applyLowerMap(std::string_view text, const LowerMap& fold) {
  std::string lowered(text);
  for (char& c : lowered) c = static_cast<char>(fold[static_cast<unsigned char>(c)]);
  return lowered;
}

// The Western European code page (1252), as CharLowerBuffA lowers it.
inline LowerMap cp1252LowerMap() {
  LowerMap map = asciiLowerMap();
  for (unsigned c = 0xC0; c <= 0xDE; ++c)
    if (c != 0xD7) map[c] = static_cast<unsigned char>(c + 32);
  map[0x8A] = 0x9A;
  map[0x8C] = 0x9C;
  map[0x8E] = 0x9E;
  map[0x9F] = 0xFF;
  return map;
}

// The plain rule: std::search over the lowered copy of the content.
inline bool containsByPlainRule(std::string_view content, std::string_view needle, const LowerMap& fold) {
  const std::string lowered = applyLowerMap(content, fold);
  return std::search(lowered.begin(), lowered.end(), needle.begin(), needle.end()) != lowered.end();
}
