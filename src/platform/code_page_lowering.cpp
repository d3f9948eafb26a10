#include "platform/code_page_lowering.h"

namespace {

// The lowest second byte of any double-byte ANSI code page.
constexpr unsigned char FirstTrailByte = 0x40;

constexpr std::uint32_t Known = 0x80000000u;

bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// A UTF-8 sequence as the standard allows it: no overlong form, no
// surrogate, nothing above U+10FFFF.
std::size_t validUtf8Length(const unsigned char* bytes, std::size_t count) {
  const unsigned char lead = bytes[0];
  std::size_t length = 0;
  unsigned char low = 0x80;  // the range of the second byte
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (count < length || bytes[1] < low || bytes[1] > high) return 0;
  for (std::size_t i = 2; i < length; ++i)
    if (!isContinuation(bytes[i])) return 0;
  return length;
}

std::uint32_t packed(const unsigned char* bytes, std::size_t length) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < length; ++i) value = value << 8 | bytes[i];
  return value;
}

void unpack(std::uint32_t value, unsigned char* bytes, std::size_t length) {
  for (std::size_t i = length; i > 0; --i) {
    bytes[i - 1] = static_cast<unsigned char>(value & 0xFF);
    value >>= 8;
  }
}

}  // namespace

std::size_t validCharacterLength(const unsigned char* bytes, std::size_t count, const CodePageFacts& facts) {
  if (bytes[0] < 0x80) return 1;
  switch (facts.kind) {
    case CodePageKind::Utf8:
      return validUtf8Length(bytes, count);
    case CodePageKind::DoubleByte:
      if (!facts.leadByte[bytes[0]]) return 1;  // a single-byte character (katakana in 932)
      return count >= 2 && bytes[1] >= FirstTrailByte ? 2 : 0;
    case CodePageKind::SingleByte:
      break;
  }
  return 1;
}

CodePageLowering::CodePageLowering(const CodePageFacts& facts, LowerCharacterFn lowerCharacter)
    : facts_(facts), lowerCharacter_(lowerCharacter) {}

void CodePageLowering::lower(unsigned char* bytes, std::size_t count) {
  for (std::size_t i = 0; i < count;) {
    if (bytes[i] < 0x80) {
      bytes[i] = facts_.lower[bytes[i]];
      ++i;
      continue;
    }
    const std::size_t length = validCharacterLength(bytes + i, count - i, facts_);
    if (length == 0) {
      ++i;  // no character begins here: the byte stays, the next one is looked at afresh
      continue;
    }
    lowerCharacter(bytes + i, length);
    i += length;
  }
}

std::uint32_t* CodePageLowering::cachedEntry(const unsigned char* character, std::size_t length) {
  switch (length) {
    case 1:
      return &single_[character[0]];
    case 2:
      if (double_.empty()) double_.resize(1u << 16);
      return &double_[packed(character, 2)];
    case 3:
      // A three-byte UTF-8 sequence carries 16 bits: its code point.
      if (triple_.empty()) triple_.resize(1u << 16);
      return &triple_[(character[0] & 0x0Fu) << 12 | (character[1] & 0x3Fu) << 6 | (character[2] & 0x3Fu)];
    default:
      return nullptr;  // four bytes, beyond U+FFFF: rare, so asked each time
  }
}

void CodePageLowering::lowerCharacter(unsigned char* character, std::size_t length) {
  std::uint32_t* entry = cachedEntry(character, length);
  if (entry != nullptr && *entry != 0) {
    unpack(*entry, character, length);
    return;
  }
  std::array<unsigned char, LongestCharacter> lowered{};
  if (lowerCharacter_(character, length, lowered.data()) == length)
    for (std::size_t i = 0; i < length; ++i) character[i] = lowered[i];
  if (entry != nullptr) *entry = Known | packed(character, length);
}
