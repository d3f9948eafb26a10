#include "window/main_window.h"

#include <vector>

#include "engine/scan/scan.h"
#include "engine/scan/search.h"
#include "window/controls.h"
#include "window/cue_banners.h"
#include "window/dialog_template.h"
#include "window/folder_chooser.h"
#include "window/folder_drop.h"
#include "window/open_result.h"
#include "window/result_keys.h"
#include "window/result_menu.h"
#include "window/result_tip.h"
#include "window/search_report.h"
#include "window/settings_routine.h"
#include "window/stop_button.h"
#include "window/window_search.h"

HWND MainWindow = nullptr;

namespace {

constexpr wchar_t Title[] = L"Kestrune v1.1:    Search Files for Text Using DIR";

struct ControlLayout {
  int id;
  const wchar_t* windowClass;
  const wchar_t* caption;
  int x, y, width, height;
  DWORD style;
  DWORD exStyle;
};

constexpr DWORD PushButton = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
constexpr DWORD CheckBox = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX;
constexpr DWORD TextBox = WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_LEFT | ES_AUTOHSCROLL;
constexpr DWORD ResultList = WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT;

// Creation order is tab order.
constexpr ControlLayout Controls[] = {
    {IDC_SEARCH_BUTTON, L"BUTTON", L"&Search", 10, 10, 50, 20, PushButton, 0},
    {IDC_CASE_SENSITIVE, L"BUTTON", L"Case Sensitive", 70, 5, 100, 20, CheckBox, 0},
    {IDC_SUBFOLDERS, L"BUTTON", L"SubFolders", 70, 20, 100, 20, CheckBox, 0},
    {IDC_SEARCH_TEXT, L"EDIT", L"", 180, 10, 110, 20, TextBox, WS_EX_CLIENTEDGE},
    {IDC_FILE_PATTERNS, L"EDIT", L"", 300, 10, 110, 20, TextBox, WS_EX_CLIENTEDGE},
    {IDC_FOLDER_BUTTON, L"BUTTON", L"&Folder", 10, 40, 50, 20, PushButton, 0},
    {IDC_FOLDER, L"EDIT", L"", 70, 40, 300, 20, TextBox, WS_EX_CLIENTEDGE},
    {IDC_RESULTS, L"LISTBOX", L"", 10, 70, 400, 100, ResultList, WS_EX_CLIENTEDGE},
};

using Callback = INT_PTR (*)(HWND, UINT, WPARAM, LPARAM);

// The callback is attached through the dialog's user slot, so that messages
// of the window before runMainWindow attaches it reach nobody.
Callback attachedCallback(HWND window) { return reinterpret_cast<Callback>(GetWindowLongPtrW(window, DWLP_USER)); }

void attachCallback(HWND window, Callback callback) {
  SetWindowLongPtrW(window, DWLP_USER, reinterpret_cast<LONG_PTR>(callback));
}

void setIcon(HINSTANCE instance, WPARAM which, int size) {
  if (const HANDLE icon = LoadImageW(instance, L"aaa", IMAGE_ICON, size, size, 0))
    SendMessageW(MainWindow, WM_SETICON, which, reinterpret_cast<LPARAM>(icon));
}

// A search takes no message, and its callback hears of none: the list's own
// painting of new rows asks the window for its colours, which the dialog's
// defaults answer while the callback is detached. A close pressed during the
// search closes the window once it has ended, as the close command does.
// What the search had to say is said once the button reads "&Search" again.
void searchWithCallbackDetached() {
  ResultTip* const tip = ResultTip::of(MainWindow);
  if (tip) tip->searchStarts();
  const Callback callback = attachedCallback(MainWindow);
  attachCallback(MainWindow, nullptr);
  StopInput stop;
  SearchReport report;
  {
    const StopButtonCaption caption;
    report = searchFromWindow(stop);
  }
  if (!IsWindow(MainWindow)) return;
  attachCallback(MainWindow, callback);
  dropQueuedStopInput();
  if (tip) tip->searchEnded(makeNeedle(TheSearchRequest));
  // A click on Stop from behind another window brings the window to the
  // front, as the click itself would have, had it been taken.
  if (stop.stoppedByButton() && GetForegroundWindow() != MainWindow) SetForegroundWindow(MainWindow);
  if (stop.closeRequested()) {
    SendMessageW(MainWindow, WM_SYSCOMMAND, SC_CLOSE, 0);
    return;
  }
  tellSearchReport(report);
}

void onCommand(WORD id, WORD notification) {
  switch (id) {
    case IDC_SEARCH_BUTTON:
      searchWithCallbackDetached();
      break;
    case IDC_FOLDER_BUTTON:
      chooseFolder();
      break;
    case IDC_RESULTS:
      if (notification == LBN_DBLCLK) openSelectedResult();
      break;
    case IDOK:  // Enter outside the push buttons
      if (GetFocus() == GetDlgItem(MainWindow, IDC_RESULTS))
        openSelectedResult();
      else
        searchWithCallbackDetached();
      break;
    default:
      break;
  }
}

// Saves what a close would save: the last inputs and the placement.
void saveState() {
  captureRequest(readSearchInputs());
  settingsRoutine("save");
}

}  // namespace

void createMainWindow() {
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  const std::vector<WORD> dialog = mainDialogTemplate();
  MainWindow = CreateDialogIndirectParamW(instance, reinterpret_cast<LPCDLGTEMPLATEW>(dialog.data()), nullptr,
                                          mainDialogProc, 0);
  if (!MainWindow) return;

  // Created in dialog units; placed in pixels with a 400 by 200 client area.
  RECT outer, client;
  GetWindowRect(MainWindow, &outer);
  GetClientRect(MainWindow, &client);
  const int frameWidth = (outer.right - outer.left) - (client.right - client.left);
  const int frameHeight = (outer.bottom - outer.top) - (client.bottom - client.top);
  SetWindowPos(MainWindow, nullptr, 300, 300, 400 + frameWidth, 200 + frameHeight, SWP_NOACTIVATE | SWP_NOZORDER);
  SetWindowTextW(MainWindow, Title);
  setIcon(instance, ICON_BIG, 32);
  setIcon(instance, ICON_SMALL, 16);

  const auto font = SendMessageW(MainWindow, WM_GETFONT, 0, 0);
  for (const ControlLayout& c : Controls) {
    const HWND control =
        CreateWindowExW(c.exStyle, c.windowClass, c.caption, c.style, c.x, c.y, c.width, c.height, MainWindow,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(c.id)), instance, nullptr);
    if (control) SendMessageW(control, WM_SETFONT, static_cast<WPARAM>(font), TRUE);
  }
  setCueBanners();
  acceptDroppedFolders();
}

void runMainWindow() {
  if (!MainWindow) return;
  SetForegroundWindow(MainWindow);
  windowCallback(MainWindow, WM_INITDIALOG, reinterpret_cast<WPARAM>(MainWindow), 0);
  RECT client;
  GetClientRect(MainWindow, &client);
  windowCallback(MainWindow, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right, client.bottom));
  attachCallback(MainWindow, windowCallback);
  ShowWindow(MainWindow, SW_SHOW);

  ResultTip tip;
  while (IsWindow(MainWindow)) {
    MSG message;
    if (!PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      Sleep(1);
      continue;
    }
    if (tip.beforeDispatch(message)) continue;
    if (takeResultListKey(message)) continue;
    if (!IsDialogMessageW(MainWindow, &message)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    tip.afterDispatch(message);
  }
}

INT_PTR CALLBACK mainDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) return FALSE;  // no focus set; the program initialises later
  if (message != WM_ACTIVATE) {
    if (const Callback callback = attachedCallback(window)) callback(window, message, wParam, lParam);
  }
  switch (message) {
    case WM_SYSCOMMAND:
      if ((wParam & 0xFFF0) != SC_CLOSE) return FALSE;
      SendMessageW(window, WM_CLOSE, 0, 0);
      DestroyWindow(window);
      return TRUE;
    case WM_NCDESTROY:
      attachCallback(window, nullptr);
      return TRUE;
    default:
      return FALSE;
  }
}

INT_PTR windowCallback(HWND, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      settingsRoutine("get");
      break;
    case WM_DESTROY:
      saveState();
      break;
    case WM_ENDSESSION:
      // The session ends without destroying the window: save as a close does.
      if (wParam) saveState();
      break;
    case WM_COMMAND:
      onCommand(LOWORD(wParam), HIWORD(wParam));
      break;
    case WM_SIZE:
      layoutOnResize();
      break;
    case WM_CONTEXTMENU:
      showResultMenu(reinterpret_cast<HWND>(wParam), lParam);
      break;
    case WM_DROPFILES:
      takeDroppedFolder(reinterpret_cast<HDROP>(wParam));
      break;
    case WM_ACTIVATEAPP:
    case WM_ENTERSIZEMOVE:
      // The tip stands on the screen, not in the window: it goes with it.
      if (ResultTip* tip = ResultTip::of(MainWindow); tip && (message != WM_ACTIVATEAPP || !wParam)) tip->leave();
      break;
    default:
      break;
  }
  return 0;
}

void layoutOnResize() {
  RECT client;
  GetClientRect(MainWindow, &client);
  constexpr UINT SizeOnly = SWP_NOMOVE | SWP_NOZORDER;
  SetWindowPos(GetDlgItem(MainWindow, IDC_FOLDER), nullptr, 0, 0, client.right - 80, 20, SizeOnly);
  SetWindowPos(GetDlgItem(MainWindow, IDC_RESULTS), nullptr, 0, 0, client.right - 20, client.bottom - 80, SizeOnly);
}
