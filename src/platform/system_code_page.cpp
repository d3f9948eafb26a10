#include "platform/system_code_page.h"

#include <windows.h>

CodePageFacts systemCodePageFacts() {
  CodePageFacts facts;
  CharLowerBuffA(reinterpret_cast<char*>(facts.lower.data()), static_cast<DWORD>(facts.lower.size()));
  CPINFO info{};
  if (GetACP() == CP_UTF8) {
    facts.kind = CodePageKind::Utf8;
  } else if (GetCPInfo(CP_ACP, &info) && info.MaxCharSize > 1) {
    facts.kind = CodePageKind::DoubleByte;
    for (unsigned b = 0; b < 256; ++b) facts.leadByte[b] = IsDBCSLeadByte(static_cast<BYTE>(b)) != FALSE;
  }
  return facts;
}

void lowerInPlace(unsigned char* bytes, std::size_t count) {
  if (count > 0) CharLowerBuffA(reinterpret_cast<char*>(bytes), static_cast<DWORD>(count));
}

void lowerInPlace(std::string& text) { lowerInPlace(reinterpret_cast<unsigned char*>(text.data()), text.size()); }
