// The finder's ANSI form answers exactly as the plain rule: std::search
// over the lower-cased copy, through every kernel this processor can run.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "support/form_finders.h"
#include "support/lower_maps.h"

namespace {

using Kernel = FormFinder::Kernel;

std::vector<Kernel> kernels() { return runnableKernels(); }

bool foundBy(Kernel kernel, const FormFinder& finder, const std::string& content) {
  return foundInOnePiece(finder, content, kernel);
}

// A map that folds many bytes to one, beyond what the vector forms hold.
LowerMap manyToOneFold() {
  LowerMap map = cp1252LowerMap();
  for (int c = 0x80; c < 0x100; ++c) map[static_cast<std::size_t>(c)] = 'q';
  return map;
}

// A map that folds four bytes to one, the most that a vector probe holds.
LowerMap fourToOneFold() {
  LowerMap map = identityLowerMap();
  for (int c = 0x80; c < 0x100; ++c) map[static_cast<std::size_t>(c)] = static_cast<unsigned char>(c & ~3);
  return map;
}

const LowerMap Maps[] = {identityLowerMap(), cp1252LowerMap(), manyToOneFold(), fourToOneFold()};

TEST(AnsiFormDifferential, EveryByteValueAsOneByteNeedle) {
  std::string content;
  for (int b = 0; b < 256; b += 3) content += static_cast<char>(b);
  for (const LowerMap& fold : Maps) {
    for (int b = 0; b < 256; ++b) {
      const std::string needle = applyLowerMap(std::string(1, static_cast<char>(b)), fold);
      const FormFinder finder = ansiOnlyFinder(needle, fold);
      for (std::size_t cut = 0; cut <= content.size(); cut += 7) {
        const std::string part = content.substr(0, cut);
        for (Kernel k : kernels())
          ASSERT_EQ(foundBy(k, finder, part), containsByPlainRule(part, needle, fold))
              << "byte " << b << " cut " << cut;
      }
    }
  }
}

TEST(AnsiFormDifferential, Cp1252LettersMatchTheirOtherCase) {
  const LowerMap fold = cp1252LowerMap();
  const FormFinder finder = ansiOnlyFinder(applyLowerMap("\xC0\xC9\xDE\x8A", fold), fold);
  for (const Kernel k : kernels()) {
    EXPECT_TRUE(foundBy(k, finder, std::string(100, 'x') + "\xC0\xE9\xFE\x9A" + std::string(50, 'y')));
    EXPECT_TRUE(foundBy(k, finder, std::string(70, '\0') + "\xE0\xC9\xDE\x8A"));
    EXPECT_FALSE(foundBy(k, finder, std::string(100, 'x') + "\xC0\xE9\xFE\x9B"));
    EXPECT_FALSE(foundBy(k, finder, std::string(100, 'x') + "\xD7"));  // the multiplication sign has no case
  }
}

TEST(AnsiFormDifferential, RandomContentsAndNeedlesOfEveryLength) {
  std::mt19937 random(20261222);
  for (int round = 0; round < 6000; ++round) {
    const LowerMap& fold = Maps[static_cast<std::size_t>(round) % std::size(Maps)];
    // A small alphabet makes near-misses and matches common.
    const int alphabet = round % 4 == 0 ? 256 : 3 + round % 7;
    const unsigned base = std::uniform_int_distribution<unsigned>(0, 255)(random);
    auto byte = [&] {
      return static_cast<char>((base + std::uniform_int_distribution<int>(0, alphabet - 1)(random)) % 256);
    };
    const std::size_t needleLength = 1 + static_cast<std::size_t>(round % 40);
    std::string needle;
    for (std::size_t i = 0; i < needleLength; ++i) needle += byte();
    needle = applyLowerMap(needle, fold);
    std::string content;
    const std::size_t contentLength = std::uniform_int_distribution<std::size_t>(0, 300)(random);
    for (std::size_t i = 0; i < contentLength; ++i) content += byte();
    if (round % 5 == 0 && contentLength >= needleLength) {
      // Plant the needle in some case form at a random place, often at the ends.
      std::string planted = needle;
      for (char& c : planted)
        for (int b = 0; b < 256; ++b)
          if (fold[static_cast<std::size_t>(b)] == static_cast<unsigned char>(c) && random() % 2)
            c = static_cast<char>(b);
      const std::size_t at = round % 3 == 0
                                 ? contentLength - needleLength
                                 : std::uniform_int_distribution<std::size_t>(0, contentLength - needleLength)(random);
      content.replace(at, needleLength, planted);
    }
    const FormFinder finder = ansiOnlyFinder(needle, fold);
    const bool expected = containsByPlainRule(content, needle, fold);
    for (Kernel k : kernels())
      ASSERT_EQ(foundBy(k, finder, content), expected)
          << "kernel " << static_cast<int>(k) << " round " << round << " needle " << testing::PrintToString(needle)
          << " content " << testing::PrintToString(content);
  }
}

TEST(AnsiFormDifferential, MatchesAtEveryPositionOfALongBuffer) {
  const LowerMap fold = cp1252LowerMap();
  const std::string needle = "zq";
  for (std::size_t at = 0; at + 2 <= 100; ++at) {
    std::string content(100, 'a');
    content[at] = 'Z';
    content[at + 1] = 'Q';
    for (Kernel k : kernels()) ASSERT_TRUE(foundBy(k, ansiOnlyFinder(needle, fold), content)) << at;
  }
}

// Whether an occurrence begins at or after a given offset, through every
// kernel: a piece that begins there, the scan going on after each candidate
// that it rejects.
TEST(AnsiFormDifferential, FindsAnOccurrenceFromAnyOffset) {
  std::mt19937 random(1252);
  for (int round = 0; round < 3000; ++round) {
    const LowerMap& fold = Maps[static_cast<std::size_t>(round) % std::size(Maps)];
    auto text = [&](std::size_t length) {
      std::string t;
      for (std::size_t i = 0; i < length; ++i) t += "aAbB\xC0\xE0"[std::uniform_int_distribution<int>(0, 5)(random)];
      return t;
    };
    const std::string needle = applyLowerMap(text(1 + static_cast<std::size_t>(round % 4)), fold);
    const std::string content = text(std::uniform_int_distribution<std::size_t>(0, 120)(random));
    const std::string lowered = applyLowerMap(content, fold);
    const FormFinder finder = ansiOnlyFinder(needle, fold);
    for (std::size_t from = 0; from <= content.size(); ++from) {
      const bool expected = lowered.find(needle, from) != std::string::npos;
      for (Kernel k : kernels())
        ASSERT_EQ(foundBy(k, finder, content.substr(from)), expected)
            << "kernel " << static_cast<int>(k) << " from " << from << " " << testing::PrintToString(content);
    }
  }
}

}  // namespace
