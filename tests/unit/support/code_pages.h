#pragma once
// Code-page facts of real code pages, for tests that need more than one.
#include "platform/code_page_facts.h"

// Code page 932 (Shift-JIS): lead bytes 0x81-0x9F and 0xE0-0xFC; single bytes
// lower as ASCII does.
inline CodePageFacts shiftJisFacts() {
  CodePageFacts facts;
  facts.kind = CodePageKind::DoubleByte;
  for (unsigned b = 'A'; b <= 'Z'; ++b) facts.lower[b] = static_cast<unsigned char>(b + 32);
  for (unsigned b = 0x81; b <= 0x9F; ++b) facts.leadByte[b] = true;
  for (unsigned b = 0xE0; b <= 0xFC; ++b) facts.leadByte[b] = true;
  return facts;
}

inline CodePageFacts utf8Facts() {
  CodePageFacts facts;
  facts.kind = CodePageKind::Utf8;
  for (unsigned b = 'A'; b <= 'Z'; ++b) facts.lower[b] = static_cast<unsigned char>(b + 32);
  return facts;
}
