#include "harness/shown_tip.h"

#include <vector>

namespace {

struct Tooltips {
  DWORD processId;
  std::vector<HWND> found;
};

BOOL CALLBACK collectTooltip(HWND window, LPARAM context) {
  auto& tooltips = *reinterpret_cast<Tooltips*>(context);
  wchar_t name[32] = {};
  GetClassNameW(window, name, 32);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  if (owner == tooltips.processId && std::wstring(name) == L"tooltips_class32") tooltips.found.push_back(window);
  return TRUE;
}

}  // namespace

std::optional<std::wstring> shownTip(DWORD processId) {
  Tooltips tooltips{processId, {}};
  EnumWindows(collectTooltip, reinterpret_cast<LPARAM>(&tooltips));
  for (const HWND tip : tooltips.found) {
    if (!IsWindowVisible(tip)) continue;
    wchar_t text[1024] = {};
    SendMessageW(tip, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(text));
    return std::wstring(text);
  }
  return std::nullopt;
}
