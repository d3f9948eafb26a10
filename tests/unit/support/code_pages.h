#pragma once
// Code-page facts of real code pages, for tests that need more than one.
#include <cstddef>
#include <string_view>
#include <vector>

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

// Code page 936 (GBK), like 949 and 950: lead bytes 0x81-0xFE.
inline CodePageFacts gbkFacts() {
  CodePageFacts facts;
  facts.kind = CodePageKind::DoubleByte;
  facts.lower = asciiLowerMap();
  for (unsigned b = 0x81; b <= 0xFE; ++b) facts.leadByte[b] = true;
  return facts;
}

inline CodePageFacts utf8Facts() {
  CodePageFacts facts;
  facts.kind = CodePageKind::Utf8;
  facts.lower = asciiLowerMap();
  return facts;
}

// Where the characters of single-byte or double-byte text begin, found by
// stepping from the first byte: the plain rule that the rules which look back
// from one byte must agree with. Entry i
// is whether byte i begins a character; the last entry, the end, always does.
// A lead byte takes the next byte with it when that byte is 0x40 or more.
inline std::vector<bool> characterStartsBySteps(std::string_view text, const CodePageFacts& facts) {
  std::vector<bool> starts(text.size() + 1, false);
  for (std::size_t i = 0; i < text.size();) {
    starts[i] = true;
    const auto byte = static_cast<unsigned char>(text[i]);
    const bool pairs = facts.kind == CodePageKind::DoubleByte && facts.leadByte[byte] && i + 1 < text.size() &&
                       static_cast<unsigned char>(text[i + 1]) >= 0x40;
    i += pairs ? 2 : 1;
  }
  starts[text.size()] = true;
  return starts;
}

// The plain rule of the ANSI form for double-byte text: the needle's bytes at a
// character start.
inline bool foundOnCharacterStartBySteps(std::string_view content, std::string_view needle,
                                         const CodePageFacts& facts) {
  const std::vector<bool> starts = characterStartsBySteps(content, facts);
  for (std::size_t at = 0; at + needle.size() <= content.size(); ++at)
    if (starts[at] && content.substr(at, needle.size()) == needle) return true;
  return false;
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
