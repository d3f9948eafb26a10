#include "engine/stream_search.h"

#include "engine/whole_characters.h"
#include "support/code_pages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>

namespace {

// Feeds `bytes` in reads of at most `readSize` bytes.
StreamSearch::ReadFn reader(const std::string& bytes, std::size_t& offset, std::size_t readSize = 1 << 20) {
  return [&bytes, &offset, readSize](unsigned char* buffer, std::size_t capacity) {
    const std::size_t n = std::min({capacity, readSize, bytes.size() - offset});
    std::memcpy(buffer, bytes.data() + offset, n);
    offset += n;
    return n;
  };
}

bool foundIn(const std::string& bytes, const std::string& needle, std::size_t piece, std::size_t readSize = 1 << 20) {
  const NeedleFinder finder(needle, identityLowerMap());
  StreamSearch search(finder, piece);
  std::size_t offset = 0;
  return search.found(bytes.size(), reader(bytes, offset, readSize));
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
  const std::string bytes = "head and tail";
  std::size_t offset = 0;
  EXPECT_FALSE(search.found(8, reader(bytes, offset)));
  EXPECT_LE(offset, 8u);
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
  const std::string first = "xxab";
  const std::string second = "cxxx";  // "ab" + "c" must not join across files
  std::size_t offset = 0;
  EXPECT_FALSE(search.found(first.size(), reader(first, offset)));
  offset = 0;
  EXPECT_FALSE(search.found(second.size(), reader(second, offset)));
}

TEST(StreamSearch, LowersWholeCharactersOnlyAndHoldsBackACutOne) {
  // Code page 932: 0x82 leads a two-byte character whose trail byte "A" must
  // not be lowered by itself; the lead byte at the end of the first piece
  // waits for its trail byte in the second.
  static std::vector<std::string> lowered;
  lowered.clear();
  const StreamSearch::LowerFn lower = [](unsigned char* bytes, std::size_t count, bool last) {
    static const CodePageFacts facts = shiftJisFacts();
    return lowerWholeCharacters(bytes, count, last, facts, [](unsigned char* whole, std::size_t size) {
      lowered.emplace_back(reinterpret_cast<char*>(whole), size);
      for (std::size_t i = 0; i < size; ++i) {
        if (facts.leadByte[whole[i]]) {
          ++i;
          continue;
        }
        whole[i] = facts.lower[whole[i]];
      }
    });
  };
  const NeedleFinder finder(
      "\x82"
      "Ab",
      identityLowerMap());
  StreamSearch search(finder, 2, lower);
  const std::string bytes =
      "x\x82"
      "AB";
  std::size_t offset = 0;
  EXPECT_TRUE(search.found(bytes.size(), reader(bytes, offset)));
  ASSERT_FALSE(lowered.empty());
  EXPECT_EQ(lowered.front(), "x") << "the lead byte waited for its trail byte";
}

bool foundOnCharacters(const std::string& bytes, const std::string& needle, std::size_t piece,
                       std::size_t readSize = 1 << 20) {
  const NeedleFinder finder(needle, identityLowerMap());
  StreamSearch search(finder, piece, {}, shiftJisFacts());
  std::size_t offset = 0;
  return search.found(bytes.size(), reader(bytes, offset, readSize));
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
  const NeedleFinder finder("k\xC3\xA4se", identityLowerMap());
  StreamSearch search(finder, piece, [&facts](unsigned char* data, std::size_t count, bool last) {
    return lowerWholeCharacters(data, count, last, facts, lowerUtf8);
  });
  std::size_t offset = 0;
  return search.found(bytes.size(), reader(bytes, offset));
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
