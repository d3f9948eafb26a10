// The fast containment test answers exactly as the plain rule: std::search
// over the lower-cased copy.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "engine/match/containment.h"
#include "support/lower_maps.h"

namespace {

using Kernel = NeedleFinder::Kernel;

// Every kernel this processor can run must give the plain rule's answer.
std::vector<Kernel> kernels() {
  // The scalar and SSE2 forms run on every x86-64 processor. The AVX2 form is added only after
  // asking, since its instructions would stop the test on a processor without them.
  std::vector<Kernel> all{Kernel::Scalar, Kernel::Sse2};
  if (NeedleFinder::processorHasAvx2()) all.push_back(Kernel::Avx2);
  return all;
}

bool foundBy(Kernel kernel, const NeedleFinder& finder, const std::string& content) {
  return finder.foundWith(kernel, reinterpret_cast<const unsigned char*>(content.data()), content.size());
}

// A map that folds many bytes to one, beyond what the vector forms hold.
LowerMap manyToOneFold() {
  LowerMap map = cp1252LowerMap();
  // All 128 bytes from 0x80 up now fold to 'q', so a needle holding a 'q' has to match any of
  // them; the lower half keeps the cp1252 folding.
  for (int c = 0x80; c < 0x100; ++c) map[static_cast<std::size_t>(c)] = 'q';
  return map;
}

// The random tests pick a map with round % 3, so a map added here is not used there until that
// divisor changes too.
const LowerMap Maps[] = {identityLowerMap(), cp1252LowerMap(), manyToOneFold()};

TEST(NeedleFinderDifferential, EveryByteValueAsOneByteNeedle) {
  std::string content;
  // Every third byte value in rising order, 86 bytes in all, so the cut alone decides whether a
  // value is present. Under the identity map byte 9 sits at offset 3: missing at cut 0, found from
  // cut 7 on. The cuts also give lengths on both sides of 16 and 32, the vector widths.
  for (int b = 0; b < 256; b += 3) content += static_cast<char>(b);
  for (const LowerMap& fold : Maps) {
    for (int b = 0; b < 256; ++b) {
      // The needle is folded before the finder gets it, since only the content is folded during
      // the search.
      const std::string needle = applyLowerMap(std::string(1, static_cast<char>(b)), fold);
      const NeedleFinder finder(needle, fold);
      for (std::size_t cut = 0; cut <= content.size(); cut += 7) {
        const std::string part = content.substr(0, cut);
        for (Kernel k : kernels())
          ASSERT_EQ(foundBy(k, finder, part), containsByPlainRule(part, needle, fold))
              << "byte " << b << " cut " << cut;
      }
    }
  }
}

TEST(NeedleFinderDifferential, Cp1252LettersMatchTheirOtherCase) {
  const LowerMap fold = cp1252LowerMap();
  // The needle folds to E0 E9 FE 9A. The contents below mix both cases of these letters, and the
  // third one differs only in its last byte, 9B.
  const NeedleFinder finder(applyLowerMap("\xC0\xC9\xDE\x8A", fold), fold);
  EXPECT_TRUE(finder.foundIn(std::string(100, 'x') + "\xC0\xE9\xFE\x9A" + std::string(50, 'y')));
  EXPECT_TRUE(finder.foundIn(std::string(70, '\0') + "\xE0\xC9\xDE\x8A"));
  EXPECT_FALSE(finder.foundIn(std::string(100, 'x') + "\xC0\xE9\xFE\x9B"));
  EXPECT_FALSE(finder.foundIn(std::string(100, 'x') + "\xD7"));  // the multiplication sign has no case
}

TEST(NeedleFinderDifferential, RandomContentsAndNeedlesOfEveryLength) {
  std::mt19937 random(20261222);
  for (int round = 0; round < 6000; ++round) {
    const LowerMap& fold = Maps[static_cast<std::size_t>(round % 3)];
    // A small alphabet makes near-misses and matches common.
    const int alphabet = round % 4 == 0 ? 256 : 3 + round % 7;
    // The alphabet is a run of neighbouring byte values that wraps at 256: base 250 with 9 values
    // gives 250 to 255 and then 0 to 2. Over the rounds this reaches letters, control bytes and
    // the upper half.
    const unsigned base = std::uniform_int_distribution<unsigned>(0, 255)(random);
    auto byte = [&] {
      return static_cast<char>((base + std::uniform_int_distribution<int>(0, alphabet - 1)(random)) % 256);
    };
    // Lengths run from 1 to 40, so some needles are longer than a 32-byte vector.
    const std::size_t needleLength = 1 + static_cast<std::size_t>(round % 40);
    std::string needle;
    for (std::size_t i = 0; i < needleLength; ++i) needle += byte();
    needle = applyLowerMap(needle, fold);
    std::string content;
    const std::size_t contentLength = std::uniform_int_distribution<std::size_t>(0, 300)(random);
    for (std::size_t i = 0; i < contentLength; ++i) content += byte();
    // The length check also keeps the unsigned subtraction below from wrapping around.
    if (round % 5 == 0 && contentLength >= needleLength) {
      // Plant the needle in some case form at a random place, often at the ends.
      std::string planted = needle;
      // Each byte may be swapped for another that folds to it. Under the cp1252 map 'a' may become
      // 'A' when b reaches 0x41; after that no b matches, because nothing folds to a capital. The
      // result still folds back to the needle.
      for (char& c : planted)
        for (int b = 0; b < 256; ++b)
          if (fold[static_cast<std::size_t>(b)] == static_cast<unsigned char>(c) && random() % 2)
            c = static_cast<char>(b);
      // The first choice puts the needle's last byte on the content's last byte, where less than a
      // full vector may be left to compare.
      const std::size_t at = round % 3 == 0
                                 ? contentLength - needleLength
                                 : std::uniform_int_distribution<std::size_t>(0, contentLength - needleLength)(random);
      content.replace(at, needleLength, planted);
    }
    const NeedleFinder finder(needle, fold);
    // Taken from the plain rule rather than from the planting, since random content can hold the
    // needle by chance.
    const bool expected = containsByPlainRule(content, needle, fold);
    for (Kernel k : kernels())
      ASSERT_EQ(foundBy(k, finder, content), expected)
          << "kernel " << static_cast<int>(k) << " round " << round << " needle " << testing::PrintToString(needle)
          << " content " << testing::PrintToString(content);
  }
}

TEST(NeedleFinderDifferential, MatchesAtEveryPositionOfALongBuffer) {
  const LowerMap fold = cp1252LowerMap();
  const std::string needle = "zq";
  // Stops at 98, the last place with room for two bytes. At 15 and 31 the pair straddles the edge
  // of a 16-byte or 32-byte block.
  for (std::size_t at = 0; at + 2 <= 100; ++at) {
    std::string content(100, 'a');
    content[at] = 'Z';
    content[at + 1] = 'Q';
    for (Kernel k : kernels()) ASSERT_TRUE(foundBy(k, NeedleFinder(needle, fold), content)) << at;
  }
}

// Where the first occurrence from a given offset on begins, through every
// kernel: the double-byte search goes on after a candidate it rejects.
TEST(NeedleFinderDifferential, FindsTheFirstOccurrenceFromAnyOffset) {
  std::mt19937 random(1252);
  for (int round = 0; round < 3000; ++round) {
    const LowerMap& fold = Maps[static_cast<std::size_t>(round % 3)];
    auto text = [&](std::size_t length) {
      std::string t;
      // The index stays within the six bytes written, so the literal's closing NUL is never
      // picked.
      for (std::size_t i = 0; i < length; ++i) t += "aAbB\xC0\xE0"[std::uniform_int_distribution<int>(0, 5)(random)];
      return t;
    };
    const std::string needle = applyLowerMap(text(1 + static_cast<std::size_t>(round % 4)), fold);
    const std::string content = text(std::uniform_int_distribution<std::size_t>(0, 120)(random));
    // Folding maps byte for byte, so an offset found in this copy is valid in the content too.
    const std::string lowered = applyLowerMap(content, fold);
    const NeedleFinder finder(needle, fold);
    const auto* bytes = reinterpret_cast<const unsigned char*>(content.data());
    // Goes one past the end on purpose: a start beyond the content has to give NotFound like any
    // other miss.
    for (std::size_t from = 0; from <= content.size() + 1; ++from) {
      const std::size_t at = from > lowered.size() ? std::string::npos : lowered.find(needle, from);
      const std::size_t expected = at == std::string::npos ? NeedleFinder::NotFound : at;
      for (Kernel k : kernels())
        ASSERT_EQ(finder.findWith(k, bytes, content.size(), from), expected)
            << "kernel " << static_cast<int>(k) << " from " << from << " " << testing::PrintToString(content);
    }
  }
}

}  // namespace
