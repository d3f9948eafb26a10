/*
 * Runs the search once from the start of a text, counting line breaks in the bytes it passes, then
 * goes back and reads a limited stretch on both sides of the match to decode as its line. Bytes
 * come through a function that reads at offsets, so files, document texts and texts in memory
 * share this path. A text that can only be read forward is adapted to it by restarting whenever an
 * earlier offset is asked for.
 */
#include "engine/tip/first_match_line.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/tip/line_breaks.h"

namespace {

using FormKind = FormFinder::FormKind;

bool isUtf16(FormKind kind) { return kind == FormKind::Utf16Le || kind == FormKind::Utf16Be; }

// Reads [from, to) whole, or less where the file ends early.
std::string readRange(const ReadAtFn& readAt, std::uint64_t from, std::uint64_t to) {
  std::string bytes(static_cast<std::size_t>(to - from), '\0');
  std::size_t got = 0;
  while (got < bytes.size()) {
    const std::size_t n = readAt(from + got, reinterpret_cast<unsigned char*>(bytes.data()) + got, bytes.size() - got);
    if (n == 0) break;
    got += n;
  }
  // Without this, the unread rest would stay in the line as NULs.
  bytes.resize(got);
  return bytes;
}

// Where the first line break of the form stands in the bytes after a match.
std::size_t lineEndIn(std::string_view after, FormKind kind) {
  // npos is the largest value, so a break that is missing loses to one that is found: "ab\r\ncd"
  // gives 2.
  if (!isUtf16(kind)) return std::min(after.find('\r'), after.find('\n'));
  const std::size_t low = kind == FormKind::Utf16Le ? 0 : 1;
  // Steps by whole units from the match's end. A byte 0x0A alone is no break: U+010A is 0A 01 in
  // little-endian order, and its high byte rules it out.
  for (std::size_t i = 0; i + 1 < after.size(); i += 2) {
    const char lo = after[i + low], hi = after[i + 1 - low];
    if (hi == 0 && (lo == '\r' || lo == '\n')) return i;
  }
  return std::string_view::npos;
}

}  // namespace

std::optional<MatchLine> firstMatchLine(StreamSearch& search, bool sameAsUtf8, std::uint64_t size,
                                        const ReadAtFn& readAt, const AnsiDecoder& ansi, std::size_t reach) {
  LineBreaks breaks;
  std::uint64_t offset = 0;
  const auto read = [&](unsigned char* buffer, std::size_t capacity) {
    const std::size_t got = readAt(offset, buffer, capacity);
    offset += got;
    return got;
  };
  const auto passed = [&breaks](const unsigned char* bytes, std::size_t count) { breaks.hear(bytes, count); };
  const std::optional<StreamSearch::FileMatch> match = search.firstMatch(size, read, passed);
  if (!match) return std::nullopt;

  MatchLine result;
  // UTF-16 text is full of NULs, so a byte-order mark exempts it; without the mark, a NUL before
  // the match makes it binary too.
  const bool binary = breaks.heardNul() && match->order == UnitOrder::Unmarked;
  // An even reach keeps a UTF-16 line on its units.
  reach &= ~static_cast<std::size_t>(1);
  // The file's first byte of the match's units.
  const std::uint64_t first = isUtf16(match->kind) ? match->start % 2 : 0;
  std::uint64_t lineStart = first;
  if (binary) {
    result.place = MatchPlace::Offset;
    result.number = match->start;
  } else {
    const LineBreaks::Line line = breaks.lineOf(match->kind, match->start);
    result.place = MatchPlace::Line;
    result.number = line.number;
    lineStart = line.start;
    // A byte-order mark is no character of the first line.
    if (lineStart == 0 && isUtf16(match->kind) && match->order != UnitOrder::Unmarked) lineStart = 2;
    if (lineStart == 0 && !isUtf16(match->kind) &&
        readRange(readAt, 0, std::min<std::uint64_t>(3, match->start)) == "\xEF\xBB\xBF")
      lineStart = 3;
  }
  // Never before the line's start, and on the match's units. With a reach of 2048 and a UTF-16
  // match at 5001, a line starting at 4001 is read from there; a binary file is read from 2953,
  // odd like the match.
  const std::uint64_t from = std::max(lineStart, match->start > reach ? match->start - reach : first);
  const std::uint64_t to = std::min<std::uint64_t>(size, match->end + reach);
  // These three ranges follow one another, so a forward-only text starts again at most once for
  // them.
  const std::string before = readRange(readAt, from, match->start);
  const std::string matched = readRange(readAt, match->start, match->end);
  std::string after = readRange(readAt, match->end, to);
  // A read that ends early ends the file (a document's text has no size).
  bool cutAfter = to < size && after.size() == to - match->end;
  // Binary bytes have no lines, so a break in them does not end the stretch. Elsewhere the line
  // ends at the break, and nothing of it is cut off.
  if (!binary) {
    const std::size_t lineEnd = lineEndIn(after, match->kind);
    if (lineEnd != std::string_view::npos) {
      after.resize(lineEnd);
      cutAfter = false;
    }
  }
  const LineBytes bytes{before, matched, after, from > lineStart, cutAfter};
  result.line = decodeLine(bytes, LineDecoding{match->kind, sameAsUtf8, ansi});
  return result;
}

ReadAtFn forwardReadAt(std::function<bool()> restart, ForwardReadFn read) {
  // The text comes through a buffer of its own, since its reader wants room
  // for a whole stretch whatever a caller asks for.
  struct Stream {
    std::function<bool()> restart;
    ForwardReadFn read;
    std::vector<unsigned char> buffer = std::vector<unsigned char>(64 * 1024);
    std::size_t begin = 0, end = 0;  // the buffer's bytes not taken yet
    std::uint64_t at = 0;            // the text's offset of buffer[begin]
    bool broken = false;
  };
  // Shared, because copies of the returned function must agree on where the one underlying reader
  // stands.
  auto stream = std::make_shared<Stream>();
  stream->restart = std::move(restart);
  stream->read = std::move(read);
  return [stream](std::uint64_t offset, unsigned char* out, std::size_t capacity) -> std::size_t {
    Stream& s = *stream;
    // The position starts at 0 without a restart, so the reader must already stand at its
    // beginning when this function is made. A failed restart is final: the position is then 0, and
    // no offset lies below it to try again.
    if (offset < s.at) {
      s.broken = !s.restart();
      s.at = 0;
      s.begin = s.end = 0;
    }
    while (!s.broken) {
      if (s.begin == s.end) {
        const std::size_t got = s.read(s.buffer.data(), s.buffer.size());
        if (got == 0) return 0;
        s.begin = 0;
        s.end = got;
      }
      const std::size_t held = s.end - s.begin;
      // Everything held lies before the offset and is dropped. For offset 70000, a full first
      // buffer of 65536 bytes goes, and 4464 bytes of the next are skipped.
      if (s.at + held <= offset) {
        s.at += held;
        s.begin = s.end;
        continue;
      }
      const auto skip = static_cast<std::size_t>(offset - s.at);
      s.begin += skip;
      s.at += skip;
      // Gives what the buffer holds, perhaps less than asked; callers must repeat until they have
      // enough or get 0.
      const std::size_t n = std::min(capacity, s.end - s.begin);
      std::memcpy(out, s.buffer.data() + s.begin, n);
      s.begin += n;
      s.at += n;
      return n;
    }
    return 0;
  };
}

std::optional<MatchLine> firstMatchParagraph(StreamSearch& search, bool sameAsUtf8, const ReadAtFn& text,
                                             std::size_t reach) {
  // The length is not known beforehand, so the largest size stands in and a read of 0 bytes ends
  // the text. No ANSI decoder is given, the text being UTF-8.
  std::optional<MatchLine> found = firstMatchLine(search, sameAsUtf8, UINT64_MAX, text, {}, reach);
  if (found) found->place = MatchPlace::Paragraph;
  return found;
}

std::optional<MatchLine> firstMatchParagraph(StreamSearch& search, bool sameAsUtf8, std::string_view text,
                                             std::size_t reach) {
  const ReadAtFn readAt = [text](std::uint64_t offset, unsigned char* buffer, std::size_t capacity) {
    // Must come before the subtraction below, which would wrap around for an offset past the end.
    if (offset >= text.size()) return std::size_t{0};
    const std::size_t n = std::min<std::size_t>(capacity, text.size() - static_cast<std::size_t>(offset));
    std::memcpy(buffer, text.data() + offset, n);
    return n;
  };
  return firstMatchParagraph(search, sameAsUtf8, readAt, reach);
}
