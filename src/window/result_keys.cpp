#include "window/result_keys.h"

#include "window/clipboard.h"
#include "window/control_ids.h"
#include "window/main_window.h"
#include "window/result_menu.h"

bool takeResultListKey(const MSG& message) {
  if (!MainWindow || message.hwnd != GetDlgItem(MainWindow, IDC_RESULTS)) return false;
  // Ctrl+C arrives as the character 3 once the key is translated; the list
  // would only look for a row beginning with it.
  constexpr WPARAM CtrlC = 0x03;
  if (message.message == WM_CHAR && message.wParam == CtrlC) {
    copySelectedPath();
    return true;
  }
  // Ctrl+Shift+C is taken on the press, before it is translated: layouts
  // differ in whether they make a character of it, and Wine's makes none.
  if (message.message == WM_KEYDOWN && message.wParam == 'C' && (GetKeyState(VK_CONTROL) & 0x8000) &&
      (GetKeyState(VK_SHIFT) & 0x8000) && !(GetKeyState(VK_MENU) & 0x8000)) {
    copyAllPaths();
    return true;
  }
  // Wine's default handling makes no WM_CONTEXTMENU of this key; taking both
  // of its messages here opens exactly one menu on either system.
  if ((message.message == WM_KEYDOWN || message.message == WM_KEYUP) && message.wParam == VK_APPS) {
    if (message.message == WM_KEYUP) showResultMenu(message.hwnd, -1);
    return true;
  }
  // Shift+F10 too: the default handling opens the menu on the press, but
  // Wine's then takes the release for F10 alone and puts the window into
  // menu mode once the menu has closed, where the next key is lost.
  if ((message.message == WM_SYSKEYDOWN || message.message == WM_SYSKEYUP) && message.wParam == VK_F10 &&
      (GetKeyState(VK_SHIFT) & 0x8000)) {
    if (message.message == WM_SYSKEYDOWN) showResultMenu(message.hwnd, -1);
    return true;
  }
  return false;
}
