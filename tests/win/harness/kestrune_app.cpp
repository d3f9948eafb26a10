/*
 * Starts a copy of the program, finds its main window and works the controls from the test's
 * process through window messages. A sent message returns once it is handled, while a posted one
 * only joins the queue, so settle() posts a marker behind earlier posts and polls until it has
 * taken effect. Searches that may show a message box are posted, which leaves the test free to
 * read and close the box with takeMessage(). The constructor records a test failure rather than
 * throwing, so the window handle can still be null afterwards.
 */
#include "harness/kestrune_app.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "harness/files.h"

namespace {

constexpr DWORD StartTimeout = 20000;
constexpr DWORD WorkTimeout = 120000;

// Carries the request into the EnumWindows callback and the answer back out. It only points at the
// caller's function, which has to outlive the enumeration.
struct WindowSearch {
  DWORD processId;
  const std::function<bool(HWND)>* matches;
  HWND found;
};

// Returning FALSE stops the enumeration at the first match. The process and visibility are tested
// first, so the caller's function sees only visible windows of that process.
BOOL CALLBACK matchWindow(HWND window, LPARAM data) {
  auto& search = *reinterpret_cast<WindowSearch*>(data);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  if (owner == search.processId && IsWindowVisible(window) && (*search.matches)(window)) {
    search.found = window;
    return FALSE;
  }
  return TRUE;
}

}  // namespace

bool isKestruneWindow(HWND window) {
  wchar_t title[128] = {};
  return GetWindowTextW(window, title, 128) > 0 && std::wstring(title) == KestruneTitle;
}

std::wstring builtKestrune() {
  // Built on Linux, the path is a Unix one, which Wine shows on drive Z:.
  std::wstring path = fromUtf8(KESTRUNE_BUILT_EXE);
  if (path.starts_with(L"/")) path = L"Z:" + path;
  // For example, /out/a.exe has become Z:/out/a.exe above and ends as Z:\out\a.exe.
  std::replace(path.begin(), path.end(), L'/', L'\\');
  return path;
}

HWND waitForWindow(DWORD processId, const std::function<bool(HWND)>& matches, DWORD timeout) {
  WindowSearch search{processId, &matches, nullptr};
  const DWORD deadline = GetTickCount() + timeout;
  for (;;) {
    EnumWindows(matchWindow, reinterpret_cast<LPARAM>(&search));
    // The signed difference stays right when the tick count wraps around: a deadline of 5 seen at
    // tick 4294967290 leaves 11 milliseconds. The windows are looked at before the time, so a
    // timeout of 0 still makes one pass.
    if (search.found || static_cast<int>(deadline - GetTickCount()) <= 0) return search.found;
    Sleep(10);
  }
}

Kestrune::Kestrune(const std::wstring& appFolder, const std::wstring& workingFolder, StartConsole console)
    : appFolder_(appFolder) {
  makeFolder(appFolder_);
  const std::wstring exe = appFolder_ + L"\\kestrune.exe";
  // An executable already in the folder is kept, so a second start from the same folder runs the
  // same file.
  if (!fileExists(exe)) CopyFileW(builtKestrune().c_str(), exe.c_str(), TRUE);
  const std::wstring current = workingFolder.empty() ? appFolder_ : workingFolder;
  const DWORD flags = console == StartConsole::None ? DETACHED_PROCESS : 0;
  if (!process_.start(exe, L"\"" + exe + L"\"", current, flags)) {
    ADD_FAILURE() << "kestrune.exe did not start: " << GetLastError();
    return;
  }
  // Shown only once it is set up, right before its message loop starts.
  window_ = waitForWindow(process_.id(), isKestruneWindow, StartTimeout);
  if (!window_) {
    ADD_FAILURE() << "the Kestrune window did not appear";
    return;
  }
  settle();
}

void Kestrune::setText(int id, const std::wstring& text) const {
  SendMessageW(control(id), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

std::wstring Kestrune::text(int id) const {
  const HWND c = control(id);
  const auto length = SendMessageW(c, WM_GETTEXTLENGTH, 0, 0);
  // The extra character is room for the terminating null that WM_GETTEXT writes. The reported
  // length can be larger than the text, so the string is cut to what was really copied.
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  const auto copied = SendMessageW(c, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<std::size_t>(copied));
  return text;
}

std::wstring Kestrune::caption(int id) const {
  wchar_t text[256] = {};
  GetWindowTextW(control(id), text, 256);
  return text;
}

void Kestrune::setChecked(int id, bool checked) const {
  SendMessageW(control(id), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

LRESULT Kestrune::checkState(int id) const { return SendMessageW(control(id), BM_GETCHECK, 0, 0); }

// The message is sent, so a message box raised by the click would hold this call until the box is
// closed; startClick() avoids that.
void Kestrune::click(int id) const { SendMessageW(control(id), BM_CLICK, 0, 0); }

void Kestrune::startClick(int id) const { PostMessageW(control(id), BM_CLICK, 0, 0); }

void Kestrune::search(const std::wstring& text, const std::wstring& patterns, const std::wstring& folder,
                      bool caseSensitive, bool subfolders) const {
  // Posted, so that a message box the search shows fails the test instead of
  // holding it: the box's own loop takes the marker that settle() waits for.
  startSearch(text, patterns, folder, caseSensitive, subfolders);
  settle();
  // A timeout of 0 takes a single look, which is enough because settle() has already waited for
  // the search to end or for a box to run its loop.
  if (const std::optional<ShownMessage> shown = takeMessage(0)) {
    ADD_FAILURE() << "the search showed a message: " << toAnsi(shown->text);
    // Closing the box lets the interrupted search go on, so its end needs a wait of its own.
    settle();
  }
}

bool Kestrune::searchWithin(DWORD timeout, const std::wstring& text, const std::wstring& patterns,
                            const std::wstring& folder, bool caseSensitive, bool subfolders) const {
  setInputs(text, patterns, folder, caseSensitive, subfolders);
  DWORD_PTR result = 0;
  // Giving up ends only the wait, not a search that is already running in the program.
  return SendMessageTimeoutW(control(IDC_SEARCH_BUTTON), BM_CLICK, 0, 0, SMTO_NORMAL, timeout, &result) != 0;
}

void Kestrune::startSearch(const std::wstring& text, const std::wstring& patterns, const std::wstring& folder,
                           bool caseSensitive, bool subfolders) const {
  setInputs(text, patterns, folder, caseSensitive, subfolders);
  startClick(IDC_SEARCH_BUTTON);
}

void Kestrune::setInputs(const std::wstring& text, const std::wstring& patterns, const std::wstring& folder,
                         bool caseSensitive, bool subfolders) const {
  setText(IDC_SEARCH_TEXT, text);
  setText(IDC_FILE_PATTERNS, patterns);
  setText(IDC_FOLDER, folder);
  setChecked(IDC_CASE_SENSITIVE, caseSensitive);
  setChecked(IDC_SUBFOLDERS, subfolders);
}

std::optional<ShownMessage> Kestrune::takeMessage(DWORD timeout) const {
  const HWND owner = window_;
  // #32770 is the class of system dialogs in general, so the owner is checked as well to tie the
  // box to this main window.
  const HWND box = waitForWindow(
      processId(),
      [owner](HWND window) {
        wchar_t windowClass[16] = {};
        GetClassNameW(window, windowClass, 16);
        return GetWindow(window, GW_OWNER) == owner && std::wstring(windowClass) == L"#32770";
      },
      timeout);
  if (!box) return std::nullopt;
  ShownMessage shown;
  // GetWindowTextW on another process's windows reads what the system holds.
  wchar_t buffer[4096] = {};
  GetWindowTextW(box, buffer, 4096);
  shown.caption = buffer;
  // Cleared so that the caption is not taken for the text if the next read yields nothing.
  buffer[0] = 0;
  GetWindowTextW(GetDlgItem(box, 0xFFFF), buffer, 4096);  // the message box's text
  shown.text = buffer;
  shown.okAlone = GetDlgItem(box, IDOK) && !GetDlgItem(box, IDCANCEL) && !GetDlgItem(box, IDYES);
  // The message box's icon: Wine's control is stc1, Windows' number 20.
  shown.icon = GetDlgItem(box, 0x0440) != nullptr || GetDlgItem(box, 20) != nullptr;
  shown.searchButton = caption(IDC_SEARCH_BUTTON);
  // OK destroys the box and its controls, so everything has to be read before this click.
  SendMessageW(GetDlgItem(box, IDOK), BM_CLICK, 0, 0);
  return shown;
}

std::optional<ShownMessage> Kestrune::searchExpectingMessage(const std::wstring& text, const std::wstring& patterns,
                                                             const std::wstring& folder, bool caseSensitive,
                                                             bool subfolders) const {
  startSearch(text, patterns, folder, caseSensitive, subfolders);
  std::optional<ShownMessage> shown = takeMessage(WorkTimeout);
  if (!shown) ADD_FAILURE() << "no message box came";
  // Done whether or not a box came, so that the caller's next step does not meet a search still at
  // work.
  settle();
  return shown;
}

std::vector<std::wstring> Kestrune::rows() const {
  const HWND list = control(IDC_RESULTS);
  const auto count = SendMessageW(list, LB_GETCOUNT, 0, 0);
  std::vector<std::wstring> rows;
  for (LRESULT i = 0; i < count; ++i) {
    const auto length = SendMessageW(list, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0);
    std::wstring row(static_cast<std::size_t>(length) + 1, L'\0');
    const auto copied = SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(row.data()));
    // LB_ERR is -1 and would turn into a huge size. A row that cannot be read stays in the list as
    // an empty string, which keeps the later rows at their own indexes.
    row.resize(copied == LB_ERR ? 0 : static_cast<std::size_t>(copied));
    rows.push_back(row);
  }
  return rows;
}

int Kestrune::selectedRow() const { return static_cast<int>(SendMessageW(control(IDC_RESULTS), LB_GETCURSEL, 0, 0)); }

void Kestrune::selectRow(int row) const {
  SendMessageW(control(IDC_RESULTS), LB_SETCURSEL, static_cast<WPARAM>(row), 0);
}

// TRUE says that the first parameter is a control's handle and not a direction. Going through the
// dialog manager also keeps the default button in step with the focus, which SetFocus alone would
// not do.
void Kestrune::focus(int id) const {
  SendMessageW(window_, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control(id)), TRUE);
}

// GetFocus reports only on the calling thread's own input, so the program's first thread is asked
// about instead. If the query fails, the zeroed structure gives null.
HWND Kestrune::focused() const {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  GetGUIThreadInfo(process_.threadId(), &info);
  return info.hwndFocus;
}

void Kestrune::pressKey(UINT virtualKey, wchar_t character, bool alt) const {
  const HWND target = focused() ? focused() : window_;
  // Builds the parameter as the keyboard would: repeat count 1 in the low bits, the scan code from
  // bit 16 and, with Alt, bit 29. Enter, with scan code 0x1C, gives 0x001C0001.
  LPARAM bits = 1 | (static_cast<LPARAM>(MapVirtualKeyW(virtualKey, MAPVK_VK_TO_VSC)) << 16);
  if (alt) bits |= 1 << 29;
  PostMessageW(target, alt ? WM_SYSKEYDOWN : WM_KEYDOWN, virtualKey, bits);
  if (character) PostMessageW(target, alt ? WM_SYSCHAR : WM_CHAR, character, bits);
  // Bits 30 and 31 mark a key that was down and is now released, so Enter ends with 0xC01C0001.
  PostMessageW(target, alt ? WM_SYSKEYUP : WM_KEYUP, virtualKey, bits | 0xC0000000);
}

bool Kestrune::answers(DWORD timeout) const {
  // WM_NULL does nothing in the window, so a reply shows only that its thread is taking messages.
  DWORD_PTR result = 0;
  return SendMessageTimeoutW(window_, WM_NULL, 0, 0, SMTO_NORMAL, timeout, &result) != 0;
}

void Kestrune::settle() const {
  // A marker posted behind the keys: the result list's horizontal extent,
  // which a list without a horizontal scroll bar never shows.
  const HWND list = control(IDC_RESULTS);
  // Each call uses a new number, the first being 1001, so a marker left by an earlier call cannot
  // be mistaken for this one.
  const LRESULT marker = ++marker_;
  PostMessageW(list, LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(marker), 0);
  const DWORD deadline = GetTickCount() + WorkTimeout;
  // A program that has ended can never take the marker, so the wait stops early then and reports
  // the failure.
  while (static_cast<int>(deadline - GetTickCount()) > 0 && running()) {
    DWORD_PTR extent = 0;
    // Sent messages overtake posted ones, so an answer may still hold the old extent and the
    // question is repeated. While the window is busy the send gives up after a second, which lets
    // the loop check the deadline and the process again.
    if (SendMessageTimeoutW(list, LB_GETHORIZONTALEXTENT, 0, 0, SMTO_NORMAL, 1000, &extent) &&
        static_cast<LRESULT>(extent) == marker)
      return;
    Sleep(1);
  }
  ADD_FAILURE() << "the window did not settle";
}

bool Kestrune::waitForItsChildren() const {
  const DWORD deadline = GetTickCount() + WorkTimeout;
  for (;;) {
    // Counted before the deadline is checked, so children that ended during the last sleep still
    // count as finished.
    if (runningChildren(processId()) == 0) return true;
    if (static_cast<int>(deadline - GetTickCount()) <= 0) return false;
    Sleep(10);
  }
}

RECT Kestrune::outerRect() const {
  RECT r{};
  GetWindowRect(window_, &r);
  return r;
}

RECT Kestrune::clientRect() const {
  RECT r{};
  GetClientRect(window_, &r);
  return r;
}

RECT Kestrune::controlRect(int id) const {
  RECT r{};
  GetWindowRect(control(id), &r);
  // A RECT is laid out as two POINTs, so one call moves both corners: with the client area's
  // origin at 100,200 on the screen, a corner at 110,250 becomes 10,50.
  MapWindowPoints(HWND_DESKTOP, window_, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

DWORD Kestrune::close() {
  // Posted, so that a window that is slow to close cannot hold the test beyond the timed wait that
  // follows.
  PostMessageW(window_, WM_SYSCOMMAND, SC_CLOSE, 0);
  if (!waitForExit(StartTimeout)) return STILL_ACTIVE;
  return exitCode();
}

bool Kestrune::waitForExit(DWORD milliseconds) const { return process_.waitForExit(milliseconds); }

bool Kestrune::running() const { return process_.running(); }

DWORD Kestrune::exitCode() const { return process_.exitCode(); }
