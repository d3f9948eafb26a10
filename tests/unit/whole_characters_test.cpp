/*
 * Checks how many bytes at the front of a piece are lowered when its end may cut a character. Each
 * case first runs as a piece with more to follow, where a cut character must be held back, and
 * then as the last piece, where all bytes are taken. A lowering function that records its input
 * shows which bytes were handed over.
 */
#include "engine/match/whole_characters.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/code_pages.h"

namespace {

// Shared with the test because recordingLower receives only bytes and a count; it must be cleared
// before each call that is checked.
std::vector<std::string> lowered;

// Records what it was asked to lower and lowers ASCII letters.
void recordingLower(unsigned char* bytes, std::size_t count) {
  static const LowerMap ascii = asciiLowerMap();
  // Copied before the loop changes the bytes, so that "AB" is recorded as "AB" and can be compared
  // with the original.
  lowered.emplace_back(reinterpret_cast<char*>(bytes), count);
  for (std::size_t i = 0; i < count; ++i) bytes[i] = ascii[bytes[i]];
}

TEST(WholeCharacters, ACharacterCutByThePieceEndWaits) {
  const struct {
    const char* name;
    CodePageFacts facts;
    std::string bytes;
    // The bytes that may be lowered now: of 82 82 82 in 932 the first two are one character and
    // the third waits, hence 2.
    std::size_t whole;
  } cases[] = {
      {"single-byte: every byte is whole", CodePageFacts{}, "AB\x82", 3},
      {"932: a lead byte at the end waits", shiftJisFacts(), "AB\x82", 2},
      {"932: a whole character at the end", shiftJisFacts(), "A\x82\x41", 3},
      {"932: a trail byte that looks like a lead byte", shiftJisFacts(), "\x82\x82\x82", 2},
      {"932: a lead byte in the middle, not at the front", shiftJisFacts(), "xyz\x83\x41\x83", 5},
      {"UTF-8: a cut two-byte sequence", utf8Facts(), "ab\xC3", 2},
      {"UTF-8: a cut three-byte sequence", utf8Facts(), "ab\xE3\x81", 2},
      {"UTF-8: a cut four-byte sequence", utf8Facts(), "a\xF0\x9F\x98", 1},
      {"UTF-8: a whole four-byte sequence", utf8Facts(), "a\xF0\x9F\x98\x80", 5},
      {"UTF-8: a stray continuation byte holds nothing back", utf8Facts(), "ab\x80", 3},
      {"UTF-8: an invalid lead byte holds nothing back", utf8Facts(), "ab\xFF", 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string bytes = c.bytes;
    lowered.clear();
    auto* data = reinterpret_cast<unsigned char*>(bytes.data());
    EXPECT_EQ(lowerWholeCharacters(data, bytes.size(), false, c.facts, recordingLower), c.whole);
    const std::vector<std::string> expected =
        c.whole == 0 ? std::vector<std::string>{} : std::vector<std::string>{c.bytes.substr(0, c.whole)};
    // The whole characters must arrive in one call, not one by one.
    EXPECT_EQ(lowered, expected);
    lowered.clear();
    // The front of the buffer is already lowered by the first call, which does no harm, as only
    // the count is compared here.
    EXPECT_EQ(lowerWholeCharacters(data, bytes.size(), true, c.facts, recordingLower), bytes.size())
        << "the last piece is lowered whole";
  }
}

}  // namespace
