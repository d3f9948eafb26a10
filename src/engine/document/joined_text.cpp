/*
 * Text is copied only as far as it fits, while blanks are kept as one byte and a count, which
 * later calls write out first so that the order holds.
 */
#include "engine/document/joined_text.h"

#include <algorithm>
#include <cstring>

void JoinedText::writeInto(unsigned char* buffer, std::size_t capacity) {
  buffer_ = buffer;
  capacity_ = capacity;
  written_ = 0;
}

// With 10 blanks held and room for 4, this writes 4, keeps 6 and returns false; text() then takes
// nothing, and its caller must offer the same bytes again.
bool JoinedText::flush() {
  if (held_ == 0) return true;
  const std::size_t n = std::min<std::size_t>(held_, room());
  std::memset(buffer_ + written_, heldByte_, n);
  written_ += n;
  held_ -= static_cast<std::uint32_t>(n);
  return held_ == 0;
}

std::size_t JoinedText::text(const unsigned char* bytes, std::size_t size) {
  if (!flush()) return 0;
  const std::size_t n = std::min(size, room());
  std::memcpy(buffer_ + written_, bytes, n);
  written_ += n;
  return n;
}

void JoinedText::endParagraph() {
  ++paragraphs_;
  lineBreak();
}

void JoinedText::blanks(unsigned char byte, std::uint32_t count) {
  // Its reader adds blanks only once everything held back is written, so
  // nothing of another kind is ever held here.
  if (held_ > 0 && heldByte_ != byte && !flush()) return;
  heldByte_ = byte;
  held_ += count;
  flush();
}

void JoinedText::reset() {
  held_ = 0;
  paragraphs_ = 0;
  written_ = 0;
}
