/*
 * Two stateless byte tests: one picks texts that also get a UTF-8 reading, the other checks what
 * precedes a match.
 */
#include "engine/match/utf8_reading.h"

#include "engine/match/text_forms.h"

bool isAlsoReadAsUtf8(std::string_view ansi, const CodePageFacts& facts) {
  if (facts.kind != CodePageKind::DoubleByte || ansi.empty()) return false;
  for (const char byte : ansi)
    if (static_cast<unsigned char>(byte) >= 0x80) return false;
  return true;
}

bool endsWithUtf8Character(const unsigned char* bytes, std::size_t from, std::size_t end) {
  if (end <= from) return false;
  if (bytes[end - 1] < 0x80) return true;
  // The token must fill the whole suffix: for E3 81 82, 81 82 fails as a stray byte, then all
  // three fit.
  for (std::size_t length = 2; length <= Utf8LookBehind && end - from >= length; ++length) {
    const Utf8Token token = utf8TokenAt(bytes + end - length, length);
    if (token.length == length) return true;
  }
  return false;
}
