/*
 * Turns the raw bytes around a match into the short text a tip shows. decodeLine decodes the bytes
 * before, in and after the match separately and joins them, so that the match's place is known in
 * UTF-16 units. tipText puts the line, paragraph or offset in front and lets cutAroundMatch pick a
 * window counted in characters. The cut flags travel from LineBytes through DecodedLine to the
 * ellipses.
 */
#include "engine/tip/line_text.h"

#include <algorithm>
#include <vector>

#include "engine/match/text_forms.h"

namespace {

using FormKind = FormFinder::FormKind;
constexpr char16_t Replacement = u'\uFFFD';

void appendCharacter(std::u16string& out, std::uint32_t c) {
  if (c >= 0x10000) {
    // U+1F600 less 0x10000 is 0xF600: its top bits, 0x3D, give D83D and its low ten, 0x200, give
    // DE00.
    c -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
  } else {
    out.push_back(static_cast<char16_t>(c));
  }
}

bool isContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// UTF-8 cut at a read's ends: continuation bytes at the front belong to a
// character before the cut, and a sequence the back cut ends early to one
// after it.
std::string_view trimUtf8(std::string_view bytes, bool front, bool back) {
  if (front) {
    std::size_t skip = 0;
    while (skip < bytes.size() && skip < 3 && isContinuation(static_cast<unsigned char>(bytes[skip]))) ++skip;
    bytes.remove_prefix(skip);
  }
  if (back) {
    // Looks back for the lead byte: E2 82 at the end needs three bytes and has two, so both go,
    // while E2 82 AC stays whole.
    for (std::size_t k = 1; k <= 3 && k <= bytes.size(); ++k) {
      const auto b = static_cast<unsigned char>(bytes[bytes.size() - k]);
      if (isContinuation(b)) continue;
      const std::size_t need = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
      if (need > k) bytes.remove_suffix(k);
      break;
    }
  }
  return bytes;
}

std::u16string fromUtf8(std::string_view bytes) {
  std::u16string out;
  const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
  for (std::size_t i = 0; i < bytes.size();) {
    const Utf8Token token = utf8TokenAt(b + i, bytes.size() - i);
    appendCharacter(out, token.value >= RawByteToken ? Replacement : token.value);
    i += token.length;
  }
  return out;
}

std::u16string fromUtf16(std::string_view bytes, bool bigEndian) {
  std::u16string out;
  // An odd byte at the end is half a unit and is dropped.
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    const auto lo = static_cast<unsigned char>(bytes[i + (bigEndian ? 1 : 0)]);
    const auto hi = static_cast<unsigned char>(bytes[i + (bigEndian ? 0 : 1)]);
    out.push_back(static_cast<char16_t>(lo | (hi << 8)));
  }
  return out;
}

// UTF-16 cut between the two halves of a pair: the lone half goes.
void trimUtf16(std::u16string& text, bool front, bool back) {
  if (front && !text.empty() && text.front() >= 0xDC00 && text.front() <= 0xDFFF) text.erase(0, 1);
  if (back && !text.empty() && text.back() >= 0xD800 && text.back() <= 0xDBFF) text.pop_back();
}

bool isLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

}  // namespace

bool isUtf8(std::string_view bytes) {
  const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
  for (std::size_t i = 0; i < bytes.size();) {
    const Utf8Token token = utf8TokenAt(b + i, bytes.size() - i);
    if (token.value >= RawByteToken) return false;
    i += token.length;
  }
  return true;
}

void blankControls(std::u16string& text) {
  for (char16_t& c : text)
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) c = u' ';
}

DecodedLine decodeLine(const LineBytes& bytes, const LineDecoding& decoding) {
  DecodedLine line;
  line.cutBefore = bytes.cutBefore;
  line.cutAfter = bytes.cutAfter;
  std::u16string before, match, after;
  switch (decoding.kind) {
    case FormKind::Utf16Le:
    case FormKind::Utf16Be: {
      const bool big = decoding.kind == FormKind::Utf16Be;
      before = fromUtf16(bytes.before, big);
      match = fromUtf16(bytes.match, big);
      after = fromUtf16(bytes.after, big);
      // Only the outer ends are trimmed: halves of a pair parted at the match's edge meet again
      // when the three parts are joined.
      trimUtf16(before, bytes.cutBefore, false);
      trimUtf16(after, false, bytes.cutAfter);
      break;
    }
    case FormKind::Utf8:
    case FormKind::Ansi: {
      const std::string_view front = trimUtf8(bytes.before, bytes.cutBefore, false);
      const std::string_view back = trimUtf8(bytes.after, false, bytes.cutAfter);
      // One reading serves all three parts. The trimmed ends are tested, since a character the
      // read cut would otherwise make UTF-8 text fail.
      const bool utf8 = decoding.kind == FormKind::Utf8 ||
                        (decoding.sameAsUtf8 && isUtf8(front) && isUtf8(bytes.match) && isUtf8(back));
      if (utf8 || !decoding.ansi) {
        before = fromUtf8(front);
        match = fromUtf8(bytes.match);
        after = fromUtf8(back);
      } else {
        // The untrimmed bytes go in, because what looks like a UTF-8 continuation byte can be a
        // whole letter in a code page.
        before = decoding.ansi(bytes.before);
        match = decoding.ansi(bytes.match);
        after = decoding.ansi(bytes.after);
      }
      break;
    }
  }
  line.text = before + match + after;
  // Both values still hold after blankControls, which swaps one unit for one.
  line.matchFrom = before.size();
  line.matchLength = match.size();
  blankControls(line.text);
  return line;
}

std::u16string cutAroundMatch(const DecodedLine& line, std::size_t limit) {
  // Where each character begins, so that a pair is never split.
  std::vector<std::size_t> starts;
  // Unit 0 counts even when it is a lone low half, so that the first start is 0 and no unit is
  // lost.
  for (std::size_t i = 0; i < line.text.size(); ++i)
    if (i == 0 || !isLowSurrogate(line.text[i])) starts.push_back(i);
  const std::size_t count = starts.size();
  const auto characterAt = [&](std::size_t unit) {
    return static_cast<std::size_t>(std::lower_bound(starts.begin(), starts.end(), unit) - starts.begin());
  };
  const std::size_t matchFrom = characterAt(line.matchFrom);
  const std::size_t matchTo = characterAt(line.matchFrom + line.matchLength);
  std::size_t from = 0, to = count;
  if (count > limit) {
    // The match in the middle of what shows, as far as the line allows.
    const std::size_t matchCount = matchTo - matchFrom;
    // With a limit of 120, a match of 20 characters gets 50 before it: at character 200 of 300 the
    // window is 150 to 270. A match as long as the limit or longer starts the window itself.
    const std::size_t side = matchCount < limit ? (limit - matchCount) / 2 : 0;
    from = matchFrom > side ? matchFrom - side : 0;
    to = std::min(count, from + limit);
    // Near the line's end the window slides back to stay full: for a match at 200 of 230, to is
    // 230 and from drops from 150 to 110.
    from = to - limit;
    from = std::min(from, matchFrom);
  }
  // The index count stands for the end of the text, which has no entry in starts.
  const auto unitOf = [&](std::size_t character) { return character < count ? starts[character] : line.text.size(); };
  std::u16string out;
  if (from > 0 || line.cutBefore) out.push_back(Ellipsis);
  out.append(line.text, unitOf(from), unitOf(to) - unitOf(from));
  if (to < count || line.cutAfter) out.push_back(Ellipsis);
  return out;
}

std::u16string tipText(MatchPlace place, std::uint64_t number, const DecodedLine& line) {
  std::u16string out;
  const auto appendAscii = [&out](const std::string& ascii) { out.append(ascii.begin(), ascii.end()); };
  switch (place) {
    case MatchPlace::Line:
      appendAscii("line " + std::to_string(number) + ": ");
      break;
    case MatchPlace::Paragraph:
      appendAscii("paragraph " + std::to_string(number) + ": ");
      break;
    case MatchPlace::Offset: {
      std::string hex;
      constexpr char Digits[] = "0123456789ABCDEF";
      // Pads to four digits: 0x1A gives 001A, 0 gives 0000, and 0x12345 keeps its five.
      for (std::uint64_t n = number; n > 0 || hex.size() < 4; n >>= 4) hex.insert(hex.begin(), Digits[n & 0xF]);
      appendAscii("offset 0x" + hex + ": ");
      break;
    }
  }
  out += cutAroundMatch(line);
  return out;
}
