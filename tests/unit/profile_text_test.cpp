/*
 * Checks that a text written to a profile comes back as it was. quoteForProfile adds a pair of
 * quotes where reading would change the text, and profileReadBack does what a reader does,
 * trimming blanks and then taking off one matching pair; the round-trip tests run one after the
 * other. Separate tests cover cutting a value at its first line break and recognising UTF-16 that
 * has no mark. Many cases run on both the 8-bit and the UTF-16 overload, which must agree.
 */
#include "settings/profile_text.h"

#include <gtest/gtest.h>

#include <string>

#include "support/profile_texts.h"

namespace {

using namespace std::string_literals;

// The same ASCII text in UTF-16, for the rules' wide form.
std::u16string utf16(std::string_view ascii) { return std::u16string(ascii.begin(), ascii.end()); }

// What counts is the first and the last character: a blank or either kind of quote there brings a
// new pair of double quotes around the whole. A quote at just one end is enough, so a" becomes
// "a"". Nothing inside is escaped, and an empty text stays empty.
TEST(QuoteForProfile, QuotesOnlyWhatAReaderWouldChange) {
  const struct {
    const char* text;
    const char* written;
  } cases[] = {
      {"", ""},
      {"search string", "search string"},
      {"*.bas *.txt", "*.bas *.txt"},
      {"a\"b", "a\"b"},  // quotes inside stay as they are
      {" printf(", "\" printf(\""},
      {"end ", "\"end \""},
      {"\ttab", "\"\ttab\""},
      {"\"quoted\"", "\"\"quoted\"\""},
      {"'single'", "\"'single'\""},
      {"\"", "\"\"\""},
      {"   ", "\"   \""},
      {"'", "\"'\""},
      {"a\"", "\"a\"\""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(quoteForProfile(c.text), c.written) << '"' << c.text << '"';
    EXPECT_EQ(quoteForProfile(utf16(c.text)), utf16(c.written)) << "UTF-16: \"" << c.text << '"';
  }
}

// The wide overload also quotes for blanks such as U+00A0, U+3000 and U+FEFF, although
// profileReadBack leaves those in place. The quoting is thus wider than that reader needs, and the
// text still has to come back the same.
TEST(QuoteForProfile, InUtf16QuotesUnicodeBlanksAtEitherEndOnly) {
  const struct {
    const char16_t* text;
    const char16_t* written;
  } cases[] = {
      {u"\u0141\u00f3d\u017a", u"\u0141\u00f3d\u017a"},  // Łódź, no blank
      {u"\u0141\u00f3d\u017a ", u"\"\u0141\u00f3d\u017a \""},
      {u"\u00a0a", u"\"\u00a0a\""},
      {u"a\u3000", u"\"a\u3000\""},
      {u"\u2003", u"\"\u2003\""},
      {u"\ufeffa", u"\"\ufeffa\""},
      {u"a\u00a0b\u3000c", u"a\u00a0b\u3000c"},
      {u"\U0001F600", u"\U0001F600"},  // a surrogate pair is no blank
      {u"\xD800", u"\xD800"},          // nor a lone surrogate
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(quoteForProfile(std::u16string_view(c.text)) == c.written);
    EXPECT_TRUE(profileReadBack(quoteForProfile(std::u16string_view(c.text))) == c.text);
  }
}

TEST(QuoteForProfile, EveryTextReadsBackUnchanged) {
  for (const char* text : AwkwardProfileTexts) {
    // Reading back removes one pair at most, so a text with quotes of its own keeps them: "quoted"
    // is written as ""quoted"" and loses only the outer pair.
    EXPECT_EQ(profileReadBack(quoteForProfile(text)), text) << '"' << text << '"';
    EXPECT_EQ(profileReadBack(quoteForProfile(utf16(text))), utf16(text)) << "UTF-16: \"" << text << '"';
  }
}

// Whichever of the two comes first ends the line, and the break is not part of the result. A text
// that starts with a break therefore gives an empty line.
TEST(FirstLineOf, EndsAtTheFirstCarriageReturnOrLineFeed) {
  const struct {
    const char* text;
    const char* line;
  } cases[] = {
      {"", ""},         {"no break", "no break"}, {"a\r\nLeft=5", "a"}, {"a\nb\rc", "a"},
      {"a\rb\nc", "a"}, {"\r\nafter", ""},        {"end\n", "end"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(firstLineOf(c.text), c.line) << '"' << c.text << '"';
    EXPECT_EQ(firstLineOf(utf16(c.text)), utf16(c.line)) << "UTF-16: \"" << c.text << '"';
  }
  // The wide reader breaks lines at CR and LF alone (measured under Wine).
  EXPECT_TRUE(firstLineOf(u"\u0141\u2028\u0085b\nc") == u"\u0141\u2028\u0085b");
}

// Blanks go first, then a single pair of quotes if both ends have the same kind. A lone quote
// stays, since one character cannot be both ends of a pair.
TEST(ProfileReadBack, TrimsBlanksAndOnePairOfMatchingQuotes) {
  const struct {
    const char* written;
    const char* read;
  } cases[] = {
      {"  400 ", "400"},
      {"\"\"a\"\"", "\"a\""},
      {"'a\"", "'a\""},  // not a matching pair
      {"\"", "\""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(profileReadBack(c.written), c.read) << '"' << c.written << '"';
    EXPECT_EQ(profileReadBack(utf16(c.written)), utf16(c.read)) << "UTF-16: \"" << c.written << '"';
  }
  // Unicode's other blanks stay.
  EXPECT_TRUE(profileReadBack(u" \u00a0\u0141\u3000\t") == u"\u00a0\u0141\u3000");
}

// True needs an even length, no mark and a NUL at an odd offset, counted from 0. One such NUL will
// do: in the Chinese case offsets 1 and 3 hold NULs but offset 5 holds 4E. The UTF-8 case with a
// NUL has six bytes and its NUL at offset 5, so only the mark rules it out. The s suffix keeps the
// bytes after the first NUL.
TEST(IsUtf16WithoutMark, TellsMarklessUtf16FromEightBitTextAndMarkedFiles) {
  const struct {
    const char* name;
    std::string bytes;
    bool utf16;
  } cases[] = {
      {"markless UTF-16", "[\0A\0l\0l\0]\0\r\0\n\0"s, true},
      {"markless UTF-16 of Chinese text after an ASCII key", "k\0=\0\x2d\x4e"s, true},
      {"8-bit text", "[All]\r\nsearchstring=x\r\n"s, false},
      {"8-bit text of an even length", "[All]\r\n"s, false},
      {"UTF-16 with its mark", "\xFF\xFE[\0A\0"s, false},
      {"big-endian UTF-16 with its mark", "\xFE\xFF\0[\0A"s, false},
      {"UTF-8 with its mark", "\xEF\xBB\xBF[All]"s, false},
      {"UTF-8 with its mark and a NUL at an odd offset", "\xEF\xBB\xBF[A\0"s, false},
      {"an odd number of bytes", "[\0A\0l"s, false},
      {"empty", ""s, false},
      {"a NUL at even offsets only", "\0a\0b"s, false},
  };
  for (const auto& c : cases) EXPECT_EQ(isUtf16WithoutMark(c.bytes), c.utf16) << c.name;
}

}  // namespace
