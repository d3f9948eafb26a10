/*
 * Polls the Escape key at most every 15 ms and latches the first press seen with the main window
 * in front.
 */
#include "window/escape_key.h"

#include "window/main_window.h"

namespace {
constexpr ULONGLONG LookEveryMs = 15;
// Down now, or pressed since the last look.
constexpr SHORT DownOrPressed = static_cast<SHORT>(0x8001);
}  // namespace

// This read clears the pressed-since-last-read bit.
EscapeKey::EscapeKey() { GetAsyncKeyState(VK_ESCAPE); }

bool EscapeKey::pressed() {
  if (pressed_) return true;
  const ULONGLONG now = GetTickCount64();
  if (now - lastLook_ < LookEveryMs) return false;
  lastLook_ = now;
  pressed_ = (GetAsyncKeyState(VK_ESCAPE) & DownOrPressed) != 0 && GetForegroundWindow() == MainWindow;
  return pressed_;
}
