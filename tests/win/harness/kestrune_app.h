#pragma once
// Starts a copy of the real kestrune.exe and drives its window from outside,
// the way a user's clicks and keys reach it.
#include <windows.h>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "harness/child_process.h"
#include "window/control_ids.h"

inline constexpr wchar_t KestruneTitle[] = L"Kestrune v1.1:    Search Files for Text Using DIR";

// The kestrune.exe that this build made.
std::wstring builtKestrune();

// Waits up to `timeout` for a visible top-level window of process `processId`
// that `matches` accepts; null if none came.
HWND waitForWindow(DWORD processId, const std::function<bool(HWND)>& matches, DWORD timeout = 20000);

// Whether `window` bears the main window's title.
bool isKestruneWindow(HWND window);

// A message box that the program showed, as it read.
struct ShownMessage {
  std::wstring caption;
  std::wstring text;
  bool okAlone = false;  // an OK button and no other
  bool icon = false;     // an icon beside the text
  std::wstring searchButton;  // the Search button's caption while the box was up
};

// How the program is started: from this console program, whose console it
// inherits (as from a command prompt), or with no console at all, as the
// desktop, a shortcut or `wine kestrune.exe` from a shell start it.
enum class StartConsole { Inherited, None };

class Kestrune {
 public:
  // Copies kestrune.exe into `appFolder` unless it is there, and starts it
  // there, with `workingFolder` (default: `appFolder`) as its current folder.
  explicit Kestrune(const std::wstring& appFolder, const std::wstring& workingFolder = L"",
                    StartConsole console = StartConsole::Inherited);
  Kestrune(const Kestrune&) = delete;
  Kestrune& operator=(const Kestrune&) = delete;
  // The process, this test's own, is ended only if it is still running.
  ~Kestrune() = default;

  HWND window() const { return window_; }
  HWND control(int id) const { return GetDlgItem(window_, id); }
  DWORD processId() const { return process_.id(); }
  const std::wstring& appFolder() const { return appFolder_; }
  std::wstring listFile() const { return appFolder_ + L"\\kestrune_dir.txt"; }
  std::wstring settingsFile() const { return appFolder_ + L"\\kestrune_dir.ini"; }

  void setText(int id, const std::wstring& text) const;
  std::wstring text(int id) const;
  // A control's caption as the system holds it: read without a message, so
  // that it answers while a search runs.
  std::wstring caption(int id) const;
  void setChecked(int id, bool checked) const;
  LRESULT checkState(int id) const;

  // Clicks a push button; returns once the click's work is done.
  void click(int id) const;
  // Posts a click and returns at once; settle() waits for its work.
  void startClick(int id) const;
  // Fills the inputs and clicks "&Search"; returns once the search is over.
  // A message box that it shows fails the test.
  void search(const std::wstring& text, const std::wstring& patterns, const std::wstring& folder,
              bool caseSensitive = false, bool subfolders = false) const;
  // The same, giving up after `timeout`: false if the search had not ended.
  bool searchWithin(DWORD timeout, const std::wstring& text, const std::wstring& patterns, const std::wstring& folder,
                    bool caseSensitive = false, bool subfolders = false) const;
  // The same, returning once the click is posted, before the search runs.
  void startSearch(const std::wstring& text, const std::wstring& patterns, const std::wstring& folder,
                   bool caseSensitive = false, bool subfolders = false) const;
  // Waits up to `timeout` for a message box that the main window owns, reads
  // it and closes it with OK; nothing if none came. The search that showed
  // it ends once it is closed: settle() waits for that.
  std::optional<ShownMessage> takeMessage(DWORD timeout = 20000) const;
  // Searches, expecting a message box: the box as it read, once closed and
  // the search over; nothing, with a failure, if none came.
  std::optional<ShownMessage> searchExpectingMessage(const std::wstring& text, const std::wstring& patterns,
                                                     const std::wstring& folder, bool caseSensitive = false,
                                                     bool subfolders = false) const;
  std::vector<std::wstring> rows() const;
  int selectedRow() const;
  void selectRow(int row) const;

  // Moves the keyboard focus the way Tab would, and tells where it is.
  void focus(int id) const;
  HWND focused() const;
  // Posts a key into the window's queue, to the control that has the focus,
  // so that the dialog manager sees it; `alt` sends it as a system key.
  void pressKey(UINT virtualKey, wchar_t character = 0, bool alt = false) const;
  // Whether the window takes a message within `timeout`: not while a search
  // runs or waits for another copy's.
  bool answers(DWORD timeout = 50) const;
  // Waits until the window has handled everything posted to it so far.
  void settle() const;
  // Waits until no process that the program started (an application that
  // opens a result, a listing command) is running any more; false if one
  // still ran at the time-out.
  bool waitForItsChildren() const;

  RECT outerRect() const;
  RECT clientRect() const;
  RECT controlRect(int id) const;  // in client coordinates

  // Posts the system Close command and waits for the process to end.
  // Returns the exit code, or STILL_ACTIVE if it did not end in time.
  DWORD close();
  bool waitForExit(DWORD milliseconds) const;
  bool running() const;
  DWORD exitCode() const;

 private:
  void setInputs(const std::wstring& text, const std::wstring& patterns, const std::wstring& folder, bool caseSensitive,
                 bool subfolders) const;

  std::wstring appFolder_;
  ChildProcess process_;
  HWND window_ = nullptr;
  mutable LRESULT marker_ = 1000;
};
