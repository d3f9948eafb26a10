#pragma once
// A window of the test's own, brought to the front, away from the program's.
#include <windows.h>

class WindowInFront {
 public:
  WindowInFront()
      : window_(CreateWindowExW(WS_EX_TOPMOST, L"STATIC", L"in front", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr,
                                nullptr, GetModuleHandleW(nullptr), nullptr)) {
    SetForegroundWindow(window_);
  }
  WindowInFront(const WindowInFront&) = delete;
  WindowInFront& operator=(const WindowInFront&) = delete;
  ~WindowInFront() { DestroyWindow(window_); }
  HWND get() const { return window_; }

 private:
  HWND window_;
};
