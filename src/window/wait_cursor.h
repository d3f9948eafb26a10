#pragma once
// The system's wait cursor, current for as long as this lives; at the end the
// cursor is none until the mouse next moves over a window.
#include <windows.h>

class WaitCursor {
 public:
  WaitCursor() {
    SetCursor(static_cast<HCURSOR>(LoadImageW(nullptr, IDC_WAIT, IMAGE_CURSOR, 0, 0, LR_SHARED | LR_DEFAULTSIZE)));
  }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
  ~WaitCursor() { SetCursor(nullptr); }
};
