/*
 * Tests the lookups that must tell a character of its own from the second byte of a double-byte
 * one. Hand-made Shift-JIS texts fix the expected offsets, and a few more show that single-byte
 * and UTF-8 texts are compared byte by byte. Random texts are then checked against a table of
 * character starts made by stepping from the first byte, and the expected answers of the searches
 * are worked out from that same table.
 */
#include "platform/code_page_facts.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "support/code_pages.h"

namespace {

constexpr auto npos = std::string_view::npos;

// Shift-JIS characters whose second byte is a backslash or an ASCII letter.
const std::string Hyou = "\x95\x5C";       // U+8868
const std::string So = "\x83\x5C";         // katakana SO
const std::string KatakanaA = "\x83\x41";  // katakana A
const std::string Equals = "\x81\x81";     // a full-width equals sign: both bytes are lead-byte values

TEST(CharacterSteps, ASecondByteIsNoByteOfItsOwn) {
  const CodePageFacts sjis = shiftJisFacts();
  // first and last are the offsets the two searches must give, npos for none; ends tells whether
  // the text's last character is that byte. In the first case the bytes are 43 3A 5C 95 5C 5C:
  // offset 4 belongs to the character begun at 3, so only 2 and 5 count.
  const struct {
    const char* name;
    std::string text;
    char byte;
    std::size_t first;
    std::size_t last;
    bool ends;
  } cases[] = {
      {"a backslash after a character that ends in 0x5C", "C:\\" + Hyou + "\\", '\\', 2, 5, true},
      {"only the second byte of a character", Hyou, '\\', npos, npos, false},
      {"two characters that end in 0x5C", So + Hyou, '\\', npos, npos, false},
      {"lead-byte values pair off: an even run before the backslash", Equals + "\\", '\\', 2, 2, true},
      {"an odd run: the backslash is the last one's second byte", Equals + Hyou, '\\', npos, npos, false},
      {"a letter that is a second byte, then one of its own", KatakanaA + "A", 'A', 2, 2, true},
      {"a quote is never a second byte, even after a lead byte", "\x81\"", '"', 1, 1, true},
      {"a percent sign after a lead byte stands alone", "a\x95%b%", '%', 2, 4, true},
      {"a lead byte at the very end", "x\\\x95", '\\', 1, 1, false},
      {"nothing there", "abc", '\\', npos, npos, false},
      {"empty", "", '\\', npos, npos, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(findByte(c.text, c.byte, sjis), c.first);
    EXPECT_EQ(findLastByte(c.text, c.byte, sjis), c.last);
    EXPECT_EQ(endsWithByte(c.text, c.byte, sjis), c.ends);
  }
}

TEST(CharacterSteps, SingleByteAndUtf8TextsCompareBytes) {
  for (const CodePageFacts& facts : {CodePageFacts{}, utf8Facts()}) {
    EXPECT_EQ(findByte(Hyou, '\\', facts), 1u);
    // The bytes are 83 5C 95 5C; compared singly, the last backslash is at 3, where Shift-JIS
    // finds none.
    EXPECT_EQ(findLastByte(So + Hyou, '\\', facts), 3u);
    EXPECT_TRUE(endsWithByte(Hyou, '\\', facts));
    EXPECT_EQ(findByte("a\\b\\c", '\\', facts, 2), 3u);
  }
  // In UTF-8 no byte of a longer sequence is ASCII; a continuation byte
  // begins nothing.
  EXPECT_FALSE(isCharacterStart("\xE8\xA1\xA8", 1, utf8Facts()));
  // The offset just past the text counts as a start.
  EXPECT_TRUE(isCharacterStart("\xE8\xA1\xA8", 3, utf8Facts()));
}

TEST(CharacterSteps, FindByteGoesOnFromACharacterStart) {
  const CodePageFacts sjis = shiftJisFacts();
  // The bytes are 95 5C 5C 83 5C 5C, so backslashes of their own stand at 2 and 5 only.
  const std::string text = Hyou + "\\" + So + "\\";
  EXPECT_EQ(findByte(text, '\\', sjis, 0), 2u);
  EXPECT_EQ(findByte(text, '\\', sjis, 3), 5u);
}

// Random texts from bytes that are lead-byte values, second-byte values,
// both and neither: looking back from one byte must agree with stepping from
// the first byte, at every offset, and from any known start.
TEST(CharacterSteps, LookingBackAgreesWithSteppingFromTheStart) {
  const CodePageFacts sjis = shiftJisFacts();
  const char alphabet[] = {'\x81', '\x95', '\\', 'A', '\x22', '\x0A', '\xA5', '\xE0', '\x40'};
  std::mt19937 random(932);
  for (int round = 0; round < 4000; ++round) {
    std::string text;
    const auto length = std::uniform_int_distribution<std::size_t>(0, 24)(random);
    for (std::size_t i = 0; i < length; ++i)
      text += alphabet[std::uniform_int_distribution<std::size_t>(0, sizeof alphabet - 1)(random)];
    // Must hold one entry more than the text has bytes, as the end is looked up below too.
    const std::vector<bool> starts = characterStartsBySteps(text, sjis);
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    for (std::size_t offset = 0; offset <= text.size(); ++offset) {
      ASSERT_EQ(isCharacterStart(text, offset, sjis), starts[offset])
          << testing::PrintToString(text) << " at " << offset;
      // isCharacterStartAfter is given no length, so the end offset is not asked of it.
      for (std::size_t known = 0; known <= offset && offset < text.size(); ++known)
        if (starts[known])
          ASSERT_EQ(isCharacterStartAfter(bytes, known, offset, sjis), starts[offset])
              << testing::PrintToString(text) << " at " << offset << " from " << known;
    }
    for (const char byte : {'\\', 'A', '\x81', '"'}) {
      std::size_t first = npos, last = npos;
      for (std::size_t i = 0; i < text.size(); ++i)
        if (starts[i] && text[i] == byte) {
          if (first == npos) first = i;
          last = i;
        }
      ASSERT_EQ(findByte(text, byte, sjis), first) << testing::PrintToString(text);
      ASSERT_EQ(findLastByte(text, byte, sjis), last) << testing::PrintToString(text);
      // For an empty text size() - 1 wraps round to npos, which last also is, so emptiness is
      // tested first.
      ASSERT_EQ(endsWithByte(text, byte, sjis), !text.empty() && last == text.size() - 1)
          << testing::PrintToString(text);
    }
  }
}

}  // namespace
