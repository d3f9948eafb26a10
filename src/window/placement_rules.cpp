#include "window/placement_rules.h"

#include <algorithm>
#include <limits>

namespace {

// 64 bits: saved placements may hold any 32-bit value.
using Length = std::int64_t;

Length widthOf(const ScreenRect& r) { return Length{r.right} - r.left; }
Length heightOf(const ScreenRect& r) { return Length{r.bottom} - r.top; }

// A piece of the title bar can be grasped where it is wide enough and at
// least one of its rows lies on the work area.
bool showsTitle(const ScreenRect& window, Length titleHeight, const ScreenRect& work) {
  const Length needed = std::min<Length>(GraspableTitleWidth, std::max<Length>(widthOf(window), 1));
  const Length shown = std::min<Length>(window.right, work.right) - std::max<Length>(window.left, work.left);
  const Length titleBottom = Length{window.top} + std::max<Length>(titleHeight, 1);
  return shown >= needed && titleBottom > work.top && window.top < work.bottom;
}

// The nearest start for a span of `length` within [low, high); `length` fits.
Length clampedStart(Length start, Length length, Length low, Length high) {
  return std::max(low, std::min(start, high - length));
}

ScreenRect fittedInto(const ScreenRect& window, const ScreenRect& work) {
  const Length width = std::clamp<Length>(widthOf(window), 0, widthOf(work));
  const Length height = std::clamp<Length>(heightOf(window), 0, heightOf(work));
  const Length left = clampedStart(window.left, width, work.left, work.right);
  const Length top = clampedStart(window.top, height, work.top, work.bottom);
  return {static_cast<std::int32_t>(left), static_cast<std::int32_t>(top), static_cast<std::int32_t>(left + width),
          static_cast<std::int32_t>(top + height)};
}

// As a double: the square of a 33-bit move overflows 64 bits.
double squaredMove(const ScreenRect& from, const ScreenRect& to) {
  const auto dx = static_cast<double>(Length{to.left} - from.left);
  const auto dy = static_cast<double>(Length{to.top} - from.top);
  return dx * dx + dy * dy;
}

}  // namespace

ScreenRect fittedPlacement(const ScreenRect& window, std::int32_t titleHeight,
                           const std::vector<ScreenRect>& workAreas) {
  for (const ScreenRect& work : workAreas)
    if (showsTitle(window, titleHeight, work)) return window;
  ScreenRect best = window;
  double bestMove = std::numeric_limits<double>::infinity();
  for (const ScreenRect& work : workAreas) {
    if (widthOf(work) <= 0 || heightOf(work) <= 0) continue;
    const ScreenRect fitted = fittedInto(window, work);
    const double move = squaredMove(window, fitted);
    if (move < bestMove) {
      best = fitted;
      bestMove = move;
    }
  }
  return best;
}
