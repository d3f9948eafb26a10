#include "window/stop_input.h"

#include <initializer_list>

#include "window/control_ids.h"
#include "window/main_window.h"
#include "window/stop_rules.h"

namespace {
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

// The thread's own key state is that of the message that started the
// search: it holds that message's key down, however old the other read is.
StopInput::FreshKey::FreshKey(int key)
    : key_(key),
      began_(GetTickCount64()),
      rule_((GetAsyncKeyState(key) & DownNow) != 0 || (GetKeyState(key) & DownNow) != 0) {}

bool StopInput::FreshKey::pressed() {
  const SHORT state = GetAsyncKeyState(key_);
  return rule_.pressed((state & DownNow) != 0, (state & PressedSinceLastRead) != 0, GetTickCount64() - began_);
}

StopInput::StopInput() : primaryButton_(primaryMouseButton()) {
  for (const int key : {VK_ESCAPE, primaryButton_, VK_F4, VK_MENU, VK_LMENU, VK_RMENU}) GetAsyncKeyState(key);
}

bool StopInput::stopRequested() {
  if (stop_) return true;
  const ULONGLONG now = GetTickCount64();
  if (!stopLookDue(now, lastLook_)) return false;
  lastLook_ = now;
  look();
  return stop_;
}

void StopInput::look() {
  StopLook seen;
  seen.escape = downOrPressed(VK_ESCAPE);
  const bool click = downOrPressed(primaryButton_);
  seen.f4 = downOrPressed(VK_F4);
  seen.alt = altDownOrPressed();
  seen.space = space_.pressed();
  seen.enter = enter_.pressed();
  seen.letterS = letterS_.pressed();
  POINT at{};
  const HWND under = click && GetCursorPos(&at) ? WindowFromPoint(at) : nullptr;
  // The click reached the button wherever the pointer is on it: no other
  // window covers it there.
  seen.clickOnStopButton = under && under == searchButton();
  seen.mainWindowInFront = GetForegroundWindow() == MainWindow;
  if (seen.mainWindowInFront) {
    // The system's own hit test of the frame tells the close box; the window
    // procedure's answer comes from the dialog's defaults during a search.
    seen.clickOnCloseBox =
        under == MainWindow && SendMessageW(MainWindow, WM_NCHITTEST, 0, MAKELPARAM(at.x, at.y)) == HTCLOSE;
    // The focus stays where it was when the search began: no message moves it.
    seen.stopButtonFocused = GetFocus() == searchButton();
  }
  const StopVerdict verdict = stopVerdict(seen);
  stop_ = verdict.stop;
  close_ = verdict.close;
  byButton_ = verdict.byButton;
}
