#include "platform/code_page_facts.h"

namespace {

// The length a UTF-8 lead byte announces; 1 for anything that starts no
// longer sequence, so that a stray byte never holds the rest back.
std::size_t utf8SequenceLength(unsigned char lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 1;
}

bool isUtf8Continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

std::size_t wholeUtf8Prefix(const unsigned char* bytes, std::size_t count) {
  // Only the last three bytes can belong to a cut sequence.
  const std::size_t from = count > 3 ? count - 3 : 0;
  for (std::size_t i = count; i > from; --i) {
    const unsigned char byte = bytes[i - 1];
    if (isUtf8Continuation(byte)) continue;
    const std::size_t length = utf8SequenceLength(byte);
    return i - 1 + length > count ? i - 1 : count;
  }
  return count;
}

std::size_t wholeDoubleBytePrefix(const unsigned char* bytes, std::size_t count, const CodePageFacts& facts) {
  std::size_t whole = 0;
  for (std::size_t i = 0; i < count;) {
    i += facts.leadByte[bytes[i]] ? 2 : 1;
    if (i <= count) whole = i;
  }
  return whole;
}

}  // namespace

LowerMap identityLowerMap() {
  LowerMap map{};
  for (std::size_t b = 0; b < map.size(); ++b) map[b] = static_cast<unsigned char>(b);
  return map;
}

std::size_t wholeCharacterPrefix(const unsigned char* bytes, std::size_t count, const CodePageFacts& facts) {
  switch (facts.kind) {
    case CodePageKind::DoubleByte:
      return wholeDoubleBytePrefix(bytes, count, facts);
    case CodePageKind::Utf8:
      return wholeUtf8Prefix(bytes, count);
    case CodePageKind::SingleByte:
      break;
  }
  return count;
}
