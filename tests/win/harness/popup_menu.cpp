/*
 * Finds the program's menu among its windows by window class and drives the list and the menu with
 * posted messages, which do not wait for the receiver to handle them.
 */
#include "harness/popup_menu.h"

namespace {

bool isPopupMenu(HWND window) {
  wchar_t name[16] = {};
  GetClassNameW(window, name, 16);
  return std::wstring(name) == L"#32768";
}

}  // namespace

POINT pointInRow(const Kestrune& app, int row) {
  const int height = static_cast<int>(SendMessageW(app.control(IDC_RESULTS), LB_GETITEMHEIGHT, 0, 0));
  // With rows 16 pixels high, row 2 gives y = 2 * 16 + 8 = 40.
  return POINT{20, row * height + height / 2};
}

void rightClickList(const Kestrune& app, POINT inList) {
  const HWND list = app.control(IDC_RESULTS);
  PostMessageW(list, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(inList.x, inList.y));
  PostMessageW(list, WM_RBUTTONUP, 0, MAKELPARAM(inList.x, inList.y));
}

HWND waitForPopupMenu(const Kestrune& app, DWORD timeout) {
  return waitForWindow(app.processId(), isPopupMenu, timeout);
}

bool popupMenuShown(const Kestrune& app) { return waitForPopupMenu(app, 0) != nullptr; }

void chooseByMnemonic(const Kestrune& app, HWND menu, wchar_t letter) {
  PostMessageW(menu, WM_CHAR, letter, 1);
  app.settle();
}
