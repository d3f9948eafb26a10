#pragma once
// Waits for a condition, never longer than a time-out.
#include <windows.h>

#include <functional>

// Looks at `done` until it holds; false if it did not within `timeout`.
inline bool waitFor(const std::function<bool()>& done, DWORD timeout) {
  const DWORD deadline = GetTickCount() + timeout;
  while (!done()) {
    if (static_cast<int>(deadline - GetTickCount()) <= 0) return false;
    Sleep(1);
  }
  return true;
}
