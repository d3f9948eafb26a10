#include "engine/containment.h"

#include <gtest/gtest.h>

#include "support/lower_maps.h"

namespace {

TEST(ContainsFolded, FindsTheNeedleAnywhereAndNothingElse) {
  const LowerMap same = identityLowerMap();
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
    EXPECT_EQ(containsFolded(c.content, c.needle, same), c.found)
        << testing::PrintToString(c.content) << " / " << c.needle;
}

TEST(ContainsFolded, FoldsTheContentWhileComparing) {
  const LowerMap fold = asciiLowerMap();  // enough to exercise folding while comparing
  EXPECT_TRUE(containsFolded("A NEEDLE", "needle", fold));
  EXPECT_TRUE(containsFolded("a nEeDlE", "needle", fold));
  EXPECT_FALSE(containsFolded("a needle", "NEEDLE", fold));  // the needle comes folded already
  // UTF-16 text does not hold an 8-bit needle of two letters or more.
  EXPECT_FALSE(containsFolded(std::string("n\0e\0e\0d\0l\0e\0", 12), "needle", fold));
}

TEST(ApplyLowerMap, MapsEveryByteIncludingNul) {
  LowerMap map = identityLowerMap();
  map[0xC0] = 0xE0;  // A grave to a grave, as in cp1252
  map[0] = 'z';
  EXPECT_EQ(applyLowerMap(std::string("\xC0\0\xE0", 3), map), "\xE0z\xE0");
}

}  // namespace
