#include "window/stop_button.h"

#include <windows.h>

#include "window/control_ids.h"
#include "window/main_window.h"

namespace {

HWND searchButton() { return GetDlgItem(MainWindow, IDC_SEARCH_BUTTON); }

// Painted here and now, with no message taken from the queue.
void showCaption(const wchar_t* caption) {
  const HWND button = searchButton();
  SetWindowTextW(button, caption);
  RedrawWindow(button, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

}  // namespace

StopButtonCaption::StopButtonCaption() { showCaption(L"&Stop"); }

StopButtonCaption::~StopButtonCaption() { showCaption(L"&Search"); }

void dropQueuedStopInput() {
  MSG message;
  const HWND button = searchButton();
  while (PeekMessageW(&message, button, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE)) {
  }
  while (PeekMessageW(&message, button, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE)) {
  }
  // Alt+S reaches whichever control has the focus, as system keys.
  while (PeekMessageW(&message, nullptr, WM_SYSKEYDOWN, WM_SYSDEADCHAR, PM_REMOVE)) {
  }
}
