/*
 * Runs searches over byte strings held in memory and checks where the first match lies and how the
 * tip shows it. A TipSearch turns one needle into its forms, a finder and a stream search; its
 * in() feeds the file's bytes through a read callback to firstMatchLine, and tip() passes the
 * result on to tipText. Tests that need only the match's offset and form call the stream search
 * directly. Others vary the piece and read sizes, since where the bytes are cut must not change
 * the answer.
 */
#include "engine/tip/first_match_line.h"

#include "engine/tip/line_text.h"
#include "support/code_pages.h"
#include "support/memory_source.h"
#include "support/unit_lowerings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>

namespace {

using FormKind = FormFinder::FormKind;

// Writes each unit low byte first, so U+0142 becomes 42 01. The byte order mark is left out unless
// asked for, which lets the tests cover marked and unmarked text.
std::string utf16le(std::u16string_view text, bool mark = false) {
  std::string bytes = mark ? "\xFF\xFE" : "";
  for (const char16_t u : text) {
    bytes.push_back(static_cast<char>(u & 0xFF));
    bytes.push_back(static_cast<char>(u >> 8));
  }
  return bytes;
}

// High byte first, and always after a mark, so big-endian text without one is not among the cases
// built here.
std::string utf16be(std::u16string_view text) {
  std::string bytes = "\xFE\xFF";
  for (const char16_t u : text) {
    bytes.push_back(static_cast<char>(u >> 8));
    bytes.push_back(static_cast<char>(u & 0xFF));
  }
  return bytes;
}

// Keeps the low byte of each unit, which is exact up to U+00FF; U+0142 would come out as 'B'.
std::string narrow(std::u16string_view text) { return std::string(text.begin(), text.end()); }

// Latin-1 stands for the ANSI code page: each byte its own character.
std::u16string fromLatin1(std::string_view bytes) {
  std::u16string text;
  // Without the cast a signed char would be sign-extended, and byte E9 would become U+FFE9 instead
  // of U+00E9.
  for (const char c : bytes) text.push_back(static_cast<unsigned char>(c));
  return text;
}

// A case-sensitive search for `text` in every form, its ANSI form Latin-1.
struct TipSearch {
  explicit TipSearch(std::u16string text, std::size_t piece = 64 * 1024)
      : needle{text, latin1Of(text), true},
        finder(textForms(needle, nullptr), identityLowerMap(), CodePageFacts{}, nullptr),
        search(finder, piece) {}

  // A single unit above 0xFF leaves the whole needle without an ANSI form, rather than with a form
  // that has one character replaced.
  static std::optional<std::string> latin1Of(std::u16string_view text) {
    for (const char16_t u : text)
      if (u > 0xFF) return std::nullopt;
    return narrow(text);
  }
  bool sameAsUtf8() const { return finder.form(FormKind::Utf8) == nullptr; }

  // readSize caps what a single read hands back, however much is asked for, so a test can imitate
  // a source that delivers less than the buffer holds.
  std::optional<MatchLine> in(std::string_view file, std::size_t reach = TipReach, std::size_t readSize = SIZE_MAX) {
    const ReadAtFn readAt = [&](std::uint64_t offset, unsigned char* buffer, std::size_t capacity) {
      // Must come before the subtraction below, which is unsigned and would wrap to a huge count
      // for an offset past the end.
      if (offset >= file.size()) return std::size_t{0};
      const std::size_t n = std::min({capacity, readSize, file.size() - static_cast<std::size_t>(offset)});
      std::memcpy(buffer, file.data() + offset, n);
      return n;
    };
    return firstMatchLine(search, sameAsUtf8(), file.size(), readAt, fromLatin1, reach);
  }
  // A search without a match gives "(none)", so a missed match fails as a plain text comparison
  // and no empty optional is read.
  std::u16string tip(std::string_view file, std::size_t reach = TipReach) {
    const std::optional<MatchLine> found = in(file, reach);
    return found ? tipText(found->place, found->number, found->line) : u"(none)";
  }

  // The order of these three members matters: they are initialised as declared, the finder from
  // the needle and the search from the finder.
  SearchNeedle needle;
  FormFinder finder;
  StreamSearch search;
};

struct TipCase {
  const char* what;
  std::u16string text;
  std::string file;
  std::u16string tip;
};

TEST(MatchLine, CountsEveryLineBreakInEveryForm) {
  const TipCase cases[] = {
      {"first byte, first line", u"needle", "needle one\ntwo", u"line 1: needle one"},
      {"LF", u"needle", "x\nneedle", u"line 2: needle"},
      {"CR LF", u"needle", "x\r\nneedle\r\ny", u"line 2: needle"},
      {"lone CR", u"needle", "x\rneedle\ry", u"line 2: needle"},
      {"CR CR", u"needle", "x\r\rneedle", u"line 3: needle"},
      {"LF CR", u"needle", "x\n\rneedle", u"line 3: needle"},
      {"CR LF LF", u"needle", "x\r\n\nneedle", u"line 3: needle"},
      {"every break", u"needle", "a\r\nb\nc\rd\r\n\r\nthe needle", u"line 6: the needle"},
      {"last line, last byte", u"needle", "a\nb\nend needle", u"line 3: end needle"},
      {"the first match of several", u"needle", "a\nneedle 1\nneedle 2", u"line 2: needle 1"},
      {"ANSI text of a non-ASCII needle", u"caf\u00E9", "x\ny caf\xE9 z", u"line 2: y caf\u00E9 z"},
      {"UTF-8 form", u"caf\u00E9", "x\r\nle caf\xC3\xA9 ici\r\n", u"line 2: le caf\u00E9 ici"},
      {"ASCII needle, UTF-8 line", u"needle", "n\xC3\xA9 needle", u"line 1: n\u00E9 needle"},
      {"ASCII needle, ANSI line", u"needle", "n\xE9 needle", u"line 1: n\u00E9 needle"},
      {"UTF-16LE, marked", u"needle", utf16le(u"one\r\ntwo needle\r\nthree", true), u"line 2: two needle"},
      {"UTF-16BE, marked", u"needle", utf16be(u"one\rtwo\nthree needle\n"), u"line 3: three needle"},
      {"UTF-16LE, first line after the mark", u"needle", utf16le(u"needle one\r\n", true), u"line 1: needle one"},
      {"UTF-16BE, first line after the mark", u"needle", utf16be(u"a needle"), u"line 1: a needle"},
      {"UTF-8, first line after the mark", u"needle", "\xEF\xBB\xBFthe needle\n", u"line 1: the needle"},
      {"UTF-16LE, unmarked", u"needle", utf16le(u"needle\u0142"), u"line 1: needle\u0142"},
      {"control characters as blanks", u"needle",
       "a\tneedle\x01"
       "b\x7F",
       u"line 1: a needle b "},
      {"binary: a NUL before", u"needle",
       std::string("\0\x01"
                   "abc needle def",
                   16),
       u"offset 0x0006:   abc needle def"},
      {"binary, UTF-16 string", u"needle", std::string("\0\0", 2) + utf16le(u"a needle"), u"offset 0x0006:  a needle"},
  };
  for (const TipCase& c : cases) {
    TipSearch search(c.text);
    // Both sides go through narrow, so this compares the low byte of each unit.
    EXPECT_EQ(narrow(search.tip(c.file)), narrow(c.tip)) << c.what;
  }
}

TEST(MatchLine, FindsTheEarliestMatchOfAnyForm) {
  struct FormCase {
    std::string file;
    std::uint64_t start;
    FormKind kind;
  };
  // Each file holds "ab" both as single bytes and as UTF-16LE, and the lower offset must win
  // whichever form it has. In the second, the single bytes start at 3 and the wide ones at 5.
  const FormCase cases[] = {
      {"x" + utf16le(u"ab") + " ab", 1, FormKind::Utf16Le},
      {"xx ab" + utf16le(u"ab"), 3, FormKind::Ansi},
      {utf16le(u"xxab") + "ab", 4, FormKind::Utf16Le},
  };
  for (const FormCase& c : cases) {
    TipSearch search(u"ab");
    MemorySource source(c.file);
    const auto match = search.search.firstMatch(c.file.size(), source.reader());
    ASSERT_TRUE(match) << c.file;
    EXPECT_EQ(match->start, c.start) << c.file;
    EXPECT_EQ(match->kind, c.kind) << c.file;
  }
  // A longer form's match that begins first but ends after a shorter one's,
  // whatever the pieces cut.
  const std::string late = std::string("x\0\0a\0yy", 7);
  // The needle is a NUL and an 'a'. Its single-byte form 00 61 covers offsets 2 to 3 and its wide
  // form 00 00 61 00 covers 1 to 4, so the match completed first is not the one to report. Pieces
  // of 1 to 8 bytes cut the seven bytes at each place and also take them whole.
  for (std::size_t piece = 1; piece <= 8; ++piece) {
    TipSearch search(std::u16string(u"\0a", 2), piece);
    MemorySource source(late);
    const auto match = search.search.firstMatch(late.size(), source.reader());
    ASSERT_TRUE(match) << piece;
    EXPECT_EQ(match->start, 1u) << piece;
    EXPECT_EQ(match->kind, FormKind::Utf16Le) << piece;
  }
  // Under a double-byte code page an ASCII text stands after a whole UTF-8
  // character, as the scan finds it, though the code page reads its first
  // letter as a second byte.
  const CodePageFacts shiftJis = shiftJisFacts();
  const SearchNeedle ascii{u"ab", std::string("ab"), true};
  const FormFinder doubleByte(textForms(ascii, nullptr), identityLowerMap(), shiftJis, nullptr);
  // With pieces of 4 bytes the first one ends between 'a' and 'b', so the match also has to
  // survive a cut. Read as Shift-JIS, the bytes pair up as E3 81 and 81 61, which swallows the
  // 'a'.
  StreamSearch afterUtf8(doubleByte, 4, {}, shiftJis);
  // The literal is split because 'a' and 'b' are hexadecimal digits and would be read as part of
  // the \x81 escape.
  const std::string kana =
      "\xE3\x81\x81"
      "ab";
  MemorySource kanaSource(kana);
  const auto inKana = afterUtf8.firstMatch(kana.size(), kanaSource.reader());
  ASSERT_TRUE(inKana);
  EXPECT_EQ(inKana->start, 3u);
  TipSearch utf8(u"\u00E9t\u00E9");
  const std::string file = "l'\xC3\xA9t\xC3\xA9";
  MemorySource source(file);
  const auto match = utf8.search.firstMatch(file.size(), source.reader());
  ASSERT_TRUE(match);
  EXPECT_EQ(match->start, 2u);
  // The end is exclusive: the needle takes five bytes from offset 2, so it ends at 7, the file's
  // size.
  EXPECT_EQ(match->end, file.size());
  EXPECT_EQ(match->kind, FormKind::Utf8);
}

TEST(MatchLine, CountsLinesAcrossEveryReadPiece) {
  const std::string ansi = "ab\ncd\r\nef needle gh\nij";
  const std::string wide = utf16le(u"ab\ncd\r\nef needle gh\nij", true);
  for (std::size_t piece = 1; piece <= 13; ++piece) {
    for (const std::size_t readSize : {std::size_t{1}, std::size_t{5}, SIZE_MAX}) {
      TipSearch search(u"needle", piece);
      // One search serves both files in turn, so nothing kept from the first may affect the
      // second.
      for (const std::string* file : {&ansi, &wide}) {
        const std::optional<MatchLine> found = search.in(*file, TipReach, readSize);
        ASSERT_TRUE(found) << "piece " << piece;
        EXPECT_EQ(found->number, 3u) << "piece " << piece << " reads " << readSize;
        EXPECT_EQ(narrow(found->line.text), "ef needle gh") << "piece " << piece << " reads " << readSize;
      }
    }
  }
}

TEST(MatchLine, CutsALongLineAroundTheMatch) {
  TipSearch search(u"needle");
  const std::string a(300, 'a'), b(300, 'b');
  const std::u16string both = search.tip("x\n" + a + "needle" + b + "\ny");

  // The shown text has room for 120 characters: 57 + 6 + 57 here, with the ellipses not counted.
  // When one side of the match is empty, as in the next two checks, the other side gets all 114.
  EXPECT_EQ(both, u"line 2: \u2026" + std::u16string(57, u'a') + u"needle" + std::u16string(57, u'b') + u"\u2026");
  EXPECT_EQ(search.tip("needle" + b), u"line 1: needle" + std::u16string(114, u'b') + u"\u2026");
  EXPECT_EQ(search.tip(a + "needle"), u"line 1: \u2026" + std::u16string(114, u'a') + u"needle");
  // Exactly 120 characters are not cut.
  EXPECT_EQ(search.tip(std::string(114, 'a') + "needle"), u"line 1: " + std::u16string(114, u'a') + u"needle");
}

TEST(MatchLine, ReadsALineLongerThanItsReachOnlyAroundTheMatch) {
  TipSearch search(u"needle");
  const std::string file = std::string(5000, 'a') + "needle" + std::string(5000, 'b');
  const std::optional<MatchLine> near = search.in(file);
  ASSERT_TRUE(near);
  EXPECT_TRUE(near->line.cutBefore);
  EXPECT_TRUE(near->line.cutAfter);
  // The reach applies to each side of the match separately, and the needle's own 6 bytes come on
  // top. This needs a TipReach below the 5000 letters on either side.
  EXPECT_EQ(near->line.text.size(), 2 * TipReach + 6);
  const std::optional<MatchLine> whole = search.in(file, WholeLineReach);
  ASSERT_TRUE(whole);
  EXPECT_FALSE(whole->line.cutBefore || whole->line.cutAfter);
  EXPECT_EQ(whole->line.text.size(), file.size());
  // A UTF-8 character that the reach cuts is dropped, not shown wrong.
  TipSearch utf8(u"n\u00E9e");
  std::string euros;
  for (int i = 0; i < 9; ++i) euros += "\xE2\x82\xAC";
  // A reach of 8 bytes takes in two whole euro signs of 3 bytes on each side and 2 bytes of a
  // third, which are left out.
  const std::optional<MatchLine> cut = utf8.in(euros +
                                                   "n\xC3\xA9"
                                                   "e" +
                                                   euros,
                                               8);
  ASSERT_TRUE(cut);
  EXPECT_EQ(cut->line.text,
            u"\u20AC\u20AC"
            u"n\u00E9e"
            u"\u20AC\u20AC");
}

TEST(MatchLine, SaysNothingOfAFileWithoutTheText) {
  TipSearch search(u"needle");
  EXPECT_FALSE(search.in("no such text\nhere"));
  EXPECT_FALSE(search.in(""));
}

TEST(MatchLine, NamesADocumentsParagraph) {
  TipSearch search(u"caf\u00E9");
  // The text is given whole here, in UTF-8, and an LF starts the next paragraph; the next test
  // uses the overload that takes a reader.
  const std::optional<MatchLine> found =
      firstMatchParagraph(search.search, search.sameAsUtf8(), "Title\nThe caf\xC3\xA9 opens\nEnd", TipReach);
  ASSERT_TRUE(found);
  EXPECT_EQ(tipText(found->place, found->number, found->line), u"paragraph 2: The caf\u00E9 opens");
}

TEST(MatchLine, ReadsAForwardOnlyTextAgainFromItsStartOnlyToGoBack) {
  TipSearch search(u"needle");
  const std::string text = "one\ntwo\nthe needle here\nfour";
  for (const std::size_t readSize : {std::size_t{1}, std::size_t{3}, SIZE_MAX}) {
    std::size_t at = 0, starts = 0;
    // The first callback goes back to the start and the second reads on from wherever the last
    // read stopped, so an earlier offset can be reached only by starting over.
    const ReadAtFn readAt = forwardReadAt(
        [&] {
          ++starts;
          at = 0;
          return true;
        },
        [&](unsigned char* buffer, std::size_t capacity) {
          const std::size_t n = std::min({capacity, readSize, text.size() - at});
          std::memcpy(buffer, text.data() + at, n);
          at += n;
          return n;
        });
    const std::optional<MatchLine> found = firstMatchParagraph(search.search, search.sameAsUtf8(), readAt, TipReach);
    ASSERT_TRUE(found) << readSize;
    EXPECT_EQ(tipText(found->place, found->number, found->line), u"paragraph 3: the needle here") << readSize;
    // Finding the match at byte 12 takes the reading past byte 8, where its paragraph begins, so
    // one restart is needed. The first pass must not ask for one, and a second restart would mean
    // reading the text more often than necessary.
    EXPECT_EQ(starts, 1u) << "the line is read again once, " << readSize;
  }
}

TEST(MatchLine, WritesTheOffsetInHexadecimal) {
  // The match is the single character at 0. The offset is padded to four digits at least and grows
  // beyond that, as 0x1A2B3 does.
  DecodedLine line{u"x", 0, 1, false, false};
  EXPECT_EQ(tipText(MatchPlace::Offset, 0x1A2B3, line), u"offset 0x1A2B3: x");
  EXPECT_EQ(tipText(MatchPlace::Offset, 0, line), u"offset 0x0000: x");
}

TEST(MatchLine, NeverSplitsAPairWhenCutting) {
  std::u16string text;
  for (int i = 0; i < 100; ++i) text += u"\U0001F600";
  // Counted in UTF-16 units, so 200 for the 100 pairs before the needle.
  const std::size_t matchFrom = text.size();
  text += u"needle";
  for (int i = 0; i < 100; ++i) text += u"\U0001F600";
  const std::u16string cut = cutAroundMatch(DecodedLine{text, matchFrom, 6, false, false});
  // The limit counts a pair as one character: 57 on each side and the needle make 120, though they
  // fill 234 units. Counting units would leave room for fewer pairs.
  EXPECT_EQ(
      cut, u"\u2026" + [] {
        std::u16string s;
        for (int i = 0; i < 57; ++i) s += u"\U0001F600";
        return s + u"needle" + s;
      }() + u"\u2026");
}

}  // namespace
