#pragma once
// Counts a file's lines as its bytes go by, in every form at once, since
// which form matched is known only at the match: the bytes themselves (the
// ANSI form and UTF-8, whose CR and LF are single bytes in every code page
// the system has) and UTF-16 units in either byte order at either parity.
// A line ends at CR LF, LF or a lone CR.
#include <array>
#include <cstddef>
#include <cstdint>

#include "engine/match/form_finder.h"

class LineBreaks {
 public:
  // The file's next `count` bytes.
  void hear(const unsigned char* bytes, std::size_t count);

  struct Line {
    std::uint64_t number = 1;  // from 1
    std::uint64_t start = 0;   // the file offset where it begins
  };
  // The line that the bytes heard so far end in, for a match of `kind`
  // beginning at file offset `at` (the parity of a UTF-16 match).
  Line lineOf(FormFinder::FormKind kind, std::uint64_t at) const;

  // Whether a NUL byte was among the bytes heard.
  bool heardNul() const { return heardNul_; }

 private:
  struct Stream {
    Line line;
    std::uint64_t crEnd = static_cast<std::uint64_t>(-1);  // where the last CR ended
    void onBreak(bool cr, std::uint64_t start, std::uint64_t end);
  };
  // Bytes; UTF-16 little-endian at even and odd offsets; big-endian the same.
  std::array<Stream, 5> streams_{};
  std::uint64_t offset_ = 0;
  int previous_ = -1;  // the byte before, or none
  bool heardNul_ = false;
};
