/*
 * Checks where a window is put when its saved position may no longer be reachable on the screens
 * present. A table gives the screen areas, the window and the expected result, and one loop runs
 * each row with the same title bar height. The rows come in pairs on either side of a limit, so a
 * shift of one pixel in the rule shows up as a failure.
 */
#include "window/placement_rules.h"

#include <gtest/gtest.h>

#include <ostream>

// Prints a rectangle in the order the table writes it. It stands outside the unnamed namespace
// because GoogleTest finds it by argument-dependent lookup, which would not look in there.
std::ostream& operator<<(std::ostream& out, const ScreenRect& r) {
  return out << '{' << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << '}';
}

namespace {

// The title bar covers this many rows from the window's top: with the top at -22 its last row is
// row 0 and still shows, with -23 none does.
constexpr std::int32_t Title = 23;
// Right and bottom are exclusive, so this screen and RightScreen touch at column 1280 without
// sharing it.
const ScreenRect Screen{0, 0, 1280, 1000};
const ScreenRect RightScreen{1280, 0, 2560, 1000};
const ScreenRect LeftLowScreen{-1024, 200, 0, 968};

TEST(FittedPlacement, KeepsAWindowWithEnoughTitleBarShowingElseMovesItTheLeast) {
  using Areas = std::vector<ScreenRect>;
  // A window stays when 100 columns of its title show, or the whole title if it is narrower. With
  // left at 1180, 1280 - 1180 = 100 columns show and it stays; at 1181 only 99 do, so its 430
  // columns move to 1280 - 430 = 850. A single visible title row is enough.
  const struct {
    const char* name;
    // The order matters for equal moves: the window at 1230 to 1330 could go 50 columns left or
    // right, and the first area wins.
    Areas areas;
    ScreenRect window;
    // The size is kept unless the window exceeds the area it is moved to, in which case it shrinks
    // to fit. A window that stays is never shrunk, even when larger than the screen.
    ScreenRect placed;
  } cases[] = {
      {"fully shown", {Screen}, {100, 100, 530, 300}, {100, 100, 530, 300}},
      {"above: 10 pixels of the window show", {Screen}, {300, -190, 730, 10}, {300, 0, 730, 200}},
      {"right: 5 pixels show", {Screen}, {1275, 300, 1705, 500}, {850, 300, 1280, 500}},
      {"left: 5 pixels show", {Screen}, {-425, 300, 5, 500}, {0, 300, 430, 500}},
      {"right: 100 pixels of title show", {Screen}, {1180, 300, 1610, 500}, {1180, 300, 1610, 500}},
      {"right: 99 pixels", {Screen}, {1181, 300, 1611, 500}, {850, 300, 1280, 500}},
      {"left: 100 pixels of title show", {Screen}, {-330, 300, 100, 500}, {-330, 300, 100, 500}},
      {"left: 99 pixels", {Screen}, {-331, 300, 99, 500}, {0, 300, 430, 500}},
      {"narrow: its whole title shows", {Screen}, {1220, 300, 1280, 500}, {1220, 300, 1280, 500}},
      {"narrow: one column of title hidden", {Screen}, {1221, 300, 1281, 500}, {1220, 300, 1280, 500}},
      {"at the top", {Screen}, {300, 0, 730, 200}, {300, 0, 730, 200}},
      {"two rows of title above the top", {Screen}, {300, -2, 730, 198}, {300, -2, 730, 198}},
      {"ten rows of title above the top", {Screen}, {300, -10, 730, 190}, {300, -10, 730, 190}},
      {"the title's last row at the top", {Screen}, {300, -22, 730, 178}, {300, -22, 730, 178}},
      {"the whole title above the top", {Screen}, {300, -23, 730, 177}, {300, 0, 730, 200}},
      {"title bar just above the bottom", {Screen}, {300, 977, 730, 1177}, {300, 977, 730, 1177}},
      {"the title's first row at the bottom", {Screen}, {300, 999, 730, 1199}, {300, 999, 730, 1199}},
      {"the title below the bottom", {Screen}, {300, 1000, 730, 1200}, {300, 800, 730, 1000}},
      {"title rows on the screen, 99 columns", {Screen}, {1181, -10, 1611, 190}, {850, 0, 1280, 200}},
      {"far away, larger than the screen", {Screen}, {-30000, -30000, 10000, 10000}, {0, 0, 1280, 1000}},
      {"larger than the screen, title showing", {Screen}, {100, 100, 2000, 2000}, {100, 100, 2000, 2000}},
      {"moved and shrunk to a small screen", {{0, 0, 400, 150}}, {300, -190, 730, 10}, {0, 0, 400, 150}},
      {"title shown on the second screen", {Screen, RightScreen}, {1275, 300, 1705, 500}, {1275, 300, 1705, 500}},
      {"title split between two screens: the first of two equal moves",
       {Screen, RightScreen},
       {1230, 300, 1330, 500},
       {1180, 300, 1280, 500}},
      {"the nearest screen is the one needing the least move",
       {Screen, LeftLowScreen},
       {-600, 100, -170, 300},
       {-600, 200, -170, 400}},
      {"no screen at all", {}, {-30000, 0, -29000, 100}, {-30000, 0, -29000, 100}},
      {"extreme values", {Screen}, {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}, {0, 0, 1280, 1000}},
  };
  // In the last row the width is 4294967295, so subtracting the edges in std::int32_t would
  // overflow.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(fittedPlacement(c.window, Title, c.areas), c.placed);
  }
}

}  // namespace
