#pragma once
// Code-page facts of real code pages, for tests that need more than one.
#include <cstddef>

#include "platform/code_page_facts.h"
#include "support/lower_maps.h"

// Code page 932 (Shift-JIS): lead bytes 0x81-0x9F and 0xE0-0xFC; single bytes
// lower as ASCII does.
inline CodePageFacts shiftJisFacts() {
  CodePageFacts facts;
  facts.kind = CodePageKind::DoubleByte;
  facts.lower = asciiLowerMap();
  for (unsigned b = 0x81; b <= 0x9F; ++b) facts.leadByte[b] = true;
  for (unsigned b = 0xE0; b <= 0xFC; ++b) facts.leadByte[b] = true;
  return facts;
}

inline CodePageFacts utf8Facts() {
  CodePageFacts facts;
  facts.kind = CodePageKind::Utf8;
  facts.lower = asciiLowerMap();
  return facts;
}

// What the system's lowering does to whole characters of a double-byte code
// page: single bytes through the map, two-byte characters left as they are.
inline void lowerDoubleByteText(const CodePageFacts& facts, unsigned char* bytes, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    if (facts.leadByte[bytes[i]]) {
      ++i;
      continue;
    }
    bytes[i] = facts.lower[bytes[i]];
  }
}
