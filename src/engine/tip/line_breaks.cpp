/*
 * Runs five line counters side by side over bytes heard in file order. A CR or LF reaches the byte
 * stream at once, and a UTF-16 stream when a zero byte stands beside it on the side its byte order
 * asks for. Offset and previous byte last between calls, so a break may straddle two of them.
 */
#include "engine/tip/line_breaks.h"

namespace {
constexpr std::size_t ByteStream = 0, LittleEndianStreams = 1, BigEndianStreams = 3;
}  // namespace

void LineBreaks::Stream::onBreak(bool cr, std::uint64_t start, std::uint64_t end) {
  // The LF of a CR LF ends the line the CR already counted.
  if (!cr && crEnd == start) {
    line.start = end;
    return;
  }
  ++line.number;
  line.start = end;
  if (cr) crEnd = end;
}

void LineBreaks::hear(const unsigned char* bytes, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i, ++offset_) {
    const unsigned char b = bytes[i];
    if (b == 0) heardNul_ = true;
    if (b == '\r' || b == '\n') {
      streams_[ByteStream].onBreak(b == '\r', offset_, offset_ + 1);
      // A big-endian unit ends with its low byte.
      if (previous_ == 0 && offset_ > 0)
        streams_[BigEndianStreams + ((offset_ - 1) & 1)].onBreak(b == '\r', offset_ - 1, offset_ + 1);
    } else if (b == 0 && (previous_ == '\r' || previous_ == '\n')) {
      // LF at 5 and NUL at 6 make a unit at 5, odd, so stream 2 gets a line start of 7.
      streams_[LittleEndianStreams + ((offset_ - 1) & 1)].onBreak(previous_ == '\r', offset_ - 1, offset_ + 1);
    }
    previous_ = b;
  }
}

LineBreaks::Line LineBreaks::lineOf(FormFinder::FormKind kind, std::uint64_t at) const {
  switch (kind) {
    case FormFinder::FormKind::Utf16Le:
      return streams_[LittleEndianStreams + (at & 1)].line;
    case FormFinder::FormKind::Utf16Be:
      return streams_[BigEndianStreams + (at & 1)].line;
    default:
      return streams_[ByteStream].line;
  }
}
