/*
 * Lowers text by the rules of the system's ANSI code page. lowerInPlace asks for the page's facts
 * on every call and branches on its kind: a single-byte text goes to the system in one call, any
 * other through CodePageLowering, which is handed lowerCharacterBySystem. systemUnitLowering
 * shares nothing with that path: its table is built on the first call and kept.
 */
#include "platform/system_code_page.h"

#include <windows.h>

CodePageFacts systemCodePageFacts() {
  CodePageFacts facts;
  CharLowerBuffA(reinterpret_cast<char*>(facts.lower.data()), static_cast<DWORD>(facts.lower.size()));
  CPINFO info{};
  // UTF-8 is tested first because its characters also take more than one byte, so the next test
  // would call it double-byte.
  if (GetACP() == CP_UTF8) {
    facts.kind = CodePageKind::Utf8;
  } else if (GetCPInfo(CP_ACP, &info) && info.MaxCharSize > 1) {
    facts.kind = CodePageKind::DoubleByte;
    for (unsigned b = 0; b < 256; ++b) facts.leadByte[b] = IsDBCSLeadByte(static_cast<BYTE>(b)) != FALSE;
  }
  return facts;
}

const UnitLowering& systemUnitLowering() {
  static const UnitLowering map = [] {
    UnitLowering lowered = identityUnitLowering();
    // The counter is wider than a unit: a 16-bit one would wrap from 65,535 to 0 and never end the
    // loop.
    for (std::uint32_t u = 0; u < lowered.size(); ++u) {
      if (isSurrogate(u)) continue;
      wchar_t unit = static_cast<wchar_t>(u);
      CharLowerBuffW(&unit, 1);
      lowered[u] = static_cast<char16_t>(unit);
    }
    return lowered;
  }();
  return map;
}

void lowerInPlace(std::string& text) {
  if (text.empty()) return;
  const CodePageFacts facts = systemCodePageFacts();
  if (facts.kind == CodePageKind::SingleByte) {
    CharLowerBuffA(text.data(), static_cast<DWORD>(text.size()));
    return;
  }
  CodePageLowering(facts, lowerCharacterBySystem).lower(reinterpret_cast<unsigned char*>(text.data()), text.size());
}

std::size_t lowerCharacterBySystem(const unsigned char* character, std::size_t length, unsigned char* lowered) {
  const char* bytes = reinterpret_cast<const char*>(character);
  // Two units hold a surrogate pair, as a four-byte UTF-8 character needs.
  wchar_t wide[2];
  const int units = MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, bytes, static_cast<int>(length), wide, 2);
  if (units <= 0) return 0;
  CharLowerBuffW(wide, static_cast<DWORD>(units));
  // Filled first, so that `lowered` stays untouched whenever 0 is returned.
  char out[LongestCharacter];
  int written = 0;
  if (GetACP() == CP_UTF8) {
    // UTF-8 spells every character but a lone surrogate, and takes no
    // default-character arguments.
    written = WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, wide, units, out, sizeof out, nullptr, nullptr);
  } else {
    // No best fit: a look-alike is another character.
    BOOL usedDefault = FALSE;
    written = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide, units, out, sizeof out, nullptr, &usedDefault);
    if (usedDefault) return 0;
  }
  if (written <= 0) return 0;
  for (int i = 0; i < written; ++i) lowered[i] = static_cast<unsigned char>(out[i]);
  return static_cast<std::size_t>(written);
}
