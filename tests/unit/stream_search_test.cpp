#include "engine/scan/stream_search.h"

#include "engine/match/whole_characters.h"
#include "support/code_pages.h"
#include "support/form_finders.h"
#include "support/memory_source.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

bool foundIn(const std::string& bytes, const std::string& needle, std::size_t piece, std::size_t readSize = 1 << 20) {
  const FormFinder finder = ansiOnlyFinder(needle);
  StreamSearch search(finder, piece);
  MemorySource source(bytes, readSize);
  return search.found(bytes.size(), source.reader());
}

// Code page 932, lowered by whole characters as the system lowers them;
// what each lowering was given is recorded.
const CodePageFacts ShiftJis = shiftJisFacts();
std::vector<std::string> lowered;

void lowerShiftJisText(unsigned char* whole, std::size_t size) {
  lowered.emplace_back(reinterpret_cast<char*>(whole), size);
  lowerDoubleByteText(ShiftJis, whole, size);
}

std::size_t lowerShiftJisPiece(unsigned char* bytes, std::size_t count, bool last) {
  return lowerWholeCharacters(bytes, count, last, ShiftJis, lowerShiftJisText);
}

// The answer for the whole content, lowered at once.
bool foundInLoweredShiftJis(std::string content, const std::string& needle) {
  lowerDoubleByteText(ShiftJis, reinterpret_cast<unsigned char*>(content.data()), content.size());
  return content.find(needle) != std::string::npos;
}

TEST(StreamSearch, FindsNeedlesAcrossEveryPieceBoundary) {
  const std::string needle = "needle";
  for (std::size_t piece = 1; piece <= 9; ++piece) {
    for (std::size_t at = 0; at + needle.size() <= 40; ++at) {
      std::string bytes(40, '.');
      bytes.replace(at, needle.size(), needle);
      ASSERT_TRUE(foundIn(bytes, needle, piece)) << "piece " << piece << " at " << at;
      ASSERT_TRUE(foundIn(bytes, needle, piece, 3)) << "short reads, piece " << piece << " at " << at;
      bytes[at + needle.size() - 1] = 'E';
      ASSERT_FALSE(foundIn(bytes, needle, piece)) << "piece " << piece << " at " << at;
    }
  }
}

TEST(StreamSearch, ReadsNoMoreThanTheSizeItWasGiven) {
  const FormFinder finder = ansiOnlyFinder("tail");
  StreamSearch search(finder, 4);
  MemorySource source("head and tail");
  EXPECT_FALSE(search.found(8, source.reader()));
  EXPECT_LE(source.offset, 8u);
}

TEST(StreamSearch, AReadErrorEndsTheFileWithoutAMatch) {
  const FormFinder finder = ansiOnlyFinder("xy");
  StreamSearch search(finder, 2);
  int calls = 0;
  EXPECT_FALSE(search.found(100, [&](unsigned char* buffer, std::size_t) -> std::size_t {
    if (calls++ > 0) return 0;
    buffer[0] = 'a';
    buffer[1] = 'x';
    return 2;
  }));
}

TEST(StreamSearch, ReusesItsBufferFromFileToFile) {
  const FormFinder finder = ansiOnlyFinder("abc");
  StreamSearch search(finder, 2);
  MemorySource first("xxab");
  MemorySource second("cxxx");  // "ab" + "c" must not join across files
  EXPECT_FALSE(search.found(first.bytes.size(), first.reader()));
  EXPECT_FALSE(search.found(second.bytes.size(), second.reader()));
}

TEST(StreamSearch, StopsReadingAtTheFirstOccurrence) {
  // Pieces of 8 bytes: an occurrence that ends in the k-th piece is found
  // after k reads, however much of the file is left.
  const struct {
    std::size_t at;
    std::size_t reads;
  } cases[] = {{0, 1}, {2, 1}, {3, 2}, {10, 2}, {11, 3}, {40, 6}};
  const FormFinder finder = ansiOnlyFinder("needle");
  StreamSearch search(finder, 8);
  for (const auto& c : cases) {
    std::string bytes(200, '.');
    bytes.replace(c.at, 6, "needle");
    bytes.replace(150, 6, "needle");
    MemorySource source(bytes);
    EXPECT_TRUE(search.found(bytes.size(), source.reader())) << c.at;
    EXPECT_EQ(source.reads, c.reads) << c.at;
  }
}

TEST(StreamSearch, LowersWholeCharactersOnlyAndHoldsBackACutOne) {
  // Code page 932: 0x82 leads a two-byte character whose trail byte "A" must
  // not be lowered by itself; the lead byte at the end of the first piece
  // waits for its trail byte in the second.
  lowered.clear();
  const FormFinder finder = ansiOnlyFinder(
      "\x82"
      "Ab");
  StreamSearch search(finder, 2, lowerShiftJisPiece);
  MemorySource source(
      "x\x82"
      "AB");
  EXPECT_TRUE(search.found(source.bytes.size(), source.reader()));
  ASSERT_FALSE(lowered.empty());
  EXPECT_EQ(lowered.front(), "x") << "the lead byte waited for its trail byte";
}

TEST(StreamSearch, ALeadByteHeldBackBehindTheOverlapWaitsInPlace) {
  // Two two-byte characters whose trail bytes are capital letters, at every
  // place in the file, so that lead bytes end later pieces too, with the
  // overlap in front of them. A trail byte lowered by itself would give "a"
  // or "b"; a lost or moved lead byte would lose a character.
  const std::string first = std::string("\x82") + "A";
  const std::string second = std::string("\x83") + "B";
  const std::string text = first + "C" + second + "D";
  const std::string needles[] = {first, "a", "b", "ac", "bd", "cd", "c" + second, first + "c" + second, second + "d"};
  for (std::size_t piece = 1; piece <= 7; ++piece) {
    for (std::size_t at = 0; at + text.size() <= 18; ++at) {
      std::string bytes(18, '.');
      bytes.replace(at, text.size(), text);
      for (const std::string& needle : needles) {
        const FormFinder finder = ansiOnlyFinder(needle);
        StreamSearch search(finder, piece, lowerShiftJisPiece);
        MemorySource source(bytes);
        ASSERT_EQ(search.found(bytes.size(), source.reader()), foundInLoweredShiftJis(bytes, needle))
            << "piece " << piece << " at " << at << " needle " << needle;
      }
    }
  }
}

bool foundOnCharacters(const std::string& bytes, const std::string& needle, std::size_t piece,
                       std::size_t readSize = 1 << 20) {
  const FormFinder finder = ansiOnlyFinder(needle, identityLowerMap(), shiftJisFacts());
  StreamSearch search(finder, piece, {}, shiftJisFacts());
  MemorySource source(bytes, readSize);
  return search.found(bytes.size(), source.reader());
}

// Code page 932: the first character of each piece may begin in the piece
// before, so where a piece begins a second byte, no match starts there.
TEST(StreamSearch, DoubleByteMatchesBeginOnACharacterInEveryPiece) {
  const std::string katakanaA = "\x83\x41";  // katakana A: its second byte is "A"
  for (std::size_t piece = 1; piece <= 9; ++piece) {
    for (std::size_t at = 0; at < 20; ++at) {
      SCOPED_TRACE(testing::Message() << "piece " << piece << " at " << at);
      // Katakana A at every offset, so that its second byte "A" falls on every piece
      // boundary; "A" and "AB" never begin a character there.
      const std::string bytes = std::string(at, '.') + katakanaA + "B" + std::string(20 - at, '.');
      ASSERT_FALSE(foundOnCharacters(bytes, "A", piece));
      ASSERT_FALSE(foundOnCharacters(bytes, "AB", piece));
      ASSERT_FALSE(foundOnCharacters(bytes, "AB", piece, 3));
      ASSERT_TRUE(foundOnCharacters(bytes, katakanaA + "B", piece));
      ASSERT_TRUE(foundOnCharacters(bytes, "B", piece));
      // Runs of lead-byte values before it decide by their length.
      ASSERT_TRUE(foundOnCharacters(std::string(at, '\x81') + std::string(at % 2, '.') + "AB", "AB", piece));
      ASSERT_FALSE(foundOnCharacters(std::string(2 * at + 1, '\x81') + "AB", "AB", piece));
    }
  }
  // Without the code page's facts every byte begins a character.
  EXPECT_TRUE(foundIn(katakanaA, "A", 1));
}

TEST(StreamSearch, DoubleBytePiecesAgreeWithTheWholeText) {
  const char alphabet[] = {'\x81', '\x83', 'A', '\x41', '\\', '\x95', '\n', 'z'};
  std::mt19937 random(932);
  for (int round = 0; round < 3000; ++round) {
    auto text = [&](std::size_t length) {
      std::string t;
      for (std::size_t i = 0; i < length; ++i)
        t += alphabet[std::uniform_int_distribution<std::size_t>(0, sizeof alphabet - 1)(random)];
      return t;
    };
    const std::string needle = text(1 + static_cast<std::size_t>(round % 5));
    const std::string content = text(std::uniform_int_distribution<std::size_t>(0, 60)(random));
    const bool expected = foundOnCharacterStartBySteps(content, needle, shiftJisFacts());
    for (std::size_t piece = 1; piece <= 7; ++piece)
      ASSERT_EQ(foundOnCharacters(content, needle, piece, 1 + static_cast<std::size_t>(round % 3)), expected)
          << testing::PrintToString(content) << " / " << testing::PrintToString(needle) << " piece " << piece;
  }
}

// Lowers UTF-8 the way a conversion through UTF-16 does: a sequence cut
// short is no character and comes back as "?"; A-umlaut (C3 84) lowers to
// a-umlaut (C3 A4), and ASCII letters lower.
void lowerUtf8(unsigned char* bytes, std::size_t count) {
  for (std::size_t i = 0; i < count;) {
    if (bytes[i] < 0x80) {
      if (bytes[i] >= 'A' && bytes[i] <= 'Z') bytes[i] = static_cast<unsigned char>(bytes[i] + 32);
      ++i;
    } else if (bytes[i] >= 0xC2 && bytes[i] <= 0xDF && i + 1 < count && (bytes[i + 1] & 0xC0) == 0x80) {
      if (bytes[i] == 0xC3 && bytes[i + 1] == 0x84) bytes[i + 1] = 0xA4;
      i += 2;
    } else {
      bytes[i++] = '?';
    }
  }
}

// Whether "k\xC3\xA4se" is found in `bytes` read in pieces of `piece`,
// lowered by whole characters as the code page `facts` tell them.
bool foundLoweredInUtf8(const std::string& bytes, std::size_t piece, const CodePageFacts& facts) {
  const FormFinder finder = ansiOnlyFinder("k\xC3\xA4se");
  StreamSearch search(finder, piece, [&facts](unsigned char* data, std::size_t count, bool last) {
    return lowerWholeCharacters(data, count, last, facts, lowerUtf8);
  });
  MemorySource source(bytes);
  return search.found(bytes.size(), source.reader());
}

TEST(StreamSearch, FindsAMatchWhoseUtf8CharacterAPieceBoundaryCuts) {
  const std::string word = "K\xC3\x84SE";
  for (std::size_t piece = 1; piece <= 9; ++piece) {
    for (std::size_t at = 0; at <= 12; ++at) {
      const std::string bytes = std::string(at, '.') + word + "...";
      EXPECT_TRUE(foundLoweredInUtf8(bytes, piece, utf8Facts())) << "piece " << piece << " at " << at;
    }
  }
  // The fixture does cut the character: lowered in halves, it is missed.
  EXPECT_FALSE(foundLoweredInUtf8("..K\xC3\x84SE", 4, CodePageFacts{}));
}

}  // namespace
