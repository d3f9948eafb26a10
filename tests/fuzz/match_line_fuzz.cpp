// The first match's line for random texts and contents, read in random
// pieces: the same line, number and text whatever the pieces, found exactly
// where the plain search finds the text, and a tip that shows the match.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/tip/first_match_line.h"
#include "engine/tip/line_text.h"
#include "support/memory_source.h"

namespace {

// Gives one unit per byte, so offsets in bytes and units agree; the cast keeps 0xE9 from
// sign-extending to 0xFFE9 where char is signed.
std::u16string fromLatin1(std::string_view bytes) {
  std::u16string text;
  for (const char c : bytes) text.push_back(static_cast<unsigned char>(c));
  return text;
}

// Runs a fresh StreamSearch over the content, so that calls differing only in the piece size can
// be compared.
std::optional<MatchLine> lineOf(const FormFinder& finder, std::size_t piece, const std::string& content) {
  StreamSearch search(finder, piece);
  const ReadAtFn readAt = [&](std::uint64_t offset, unsigned char* buffer, std::size_t capacity) {
    // Reading at or past the end gives zero bytes; returning here also keeps the subtraction below
    // from wrapping.
    if (offset >= content.size()) return std::size_t{0};
    const std::size_t n = std::min<std::size_t>(capacity, content.size() - static_cast<std::size_t>(offset));
    std::memcpy(buffer, content.data() + offset, n);
    return n;
  };
  return firstMatchLine(search, finder.form(FormFinder::FormKind::Utf8) == nullptr, content.size(), readAt, fromLatin1,
                        64);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Two bytes steer the run and a third is the shortest needle, so size - 2 below is at least 1.
  if (size < 3) return 0;
  // With data[0] = 10 the length is 3, but an input of 4 bytes cuts it to 2 and leaves the content
  // empty.
  const std::size_t needleLength = std::min<std::size_t>(1 + data[0] % 8, size - 2);
  const std::size_t piece = 1 + data[1] % 64;
  const std::string needleBytes(reinterpret_cast<const char*>(data + 2), needleLength);
  const std::string content(reinterpret_cast<const char*>(data + 2 + needleLength), size - 2 - needleLength);
  const SearchNeedle needle{fromLatin1(needleBytes), needleBytes, true};
  const FormFinder finder(textForms(needle, nullptr), identityLowerMap(), CodePageFacts{}, nullptr);

  const std::optional<MatchLine> inPieces = lineOf(finder, piece, content);
  // A piece one larger than the content takes it whole, and is not zero for empty content.
  const std::optional<MatchLine> whole = lineOf(finder, content.size() + 1, content);
  StreamSearch search(finder, piece);
  MemorySource source(content);
  if (inPieces.has_value() != search.found(content.size(), source.reader())) std::abort();
  if (inPieces.has_value() != whole.has_value()) std::abort();
  // Both runs agree that nothing matched; past here both optionals hold a value.
  if (!inPieces) return 0;
  if (inPieces->number != whole->number || inPieces->place != whole->place || inPieces->line.text != whole->line.text ||
      inPieces->line.matchFrom != whole->line.matchFrom)
    std::abort();
  const DecodedLine& line = inPieces->line;
  // Checked before substr, which would silently shorten a match running past the line's end.
  if (line.matchFrom + line.matchLength > line.text.size()) std::abort();
  const std::u16string matched = line.text.substr(line.matchFrom, line.matchLength);
  if (cutAroundMatch(line).find(matched) == std::u16string::npos) std::abort();
  return 0;
}
