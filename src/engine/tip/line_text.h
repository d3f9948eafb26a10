#pragma once
// The text of the line that holds a match, as a user reads it: decoded in
// the form that matched, control characters as blanks, and cut to a length
// around the match so that the match always shows.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/match/form_finder.h"

// Decodes bytes of the system's ANSI code page.
using AnsiDecoder = std::function<std::u16string(std::string_view)>;

// The bytes of a line in one form, cut where the read was cut: a character
// the cut split is dropped, never shown as a wrong one.
struct LineBytes {
  std::string_view before, match, after;
  bool cutBefore = false, cutAfter = false;
};

// How the bytes of an ANSI match are read: where the code page and UTF-8
// spell the text alike (`sameAsUtf8`), as UTF-8 when the bytes are UTF-8,
// else in the code page.
struct LineDecoding {
  FormFinder::FormKind kind = FormFinder::FormKind::Ansi;
  bool sameAsUtf8 = false;
  AnsiDecoder ansi;
};

// The line's characters, and where the match stands among them.
struct DecodedLine {
  std::u16string text;
  std::size_t matchFrom = 0, matchLength = 0;  // UTF-16 units
  bool cutBefore = false, cutAfter = false;    // the line goes on past the text
};
DecodedLine decodeLine(const LineBytes& bytes, const LineDecoding& decoding);

// Whether the bytes are UTF-8 throughout.
bool isUtf8(std::string_view bytes);

// Control characters (C0, DEL, C1) as blanks, so that a tab or a NUL keeps
// its place and nothing moves the tip's text about.
void blankControls(std::u16string& text);

inline constexpr std::size_t TipCharacters = 120;
inline constexpr char16_t Ellipsis = u'\u2026';

// At most `limit` characters of the line around the match (a pair of
// surrogates one character), with an ellipsis where it was cut; the match's
// start always shows.
std::u16string cutAroundMatch(const DecodedLine& line, std::size_t limit = TipCharacters);

// What the tip says: "line N: ", "paragraph N: " or, for a file of binary
// bytes, "offset 0xHHHH: ", then the cut line.
enum class MatchPlace { Line, Paragraph, Offset };
std::u16string tipText(MatchPlace place, std::uint64_t number, const DecodedLine& line);
