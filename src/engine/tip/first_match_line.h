#pragma once
// Finds a file's first match of any form of the search text, reading only as
// far as the piece that holds it, and then the line around it: counted by
// the line breaks of the form that matched, or, in a file of binary bytes
// (a NUL before the match and no UTF-16 mark), by the match's offset.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "engine/scan/stream_search.h"
#include "engine/tip/line_text.h"

// Reads up to `capacity` bytes from `offset` on; 0 at the end or on an error.
using ReadAtFn = std::function<std::size_t(std::uint64_t offset, unsigned char* buffer, std::size_t capacity)>;

// How far the line is read on either side of the match: enough for a tip,
// or the whole line (up to this) for the clipboard.
inline constexpr std::size_t TipReach = 2048;
inline constexpr std::size_t WholeLineReach = 4 * 1024 * 1024;

struct MatchLine {
  MatchPlace place = MatchPlace::Line;
  std::uint64_t number = 0;  // the line's, from 1, or the match's offset
  DecodedLine line;
};

// `search` looks for the text; `sameAsUtf8`: the finder has no UTF-8 form of
// its own, the text's UTF-8 bytes being its ANSI ones. None when the first
// `size` bytes hold no match or a read ends early.
std::optional<MatchLine> firstMatchLine(StreamSearch& search, bool sameAsUtf8, std::uint64_t size,
                                        const ReadAtFn& readAt, const AnsiDecoder& ansi, std::size_t reach);

// A text that can only be read forward from its start (a document's, as it
// is inflated), read at offsets: a read behind where it stands starts it
// again, one ahead passes over the text between. `restart` is false when
// the text cannot be had again.
using ForwardReadFn = std::function<std::size_t(unsigned char* buffer, std::size_t capacity)>;
ReadAtFn forwardReadAt(std::function<bool()> restart, ForwardReadFn read);

// A document's text, UTF-8 with its paragraphs on lines of their own: the
// first match's paragraph. `text` reads it at offsets.
std::optional<MatchLine> firstMatchParagraph(StreamSearch& search, bool sameAsUtf8, const ReadAtFn& text,
                                             std::size_t reach);
// The same for a text in memory.
std::optional<MatchLine> firstMatchParagraph(StreamSearch& search, bool sameAsUtf8, std::string_view text,
                                             std::size_t reach);
