// The finder's simplest use: a text in the code page's bytes alone (the
// ANSI form), folded while comparing, and in a double-byte code page found
// only where it begins a character.
#include <gtest/gtest.h>

#include <array>
#include <random>

#include "engine/match/form_finder.h"
#include "support/code_pages.h"
#include "support/form_finders.h"
#include "support/lower_maps.h"

namespace {

using Kernel = FormFinder::Kernel;

// Whether every kernel finds the text; fails the test where they differ.
bool foundByEveryKernel(const FormFinder& finder, std::string_view content) {
  const bool found = foundInOnePiece(finder, content, Kernel::Scalar);
  for (const Kernel kernel : runnableKernels())
    EXPECT_EQ(foundInOnePiece(finder, content, kernel), found)
        << "kernel " << static_cast<int>(kernel) << " " << testing::PrintToString(std::string(content));
  return found;
}

TEST(AnsiForm, IsFoundAnywhereAndNothingElse) {
  const struct {
    std::string content;
    std::string needle;
    bool found;
  } cases[] = {
      {"needle at start", "needle", true},
      {"at the end: needle", "needle", true},
      {"needle", "needle", true},
      {"needl", "needle", false},  // longer than the content
      {"", "x", false},
      {"nee dle", "needle", false},
      {"nneedle", "needle", true},  // a false start right before the match
      {std::string("\0\0\xff\x01needle\0", 11), "needle", true},
      {std::string("a\0b", 3), std::string("\0b", 2), true},
      {"Needle", "needle", false},  // case-sensitive with the identity map
      {"x", "", true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(foundByEveryKernel(ansiOnlyFinder(c.needle), c.content), c.found)
        << testing::PrintToString(c.content) << " / " << c.needle;
}

TEST(AnsiForm, FoldsTheContentWhileComparing) {
  const LowerMap fold = asciiLowerMap();  // enough to exercise folding while comparing
  EXPECT_TRUE(foundByEveryKernel(ansiOnlyFinder("needle", fold), "A NEEDLE"));
  EXPECT_TRUE(foundByEveryKernel(ansiOnlyFinder("needle", fold), "a nEeDlE"));
  EXPECT_FALSE(foundByEveryKernel(ansiOnlyFinder("NEEDLE", fold), "a needle"));  // the needle comes folded already
  // UTF-16 text does not hold an 8-bit needle of two letters or more.
  EXPECT_FALSE(foundByEveryKernel(ansiOnlyFinder("needle", fold), std::string("n\0e\0e\0d\0l\0e\0", 12)));
}

TEST(AnsiForm, ProbesTheRarestBytesCountingNulAndFfAsCommon) {
  // NUL and 0xFF fill binary content; 0x80 and 0x81 are on no list of
  // common bytes.
  const struct {
    std::string needle;
    std::array<std::size_t, 2> probes;
  } cases[] = {
      {std::string("\0\x80\x81", 3), {1, 2}},
      {std::string("\x80\0\x81", 3), {0, 2}},
      {"\xff\x80\x81", {1, 2}},
      {std::string("\0\xff\x80", 3), {2, 1}},
  };
  for (const auto& c : cases) {
    const FormFinder finder = ansiOnlyFinder(c.needle);
    const FormFinder::Form* ansi = finder.form(FormFinder::FormKind::Ansi);
    ASSERT_TRUE(ansi);
    EXPECT_EQ((std::array<std::size_t, 2>{ansi->first.offset, ansi->second.offset}), c.probes)
        << testing::PrintToString(c.needle);
  }
}

TEST(ApplyLowerMap, MapsEveryByteIncludingNul) {
  LowerMap map = identityLowerMap();
  map[0xC0] = 0xE0;  // A grave to a grave, as in cp1252
  map[0] = 'z';
  EXPECT_EQ(applyLowerMap(std::string("\xC0\0\xE0", 3), map), "\xE0z\xE0");
}

// Code page 932: where the needle's bytes begin on the second byte of a
// character, they are part of another text.
TEST(AnsiFormOnCharacterStart, AnOccurrenceFromASecondByteIsNoMatch) {
  const CodePageFacts sjis = shiftJisFacts();
  const struct {
    const char* name;
    std::string content;
    std::string needle;
    bool found;
  } cases[] = {
      {"katakana A is 83 41: no A in it", "\x83\x41", "A", false},
      {"an A of its own after katakana A",
       "\x83\x41"
       "A",
       "A", true},
      {"A, then katakana A: the first A counts", "A\x83\x41", "A", true},
      {"U+8868 is 95 5C: no backslash in it", "x\x95\x5C", "\\", false},
      {"a needle across two characters, from a second byte", "\x83\x41\x83\x41", "\x41\x83", false},
      {"a double-byte needle at a character start", "xy\x83\x41z", "\x83\x41", true},
      {"two full-width equals signs: lead-byte values pair off", "\x81\x81\x81\x81", "\x81\x81", true},
      {"a full-width equals sign, then a character from a lead byte", "\x81\x81\x81\x41", "\x81\x41", true},
      {"the second of three lead-byte values", "\x81\x81\x81\x41", "\x81\x81\x41", false},
      {"a false candidate first, then a real one", "\x83\x41-A", "A", true},
      {"many false candidates", std::string(4000, '\x83') + "\x83\x41", "A", false},
      {"a lead byte before a line break stands alone", "\x83\nA", "\nA", true},
      {"empty needle", "\x83\x41", "", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(foundByEveryKernel(ansiOnlyFinder(c.needle, identityLowerMap(), sjis), c.content), c.found);
    EXPECT_EQ(foundOnCharacterStartBySteps(c.content, c.needle, sjis), c.found) << "the plain rule agrees";
  }
  // In a single-byte code page every byte begins a character.
  EXPECT_TRUE(foundByEveryKernel(ansiOnlyFinder("A"), "\x83\x41"));
}

TEST(AnsiFormOnCharacterStart, AgreesWithSteppingFromTheFirstByte) {
  const CodePageFacts sjis = shiftJisFacts();
  const char alphabet[] = {'\x81', '\x83', 'A', '\x41', '\\', '\x95', '\n', 'z'};
  std::mt19937 random(20261222);
  for (int round = 0; round < 20000; ++round) {
    auto text = [&](std::size_t length) {
      std::string t;
      for (std::size_t i = 0; i < length; ++i)
        t += alphabet[std::uniform_int_distribution<std::size_t>(0, sizeof alphabet - 1)(random)];
      return t;
    };
    const std::string needle = text(1 + static_cast<std::size_t>(round % 4));
    const std::string content = text(std::uniform_int_distribution<std::size_t>(0, 80)(random));
    ASSERT_EQ(foundByEveryKernel(ansiOnlyFinder(needle, identityLowerMap(), sjis), content),
              foundOnCharacterStartBySteps(content, needle, sjis))
        << testing::PrintToString(content) << " / " << testing::PrintToString(needle);
  }
}

}  // namespace
