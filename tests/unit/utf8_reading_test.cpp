// An ASCII text under a double-byte code page: found on a character start of
// the code page, and in a UTF-8 file right after any whole UTF-8 character,
// which the code page may read as a lead byte that swallows the first letter.
#include "engine/match/utf8_reading.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "engine/match/form_finder.h"
#include "engine/scan/stream_search.h"
#include "support/code_pages.h"
#include "support/form_finders.h"
#include "support/form_reference.h"
#include "support/lower_maps.h"
#include "support/memory_source.h"

namespace {

using Kernel = FormFinder::Kernel;

// The pointer leads into the string itself, so the string must outlive each use of it.
const unsigned char* bytesOf(const std::string& text) { return reinterpret_cast<const unsigned char*>(text.data()); }

TEST(EndsWithUtf8Character, IsAnAsciiByteOrTheEndOfAWholeValidSequence) {
  const struct {
    const char* what;
    std::string bytes;
    bool ends;
  } cases[] = {
      {"nothing", "", false},
      {"ASCII", "x", true},
      {"two bytes", "\xC3\xA9", true},
      {"three bytes (hiragana small a)", "\xE3\x81\x81", true},
      {"four bytes", "\xF0\x9F\x98\x81", true},
      {"ASCII before a whole character", "ab\xE3\x81\x82", true},
      {"a lone continuation byte", "\x81", false},
      {"a sequence cut short", "\xE3\x81", false},
      {"a lead byte", "\xE3", false},
      {"a stray byte after a whole character", "\xE3\x81\x81\x81", false},
      {"a continuation byte after ASCII", "x\x83", false},
      {"overlong", "\xC0\x81", false},
      {"overlong in three bytes", "\xE0\x81\x81", false},
      {"a surrogate", "\xED\xA0\x81", false},
      {"past U+10FFFF", "\xF4\x90\x80\x80", false},
      {"five bytes", "\xF8\x88\x80\x80\x80", false},
  };
  for (const auto& c : cases) {
    // The range runs from 0 to the string's end, so the question is whether a character ends
    // exactly at the last byte. For E3 81 81 81 the first three bytes are whole, but the fourth
    // belongs to nothing, hence false.
    EXPECT_EQ(endsWithUtf8Character(bytesOf(c.bytes), 0, c.bytes.size()), c.ends) << c.what;
    // The reference is held to the table too, not to the function under test, so that an error
    // shared by both would still show.
    EXPECT_EQ(reference::utf8CharacterEndsBefore(c.bytes, c.bytes.size()), c.ends) << c.what << " (reference)";
  }
  // Never before `from`: a character that begins earlier is not seen.
  const std::string kana = "\xE3\x81\x81";
  // From 1 on only the two continuation bytes 81 81 are in range, without their lead byte E3, so
  // the answer turns from true to false.
  EXPECT_FALSE(endsWithUtf8Character(bytesOf(kana), 1, 3));
  // Here the range is empty: `from` equals the end, and nothing can end in it.
  EXPECT_FALSE(endsWithUtf8Character(bytesOf(kana), 3, 3));
}

TEST(IsAlsoReadAsUtf8, OnlyAsciiBytesUnderADoubleByteCodePage) {
  EXPECT_TRUE(isAlsoReadAsUtf8("todo", shiftJisFacts()));
  EXPECT_TRUE(isAlsoReadAsUtf8("#include <x>", gbkFacts()));
  // The second byte, 41, is an ASCII letter by itself; the 83 before it is what rules the text
  // out.
  EXPECT_FALSE(isAlsoReadAsUtf8("\x83\x41", shiftJisFacts())) << "a Shift-JIS character";
  EXPECT_FALSE(isAlsoReadAsUtf8("todo", CodePageFacts{})) << "a single-byte code page";
  EXPECT_FALSE(isAlsoReadAsUtf8("todo", utf8Facts()));
  EXPECT_FALSE(isAlsoReadAsUtf8("", shiftJisFacts()));
}

// The finder as the program makes it for an ASCII text under a double-byte
// code page: exact, or its ASCII letters folded in the bytes as they are.
FormFinder asciiTextFinder(const std::string& text, bool caseSensitive, const CodePageFacts& facts) {
  return caseSensitive ? ansiOnlyFinder(text, identityLowerMap(), facts)
                       : ansiOnlyFinder(applyLowerMap(text, asciiLowerMap()), asciiLowerMap(), facts);
}

// Offers the content as a single piece, so no cut can influence the result, and lets the caller
// name the kernel. Together with foundInPieces it separates errors of matching from errors at
// piece ends.
bool foundInWhole(const FormFinder& finder, const std::string& content, Kernel kernel) {
  return finder.foundWith(kernel, Piece{bytesOf(content), bytesOf(content), content.size(), 0, 0,
                                        unitOrderOf(bytesOf(content), content.size())});
}

// Sends the same content through StreamSearch, which gets it from a reader in pieces of the given
// size. With a size of 1 even a three-byte character is spread over three pieces. The search
// object is new in each call, so nothing is carried over from an earlier content.
bool foundInPieces(const FormFinder& finder, const std::string& content, std::size_t piece,
                   const CodePageFacts& facts) {
  StreamSearch search(finder, piece, {}, facts);
  MemorySource source(content);
  return search.found(content.size(), source.reader());
}

std::vector<Kernel> kernels() { return runnableKernels(); }

TEST(AsciiTextUnderDoubleByte, IsFoundAfterAWholeUtf8CharacterNeverAfterAStrayByte) {
  const struct {
    const char* what;
    std::string before;  // the bytes before "TODO"
    // The two code pages can disagree about the same bytes. After C0 81, which is no valid UTF-8,
    // 932 reads C0 as a character of its own and 81 as a lead byte that takes the T, so the text
    // is not found; 936 reads C0 81 as one character, and the T starts the next. After a lone B0
    // it is the other way round: 932 has a whole character there, 936 a lead byte.
    bool in932, in936;
  } cases[] = {
      {"UTF-8 small hiragana a, whose last byte leads in both", "// \xE3\x81\x81", true, true},
      {"UTF-8 hiragana a", "\xE3\x81\x82", true, true},
      {"UTF-8 e-acute after small hiragana a", "\xE3\x81\x81\xC3\xA9", true, true},
      {"UTF-8 emoji after small hiragana a", "\xE3\x81\x81\xF0\x9F\x98\x81", true, true},
      {"Shift-JIS katakana sa, its second byte the T", "x\x83", false, false},
      {"a byte that leads in 936 and stands alone in 932", "x\xB0", true, false},
      {"an overlong UTF-8 sequence", "\xC0\x81", false, true},
      {"a UTF-8 surrogate", "\xED\xA0\x81", false, false},
      {"a stray byte after a whole UTF-8 character", "\xE3\x81\x81\x81\x81", false, false},
      {"Shift-JIS Japanese", "\x93\xFA\x96\x7B", true, true},
  };
  for (const int codePage : {932, 936}) {
    const CodePageFacts facts = codePage == 932 ? shiftJisFacts() : gbkFacts();
    for (const auto& c : cases) {
      const bool expected = codePage == 932 ? c.in932 : c.in936;
      for (const bool caseSensitive : {true, false}) {
        // The letters in either case: "TODO" and "todo" alike without Case
        // Sensitive; both the fast scan and the linear matcher.
        const std::string text = "TODO";
        const std::string content = c.before + (caseSensitive ? "TODO" : "ToDo") + "\r\n";
        SCOPED_TRACE(testing::Message() << codePage << ": " << c.what << (caseSensitive ? ", exact" : ", any case"));
        ASSERT_EQ(
            reference::foundAsAsciiTextUnderDoubleByte(content, caseSensitive ? text : "todo",
                                                       caseSensitive ? identityLowerMap() : asciiLowerMap(), facts),
            expected)
            << "the reference";
        FormFinder finder = asciiTextFinder(text, caseSensitive, facts);
        // A copy, so that the changed budget below leaves the first finder as it was made.
        FormFinder linear = finder;
        // With no budget for confirming, the copy answers by the linear matcher, which must give
        // the same result as the fast scan.
        linear.setConfirmBudget(0, 0);
        for (const Kernel kernel : kernels()) {
          EXPECT_EQ(foundInWhole(finder, content, kernel), expected) << "kernel " << static_cast<int>(kernel);
          EXPECT_EQ(foundInWhole(linear, content, kernel), expected) << "linear, kernel " << static_cast<int>(kernel);
        }
        // Whatever piece's end cuts the character before it, or the text.
        for (std::size_t pad = 0; pad < 6; ++pad)
          for (std::size_t piece = 1; piece <= 12; ++piece)
            ASSERT_EQ(foundInPieces(finder, std::string(pad, '.') + content, piece, facts), expected)
                << "piece " << piece << " after " << pad;
      }
    }
  }
}

// Random bytes of UTF-8 and of both code pages against the plain rule.
TEST(AsciiTextUnderDoubleByte, AgreesWithTheReferenceOnRandomBytes) {
  // The bytes can form whole UTF-8 characters such as E3 81 82 and C3 A9, as well as cut and
  // invalid ones. T, t, O and the backslash lie in the range from 40 to 7E, where both code pages
  // allow a trail byte, so a lead byte before them swallows them; the dot, 2E, lies outside it.
  const char alphabet[] = {'\xE3', '\x81', '\x82', '\x83', '\xC3', '\xA9', '\xF0', '\x9F',
                           '\xB0', '\xED', '\xA0', 'T',    't',    'O',    '.',    '\\'};
  // The fixed seed repeats the same rounds in each run with the same standard library, so a
  // failure can be reproduced.
  std::mt19937 random(936);
  // Gives an index from 0 to n - 1. n must not be 0, since n - 1 would wrap round to the largest
  // size.
  auto pick = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random); };
  const char* texts[] = {"T", "TO", "tOT", "\\T", ".TO"};
  for (int round = 0; round < 3000; ++round) {
    const CodePageFacts facts = round % 2 ? shiftJisFacts() : gbkFacts();
    // Every third round is exact. As the code page changes with every round, the exact rounds
    // alternate between the two code pages as well, and six rounds go through all the pairings.
    const bool caseSensitive = round % 3 == 0;
    const std::string text = texts[pick(std::size(texts))];
    std::string content;
    // The length, 0 to 39, is drawn once at the loop's start; drawn in the condition, it would
    // change at every step.
    for (std::size_t i = 0, n = pick(40); i < n; ++i) content += alphabet[pick(std::size(alphabet))];
    const LowerMap fold = caseSensitive ? identityLowerMap() : asciiLowerMap();
    // The reference takes the folded text, so "tOT" goes in as "tot" in a round without case,
    // while asciiTextFinder below takes the text as drawn and folds it itself.
    const bool expected = reference::foundAsAsciiTextUnderDoubleByte(content, applyLowerMap(text, fold), fold, facts);
    FormFinder finder = asciiTextFinder(text, caseSensitive, facts);
    FormFinder linear = finder;
    linear.setConfirmBudget(0, 0);
    for (const Kernel kernel : kernels()) {
      ASSERT_EQ(foundInWhole(finder, content, kernel), expected) << testing::PrintToString(content) << " " << text;
      ASSERT_EQ(foundInWhole(linear, content, kernel), expected) << testing::PrintToString(content) << " " << text;
    }
    // The 1 added keeps the piece size between 1 and 8, as a piece of no bytes would bring the
    // search no further.
    const std::size_t piece = 1 + pick(8);
    ASSERT_EQ(foundInPieces(finder, content, piece, facts), expected)
        << testing::PrintToString(content) << " " << text << " piece " << piece;
  }
}

}  // namespace
