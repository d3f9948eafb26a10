/*
 * Ties the button's caption to an object's lifetime, and clears the mouse messages queued for that
 * button.
 */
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

void useUpStopPress() {
  MSG message;
  // The range covers left, right and middle button messages; the window filter leaves those for
  // other windows queued.
  while (PeekMessageW(&message, searchButton(), WM_LBUTTONDOWN, WM_MBUTTONDBLCLK, PM_REMOVE)) {
  }
}
