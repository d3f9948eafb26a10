#pragma once
// Where the main window may open: a window can only be dragged by its title
// bar, so enough of that bar must lie where a screen shows it. Plain
// rectangles, so that the rule is tested anywhere.
#include <cstdint>
#include <vector>

// A rectangle in screen pixels; right and bottom are just outside it.
struct ScreenRect {
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t right = 0;
  std::int32_t bottom = 0;

  friend bool operator==(const ScreenRect&, const ScreenRect&) = default;
};

// How wide a piece of the title bar must show for the window to stay where it
// is (less for a narrower window: all of it).
inline constexpr std::int32_t GraspableTitleWidth = 100;

// The outer rectangle `window`, whose title bar is its top `titleHeight`
// pixels, kept when a piece of that bar as wide as the smaller of
// GraspableTitleWidth and the window lies on one of `workAreas`: that wide
// within the area's columns, and at least one of its rows within the
// area's rows (a bar partly above the top still shows). Otherwise
// it moves the least distance that brings it whole into the work area
// nearest to it (that needing the least move; the first of equals), shrunk
// to that area's size where it is larger. No work area: kept.
ScreenRect fittedPlacement(const ScreenRect& window, std::int32_t titleHeight,
                           const std::vector<ScreenRect>& workAreas);
