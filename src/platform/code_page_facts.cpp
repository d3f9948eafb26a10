#include "platform/code_page_facts.h"

namespace {

// The lowest second byte of any double-byte ANSI code page.
constexpr unsigned char FirstTrailByte = 0x40;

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

// Bytes of the character that begins at `offset` (< size).
std::size_t characterLength(const unsigned char* bytes, std::size_t offset, std::size_t size,
                            const CodePageFacts& facts) {
  if (facts.kind != CodePageKind::DoubleByte || !facts.leadByte[bytes[offset]]) return 1;
  return offset + 1 < size && bytes[offset + 1] >= FirstTrailByte ? 2 : 1;
}

const unsigned char* bytesOf(std::string_view text) { return reinterpret_cast<const unsigned char*>(text.data()); }

}  // namespace

LowerMap identityLowerMap() {
  LowerMap map{};
  for (std::size_t b = 0; b < map.size(); ++b) map[b] = static_cast<unsigned char>(b);
  return map;
}

LowerMap asciiLowerMap() {
  LowerMap map = identityLowerMap();
  for (unsigned c = 'A'; c <= 'Z'; ++c) map[c] = static_cast<unsigned char>(c - 'A' + 'a');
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

bool isCharacterStartAfter(const unsigned char* bytes, std::size_t knownStart, std::size_t offset,
                           const CodePageFacts& facts) {
  switch (facts.kind) {
    case CodePageKind::DoubleByte: {
      if (bytes[offset] < FirstTrailByte) return true;
      // A byte that is no lead byte ends a character, whether it stands alone
      // or is a second byte; from the byte after it, or from the known start,
      // the lead-byte values up to `offset` pair off.
      std::size_t start = offset;
      while (start > knownStart && facts.leadByte[bytes[start - 1]]) --start;
      return (offset - start) % 2 == 0;
    }
    case CodePageKind::Utf8:
      return !isUtf8Continuation(bytes[offset]);
    case CodePageKind::SingleByte:
      break;
  }
  return true;
}

bool isCharacterStart(std::string_view text, std::size_t offset, const CodePageFacts& facts) {
  return offset >= text.size() || isCharacterStartAfter(bytesOf(text), 0, offset, facts);
}

std::size_t findByte(std::string_view text, char byte, const CodePageFacts& facts, std::size_t from) {
  std::size_t knownStart = from;
  for (std::size_t at = text.find(byte, from); at != std::string_view::npos; at = text.find(byte, at + 1)) {
    if (isCharacterStartAfter(bytesOf(text), knownStart, at, facts)) return at;
    knownStart = at + 1;  // `at` is a second byte, so a character begins after it
  }
  return std::string_view::npos;
}

std::size_t findLastByte(std::string_view text, char byte, const CodePageFacts& facts) {
  std::size_t last = std::string_view::npos;
  for (std::size_t at = findByte(text, byte, facts); at != std::string_view::npos;
       at = findByte(text, byte, facts, at + characterLength(bytesOf(text), at, text.size(), facts)))
    last = at;
  return last;
}

bool endsWithByte(std::string_view text, char byte, const CodePageFacts& facts) {
  return !text.empty() && text.back() == byte && isCharacterStart(text, text.size() - 1, facts);
}
