#include "window/stop_input.h"

#include <initializer_list>

#include "window/control_ids.h"
#include "window/main_window.h"

namespace {
constexpr ULONGLONG LookEveryMs = 15;

constexpr SHORT DownNow = static_cast<SHORT>(0x8000);
constexpr SHORT PressedSinceLastRead = 0x0001;

// Down now, or pressed since the last read. Reading clears the second, so
// every key is read at every look, whichever window is in front.
bool downOrPressed(int key) { return (GetAsyncKeyState(key) & (DownNow | PressedSinceLastRead)) != 0; }

// The key states name the physical buttons; a left-handed mouse clicks with
// the right one.
int primaryMouseButton() { return GetSystemMetrics(SM_SWAPBUTTON) ? VK_RBUTTON : VK_LBUTTON; }

// Either Alt key: Wine notes a press since the last read for the left and
// the right key only.
bool altDownOrPressed() {
  const bool left = downOrPressed(VK_LMENU);
  const bool right = downOrPressed(VK_RMENU);
  const bool either = downOrPressed(VK_MENU);
  return left || right || either;
}

HWND searchButton() { return GetDlgItem(MainWindow, IDC_SEARCH_BUTTON); }
}  // namespace

StopInput::FreshKey::FreshKey(int key) : key_(key), seenUp_((GetAsyncKeyState(key) & DownNow) == 0) {}

bool StopInput::FreshKey::pressed() {
  const SHORT state = GetAsyncKeyState(key_);
  if (!seenUp_) {
    // A press since the last read of a key that is up now was a new one.
    seenUp_ = (state & DownNow) == 0;
    return seenUp_ && (state & PressedSinceLastRead);
  }
  return (state & (DownNow | PressedSinceLastRead)) != 0;
}

StopInput::StopInput() : primaryButton_(primaryMouseButton()) {
  for (const int key : {VK_ESCAPE, primaryButton_, VK_F4, VK_MENU, VK_LMENU, VK_RMENU}) GetAsyncKeyState(key);
}

bool StopInput::stopRequested() {
  if (stop_) return true;
  const ULONGLONG now = GetTickCount64();
  if (now - lastLook_ < LookEveryMs) return false;
  lastLook_ = now;
  look();
  return stop_;
}

void StopInput::look() {
  const bool escape = downOrPressed(VK_ESCAPE);
  const bool click = downOrPressed(primaryButton_);
  const bool f4 = downOrPressed(VK_F4);
  const bool alt = altDownOrPressed();
  const bool space = space_.pressed();
  const bool enter = enter_.pressed();
  const bool letterS = letterS_.pressed();
  POINT at{};
  const HWND under = click && GetCursorPos(&at) ? WindowFromPoint(at) : nullptr;
  // The click reached the button wherever the pointer is on it: no other
  // window covers it there.
  byButton_ = under && under == searchButton();
  if (GetForegroundWindow() != MainWindow) {
    stop_ = byButton_;
    return;
  }
  // The system's own hit test of the frame tells the close box; the window
  // procedure's answer comes from the dialog's defaults during a search.
  close_ = under == MainWindow && SendMessageW(MainWindow, WM_NCHITTEST, 0, MAKELPARAM(at.x, at.y)) == HTCLOSE;
  close_ = close_ || (f4 && alt);
  // The focus stays where it was when the search began: no message moves it.
  const bool buttonFocused = GetFocus() == searchButton();
  const bool keyOnButton = (space || enter) && buttonFocused && !alt;
  byButton_ = byButton_ || keyOnButton || (letterS && alt);
  stop_ = escape || byButton_ || close_;
}
