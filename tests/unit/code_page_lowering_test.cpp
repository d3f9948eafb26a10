/*
 * Checks that CodePageLowering lower-cases text in place, one character at a time, in UTF-8,
 * double-byte and single-byte code pages, and never changes its length. The functions at the top
 * each take one whole character, write its lowered form and return the length of that form, or 0
 * where the code page has no such character. The table tests run texts through them, with a new
 * lowering object for each text. The later tests keep one object over several calls, to see that
 * it remembers answers and that text handed over in pieces comes out as it does whole.
 */
#include "platform/code_page_lowering.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "engine/match/whole_characters.h"
#include "support/code_pages.h"

namespace {

// Stand-ins for the system's lowering of one character, each for a few
// characters of its code page; every other valid character stays.

std::size_t same(const unsigned char* character, std::size_t length, unsigned char* lowered) {
  for (std::size_t i = 0; i < length; ++i) lowered[i] = character[i];
  return length;
}

// Code page 1252: A grave to Thorn, but the multiplication sign.
std::size_t lower1252(const unsigned char* character, std::size_t length, unsigned char* lowered) {
  const unsigned char c = character[0];
  // 0xC9 + 0x20 gives 0xE9. 0xD7 lies inside the range but is no letter, so without the exception
  // it would turn into 0xF7, the division sign. The cast is needed because the sum is an int.
  lowered[0] = c >= 0xC0 && c <= 0xDE && c != 0xD7 ? static_cast<unsigned char>(c + 0x20) : c;
  return length;
}

// Code page 936: full-width A to Z (A3 C1-DA lower to A3 E1-FA) and Greek
// capitals (A6 A1-B8 to A6 C1-D8); a second byte 0x7F or 0xFF is none.
std::size_t lowerGbk(const unsigned char* character, std::size_t length, unsigned char* lowered) {
  // The copy comes first, so the lines below only have to change the second byte, and a character
  // that matches none of them comes out unchanged.
  same(character, length, lowered);
  if (length != 2) return length;
  // A result of 0 says that the code page has no such pair. The tests expect its bytes to stay,
  // although the copy has already been written to the output.
  if (character[1] == 0x7F || character[1] == 0xFF) return 0;
  if (character[0] == 0xA3 && character[1] >= 0xC1 && character[1] <= 0xDA) lowered[1] += 0x20;
  if (character[0] == 0xA6 && character[1] >= 0xA1 && character[1] <= 0xB8) lowered[1] += 0x20;
  return 2;
}

// Code page 932: full-width A to Z (82 60-79 lower to 82 81-9A).
std::size_t lowerShiftJis(const unsigned char* character, std::size_t length, unsigned char* lowered) {
  same(character, length, lowered);
  // The step is 0x21 here, not 0x20 as in the other code pages: 0x60 becomes 0x81 and 0x79 becomes
  // 0x9A.
  if (length == 2 && character[0] == 0x82 && character[1] >= 0x60 && character[1] <= 0x79) lowered[1] += 0x21;
  return length;
}

// Expects one whole, valid character of 1 to 4 bytes and checks nothing. The length picks the mask
// for the lead byte, then each further byte adds six bits: for C3 89, C3 & 1F is 3, and 3 << 6 | 9
// is 0xC9.
char32_t decodeUtf8(const unsigned char* bytes, std::size_t length) {
  static constexpr unsigned char LeadBits[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
  char32_t code = bytes[0] & LeadBits[length];
  for (std::size_t i = 1; i < length; ++i) code = code << 6 | (bytes[i] & 0x3F);
  return code;
}

// Writes the shortest form of the code and returns its length, so the output needs room for up to
// four bytes.
std::size_t encodeUtf8(char32_t code, unsigned char* out) {
  if (code < 0x80) {
    out[0] = static_cast<unsigned char>(code);
    return 1;
  }
  const std::size_t length = code < 0x800 ? 2 : code < 0x10000 ? 3 : 4;
  static constexpr unsigned char Lead[] = {0, 0, 0xC0, 0xE0, 0xF0};
  // Filled from the last byte back, so that what is left of the code afterwards is just the lead
  // byte's bits. U+FF41 gives 81, then BD, and the remaining 0xF joins E0 to make EF.
  for (std::size_t i = length - 1; i > 0; --i) {
    out[i] = static_cast<unsigned char>(0x80 | (code & 0x3F));
    code >>= 6;
  }
  out[0] = static_cast<unsigned char>(Lead[length] | code);
  return length;
}

// UTF-8: Latin-1 capitals, Cyrillic A, full-width A, Deseret long I
// (U+10400), and three whose lowered forms have another length: capital I
// with dot (U+0130 to i), the Kelvin sign (U+212A to k), capital sharp s
// (U+1E9E to U+00DF).
std::size_t lowerUtf8(const unsigned char* character, std::size_t length, unsigned char* lowered) {
  char32_t code = decodeUtf8(character, length);
  // Deseret capitals lie 0x28 below their small letters, so U+10400 becomes U+10428; the others
  // move by 0x20, such as U+0410 to U+0430.
  if ((code >= 0xC0 && code <= 0xDE && code != 0xD7) || code == 0x410 || code == 0xFF21 || code == 0x10400)
    code += code == 0x10400 ? 0x28 : 0x20;
  else if (code == 0x130)
    code = 'i';
  else if (code == 0x212A)
    code = 'k';
  else if (code == 0x1E9E)
    code = 0xDF;
  // The length returned can be smaller than the one passed in: U+1E9E comes in as three bytes and
  // leaves as the two bytes C3 9F. Lowering in place has no use for such a form, so the tests
  // expect the original character to stay.
  return encodeUtf8(code, lowered);
}

// Works on its own copy of the text. The lowering object is new for each call, so no answer
// remembered from an earlier text can affect the result.
std::string lowered(std::string text, const CodePageFacts& facts, LowerCharacterFn lowerCharacter) {
  CodePageLowering lowering(facts, lowerCharacter);
  lowering.lower(reinterpret_cast<unsigned char*>(text.data()), text.size());
  return text;
}

struct Case {
  const char* name;
  std::string text;
  std::string lowered;
};

// The trace puts the case's name into a failure message, which would otherwise point at this
// shared loop for every table.
void expectLowered(const CodePageFacts& facts, LowerCharacterFn lowerCharacter, const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(lowered(c.text, facts, lowerCharacter), c.lowered);
  }
}

// Invalid bytes must not swallow their neighbours: in C3 Z the Z is no continuation byte, so C3
// stays alone and Z is lowered. C1 81 would decode to 0x41, a capital A, but is overlong and
// therefore stays.
TEST(CodePageLowering, Utf8LowersValidCharactersOfTheSameLengthAndLeavesEveryOtherByte) {
  using namespace std::string_literals;
  // The first case needs the s suffix, because a plain literal would end at its NUL when it
  // becomes a std::string. Some literals are split after a hex escape because a following A or B
  // would be read as another hex digit.
  expectLowered(utf8Facts(), lowerUtf8,
                {
                    {"ASCII, NUL included", "HeL\0LO"s, "hel\0lo"s},
                    {"two bytes", "\xC3\x89T\xC3\x89", "\xC3\xA9t\xC3\xA9"},
                    {"Cyrillic", "\xD0\x90", "\xD0\xB0"},
                    {"three bytes", "\xEF\xBC\xA1", "\xEF\xBD\x81"},
                    {"four bytes", "\xF0\x90\x90\x80", "\xF0\x90\x90\xA8"},
                    {"a lowered form one byte shorter stays", "\xC4\xB0X", "\xC4\xB0x"},
                    {"two bytes shorter", "\xE2\x84\xAAX", "\xE2\x84\xAAx"},
                    {"three bytes to two", "\xE1\xBA\x9E", "\xE1\xBA\x9E"},
                    {"invalid at the start", "\xE9TODO", "\xE9todo"},
                    {"invalid in the middle", "TODO: v\xE9rifier LE BUDGET", "todo: v\xE9rifier le budget"},
                    {"invalid at the end", "BUDGET\xE9", "budget\xE9"},
                    {"cut at the end, two bytes", "AB\xC3", "ab\xC3"},
                    {"cut at the end, three bytes", "AB\xE3\x81", "ab\xE3\x81"},
                    {"cut at the end, four bytes", "AB\xF0\x90\x90", "ab\xF0\x90\x90"},
                    {"a lead byte before ASCII takes nothing with it", "\xC3Z\xE3\x81Z", "\xC3z\xE3\x81z"},
                    {"stray continuation bytes",
                     "\x80"
                     "A\xBF"
                     "B",
                     "\x80"
                     "a\xBF"
                     "b"},
                    {"an overlong form",
                     "\xC0\x81\xC1\xBF\xE0\x80\x80"
                     "A",
                     "\xC0\x81\xC1\xBF\xE0\x80\x80"
                     "a"},
                    {"an overlong capital is no capital", "\xC1\x81", "\xC1\x81"},
                    {"a surrogate",
                     "\xED\xA0\x80"
                     "A",
                     "\xED\xA0\x80"
                     "a"},
                    {"beyond U+10FFFF", "\xF4\x90\x80\x80\xF5\x80", "\xF4\x90\x80\x80\xF5\x80"},
                    {"a valid character after an invalid lead", "\xE3\xC3\x89", "\xE3\xC3\xA9"},
                });
}

TEST(CodePageLowering, DoubleByteLowersWholePairsAndLeavesBrokenOnesAsTheyAre) {
  // Pairs are formed from the left. In 81 81 41 the first two bytes belong together, so the A
  // stands alone and is lowered; in 81 41 the A is the second half of a pair and has to stay,
  // which lowering byte by byte would get wrong.
  expectLowered(gbkFacts(), lowerGbk,
                {
                    {"full-width and ASCII",
                     "\xA3\xC1\xA3\xC2"
                     "B",
                     "\xA3\xE1\xA3\xE2"
                     "b"},
                    {"Greek", "\xA6\xA1", "\xA6\xC1"},
                    {"a broken pair at the start", "\x81\x0AHELLO", "\x81\x0Ahello"},
                    {"a broken pair in the middle", "HE\x81\x0ALLO", "he\x81\x0Allo"},
                    {"a lead byte cut by the end", "HELLO\xA3", "hello\xA3"},
                    {"a second byte that is an ASCII capital is no letter",
                     "\x81"
                     "A\x81Z",
                     "\x81"
                     "A\x81Z"},
                    {"a pair the code page does not hold",
                     "\x81\x7F"
                     "A\x81\xFF",
                     "\x81\x7F"
                     "a\x81\xFF"},
                    {"a lead byte before a lead byte pairs with it",
                     "\x81\x81"
                     "A",
                     "\x81\x81"
                     "a"},
                });
  // B1 is a whole character here. Were it taken for a lead byte, it would form a pair with the A
  // after it, and the A would stay a capital.
  expectLowered(shiftJisFacts(), lowerShiftJis,
                {
                    {"full-width", "\x82\x60\x82\x79", "\x82\x81\x82\x9A"},
                    {"half-width katakana are single bytes",
                     "\xB1"
                     "A\xDF",
                     "\xB1"
                     "a\xDF"},
                    {"a second byte that looks like a backslash",
                     "\x95\x5C"
                     "A",
                     "\x95\x5C"
                     "a"},
                });
}

TEST(CodePageLowering, SingleByteLowersEveryByteAsACharacter) {
  // Only the lower map is set; the other facts keep their defaults, which have to describe a
  // single-byte code page for this test to hold.
  CodePageFacts cp1252;
  cp1252.lower = asciiLowerMap();
  expectLowered(cp1252, lower1252,
                {
                    {"letters beyond ASCII", "\xC9T\xC9", "\xE9t\xE9"},
                    {"the multiplication sign stays", "\xD7", "\xD7"},
                });
}

// Counts what it is asked.
int asked = 0;
// It has the same parameters as the other functions, with no place to pass a counter, so the count
// is kept in the global.
std::size_t countedGbk(const unsigned char* character, std::size_t length, unsigned char* lowered) {
  ++asked;
  return lowerGbk(character, length, lowered);
}

TEST(CodePageLowering, AsksForEachCharacterOnce) {
  CodePageLowering lowering(gbkFacts(), countedGbk);
  // Reset after the object is built, so that only calls made while lowering are counted.
  asked = 0;
  // Each round holds four double-byte pairs, so asking every time would make 12 calls. The count
  // of 2 shows that answers last from one call of lower to the next, including the answer that a
  // pair does not exist. The text is built anew because lowering overwrites it.
  for (int round = 0; round < 3; ++round) {
    std::string text =
        "\xA3\xC1\xA3\xC1\x81\x7F\x81\x7F"
        "ABC";
    lowering.lower(reinterpret_cast<unsigned char*>(text.data()), text.size());
    EXPECT_EQ(text,
              "\xA3\xE1\xA3\xE1\x81\x7F\x81\x7F"
              "abc");
  }
  EXPECT_EQ(asked, 2) << "one full-width A, one pair the code page does not hold; ASCII is never asked";
}

// Lowered piece by piece, characters cut by a piece end waiting for the
// next piece, any text comes out as lowered whole.
TEST(CodePageLowering, PiecesLowerAsTheWholeDoes) {
  // Each alphabet mixes lead bytes, second bytes, ASCII letters and bytes that are never valid, so
  // short random texts often hold whole, broken and cut characters side by side.
  const struct {
    const char* name;
    CodePageFacts facts;
    LowerCharacterFn lowerCharacter;
    std::string alphabet;  // bytes the random texts are made of
  } kinds[] = {
      {"UTF-8", utf8Facts(), lowerUtf8, "AZaz \x80\xBF\xC3\x89\xC4\xB0\xE0\xE2\x84\xAA\xEF\xBC\xA1\xF0\x90\xF4\xFF"},
      {"GBK", gbkFacts(), lowerGbk, "AZaz \x0A\x40\x7F\x81\xA3\xC1\xA6\xA1\xFE\xFF"},
  };
  // The fixed seed gives the same texts on every run, so a failure can be repeated.
  std::mt19937 random(19);
  for (const auto& kind : kinds) {
    SCOPED_TRACE(kind.name);
    for (int round = 0; round < 300; ++round) {
      // Between 1 and 24 bytes, so never empty.
      std::string text(1 + random() % 24, ' ');
      for (char& byte : text) byte = kind.alphabet[random() % kind.alphabet.size()];
      const std::string whole = lowered(text, kind.facts, kind.lowerCharacter);
      ASSERT_EQ(whole.size(), text.size());
      for (std::size_t piece = 1; piece <= 5; ++piece) {
        CodePageLowering lowering(kind.facts, kind.lowerCharacter);
        std::string bytes = text;
        std::size_t done = 0;  // lowered so far
        // `end` is how much of the text has arrived and `done` how much is lowered. A cut
        // character stays between the two and is handed over again with the next piece: A3 C1 in
        // pieces of one byte is held at end 1 and lowered at end 2. With `end` at the full size
        // the call is told that nothing follows and has to take all the rest, or this loop would
        // not finish.
        for (std::size_t end = 0; done < bytes.size();) {
          end = std::min(end + piece, bytes.size());
          auto* data = reinterpret_cast<unsigned char*>(bytes.data()) + done;
          done += lowerWholeCharacters(data, end - done, end == bytes.size(), kind.facts,
                                       [&](unsigned char* b, std::size_t n) { lowering.lower(b, n); });
        }
        ASSERT_EQ(bytes, whole) << testing::PrintToString(text) << " in pieces of " << piece;
      }
    }
  }
}

}  // namespace
