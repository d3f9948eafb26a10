#include "engine/stream_search.h"

#include "engine/whole_characters.h"
#include "support/code_pages.h"
#include "support/memory_source.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

bool foundIn(const std::string& bytes, const std::string& needle, std::size_t piece, std::size_t readSize = 1 << 20) {
  const NeedleFinder finder(needle, identityLowerMap());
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
  const NeedleFinder finder("tail", identityLowerMap());
  StreamSearch search(finder, 4);
  MemorySource source("head and tail");
  EXPECT_FALSE(search.found(8, source.reader()));
  EXPECT_LE(source.offset, 8u);
}

TEST(StreamSearch, AReadErrorEndsTheFileWithoutAMatch) {
  const NeedleFinder finder("xy", identityLowerMap());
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
  const NeedleFinder finder("abc", identityLowerMap());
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
  const NeedleFinder finder("needle", identityLowerMap());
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
  const NeedleFinder finder(
      "\x82"
      "Ab",
      identityLowerMap());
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
        const NeedleFinder finder(needle, identityLowerMap());
        StreamSearch search(finder, piece, lowerShiftJisPiece);
        MemorySource source(bytes);
        ASSERT_EQ(search.found(bytes.size(), source.reader()), foundInLoweredShiftJis(bytes, needle))
            << "piece " << piece << " at " << at << " needle " << needle;
      }
    }
  }
}

}  // namespace
