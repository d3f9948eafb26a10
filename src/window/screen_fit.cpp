#include "window/screen_fit.h"

#include <algorithm>

namespace {

// The nearest place for a span of `length` within [low, high), or `low` when
// it does not fit.
LONG clampedStart(LONG start, LONG length, LONG low, LONG high) {
  return std::max(low, std::min(start, high - length));
}

}  // namespace

void bringOntoScreen(HWND window) {
  RECT outer{};
  if (!GetWindowRect(window, &outer)) return;
  if (MonitorFromRect(&outer, MONITOR_DEFAULTTONULL)) return;
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  if (!GetMonitorInfoW(MonitorFromRect(&outer, MONITOR_DEFAULTTONEAREST), &monitor)) return;
  const RECT& work = monitor.rcWork;
  const LONG width = std::min(outer.right - outer.left, work.right - work.left);
  const LONG height = std::min(outer.bottom - outer.top, work.bottom - work.top);
  const LONG left = clampedStart(outer.left, width, work.left, work.right);
  const LONG top = clampedStart(outer.top, height, work.top, work.bottom);
  SetWindowPos(window, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}
