#include "window/screen_fit.h"

#include <vector>

#include "window/placement_rules.h"

namespace {

ScreenRect toScreenRect(const RECT& r) {
  return {static_cast<std::int32_t>(r.left), static_cast<std::int32_t>(r.top), static_cast<std::int32_t>(r.right),
          static_cast<std::int32_t>(r.bottom)};
}

BOOL CALLBACK addWorkArea(HMONITOR monitor, HDC, LPRECT, LPARAM data) {
  MONITORINFO info{};
  info.cbSize = sizeof info;
  if (!GetMonitorInfoW(monitor, &info)) return TRUE;
  auto& areas = *reinterpret_cast<std::vector<ScreenRect>*>(data);
  const ScreenRect work = toScreenRect(info.rcWork);
  if (info.dwFlags & MONITORINFOF_PRIMARY)
    areas.insert(areas.begin(), work);
  else
    areas.push_back(work);
  return TRUE;
}

// The work area of every monitor, the primary one first, so that it wins
// between two equally near.
std::vector<ScreenRect> workAreas() {
  std::vector<ScreenRect> areas;
  EnumDisplayMonitors(nullptr, nullptr, addWorkArea, reinterpret_cast<LPARAM>(&areas));
  return areas;
}

// The caption and the frame above it, as the system draws them for a window
// of this style.
std::int32_t titleBarHeight(HWND window) {
  const auto style = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE));
  const int frame = (style & WS_THICKFRAME) != 0
                        ? GetSystemMetrics(SM_CYSIZEFRAME) + GetSystemMetrics(SM_CXPADDEDBORDER)
                        : GetSystemMetrics(SM_CYFIXEDFRAME);
  return GetSystemMetrics(SM_CYCAPTION) + frame;
}

}  // namespace

void bringOntoScreen(HWND window) {
  RECT outer{};
  if (!GetWindowRect(window, &outer)) return;
  const ScreenRect saved = toScreenRect(outer);
  const ScreenRect placed = fittedPlacement(saved, titleBarHeight(window), workAreas());
  if (placed == saved) return;
  SetWindowPos(window, nullptr, placed.left, placed.top, placed.right - placed.left, placed.bottom - placed.top,
               SWP_NOZORDER | SWP_NOACTIVATE);
}
