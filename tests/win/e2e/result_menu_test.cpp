// The menu on a result, Ctrl+C on the list, and Explorer on a result's folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "harness/clipboard_text.h"
#include "harness/files.h"
#include "harness/kestrune_app.h"
#include "harness/popup_menu.h"
#include "harness/started_child.h"
#include "harness/temp_folder.h"

namespace {

using Rows = std::vector<std::wstring>;

void putOnClipboard(const std::wstring& text) {
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  const HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
  std::copy(text.c_str(), text.c_str() + text.size() + 1, static_cast<wchar_t*>(GlobalLock(memory)));
  GlobalUnlock(memory);
  SetClipboardData(CF_UNICODETEXT, memory);
  CloseClipboard();
}

// Keys as the keyboard gives them, so that the program sees the modifiers
// held: input to the foreground window's focus. The modifiers go down in
// order before the key and up after it, in reverse.
void pressChord(const Kestrune& app, const std::vector<WORD>& modifiers, WORD key) {
  SetForegroundWindow(app.window());
  std::vector<INPUT> keys;
  const auto add = [&keys](WORD virtualKey, DWORD flags) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = virtualKey;
    input.ki.dwFlags = flags;
    keys.push_back(input);
  };
  for (const WORD modifier : modifiers) add(modifier, 0);
  add(key, 0);
  add(key, KEYEVENTF_KEYUP);
  for (auto modifier = modifiers.rbegin(); modifier != modifiers.rend(); ++modifier) add(*modifier, KEYEVENTF_KEYUP);
  SendInput(static_cast<UINT>(keys.size()), keys.data(), sizeof(INPUT));
}

void pressShiftF10(const Kestrune& app) { pressChord(app, {VK_SHIFT}, VK_F10); }

// Keys from SendInput reach the program as input, which it takes after the
// messages posted to it, so settle() does not wait for them: this waits up
// to `timeout` for what they do.
bool waitFor(const std::function<bool()>& done, DWORD timeout = 5000) {
  const DWORD deadline = GetTickCount() + timeout;
  while (!done()) {
    if (static_cast<int>(deadline - GetTickCount()) <= 0) return false;
    Sleep(10);
  }
  return true;
}

bool inMenuMode(const Kestrune& app) {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  GetGUIThreadInfo(GetWindowThreadProcessId(app.window(), nullptr), &info);
  return (info.flags & GUI_INMENUMODE) != 0;
}

POINT onScreen(HWND window, POINT point) {
  ClientToScreen(window, &point);
  return point;
}

RECT windowRect(HWND window) {
  RECT r{};
  GetWindowRect(window, &r);
  return r;
}

void closeMenu(const Kestrune& app, HWND menu) {
  PostMessageW(menu, WM_KEYDOWN, VK_ESCAPE, 1);
  app.settle();
  EXPECT_FALSE(popupMenuShown(app));
}

class ResultMenuTest : public testing::Test {
 protected:
  void SetUp() override {
    data = root / L"data";
    makeFolder(data);
  }

  // A search that lists `names`, in that order.
  Rows listed(const Kestrune& app, const std::vector<std::wstring>& names) const {
    std::wstring patterns;
    for (const std::wstring& name : names) {
      writeFile(data + L"\\" + name, "x");
      patterns += (patterns.empty() ? L"" : L" ") + name;
    }
    app.search(L"", patterns, data);
    return app.rows();
  }

  TempFolder root;
  std::wstring data;
};

TEST_F(ResultMenuTest, ARightClickOnARowSelectsItAndOpensTheMenuAtThePointer) {
  Kestrune app(root / L"app");
  ASSERT_TRUE(app.window());
  ASSERT_EQ(listed(app, {L"one.txt", L"two.txt"}).size(), 2u);
  app.selectRow(0);
  const POINT click = pointInRow(app, 1);
  rightClickList(app, click);
  const HWND menu = waitForPopupMenu(app);
  ASSERT_TRUE(menu);
  EXPECT_EQ(app.selectedRow(), 1);
  const POINT at = onScreen(app.control(IDC_RESULTS), click);
  EXPECT_EQ(windowRect(menu).left, at.x);
  EXPECT_EQ(windowRect(menu).top, at.y);
  closeMenu(app, menu);
  EXPECT_EQ(app.selectedRow(), 1);
  EXPECT_EQ(app.close(), 0u);
}

TEST_F(ResultMenuTest, NoMenuOpensOnAnEmptyListOrBelowTheLastRow) {
  Kestrune app(root / L"app");
  ASSERT_TRUE(app.window());
  rightClickList(app, pointInRow(app, 0));
  app.settle();  // a menu would show before the list answers again
  EXPECT_FALSE(popupMenuShown(app)) << "empty list";

  ASSERT_EQ(listed(app, {L"one.txt"}).size(), 1u);
  rightClickList(app, pointInRow(app, 2));
  app.settle();
  EXPECT_FALSE(popupMenuShown(app)) << "below the last row";
  EXPECT_EQ(app.selectedRow(), -1);

  // Nor from the keyboard without a selected row.
  app.focus(IDC_RESULTS);
  app.settle();
  pressShiftF10(app);
  app.settle();
  EXPECT_FALSE(popupMenuShown(app)) << "no row selected";
  EXPECT_EQ(app.close(), 0u);
}

TEST_F(ResultMenuTest, ShiftF10AndTheContextMenuKeyOpenTheMenuAtTheSelectedRow) {
  Kestrune app(root / L"app");
  ASSERT_TRUE(app.window());
  ASSERT_EQ(listed(app, {L"one.txt", L"two.txt", L"three.txt"}).size(), 3u);
  app.focus(IDC_RESULTS);
  app.selectRow(1);
  app.settle();
  RECT row{};
  SendMessageW(app.control(IDC_RESULTS), LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&row));
  const POINT below = onScreen(app.control(IDC_RESULTS), POINT{row.left, row.bottom});

  for (const char* key : {"Shift+F10", "the context-menu key"}) {
    SCOPED_TRACE(key);
    if (std::string(key) == "Shift+F10")
      pressShiftF10(app);
    else
      app.pressKey(VK_APPS);
    const HWND menu = waitForPopupMenu(app);
    ASSERT_TRUE(menu);
    EXPECT_EQ(windowRect(menu).left, below.x);
    EXPECT_EQ(windowRect(menu).top, below.y);
    closeMenu(app, menu);
    EXPECT_EQ(app.selectedRow(), 1);
    // Nor is the window left in menu mode, which would take the next key.
    EXPECT_FALSE(inMenuMode(app));
  }
  EXPECT_EQ(app.close(), 0u);
}

// F10 alone is the key of the window's menu, not of the result's.
TEST_F(ResultMenuTest, F10AloneOpensNoMenuOnTheSelectedRow) {
  Kestrune app(root / L"app");
  ASSERT_TRUE(app.window());
  ASSERT_EQ(listed(app, {L"one.txt", L"two.txt"}).size(), 2u);
  app.focus(IDC_RESULTS);
  app.selectRow(1);
  app.settle();
  pressChord(app, {}, VK_F10);
  // The release puts the window into menu mode; a menu would show on the press.
  EXPECT_TRUE(waitFor([&app] { return inMenuMode(app) || popupMenuShown(app); }));
  EXPECT_FALSE(popupMenuShown(app));
  if (const HWND menu = waitForPopupMenu(app, 0)) closeMenu(app, menu);
  pressChord(app, {}, VK_ESCAPE);
  EXPECT_TRUE(waitFor([&app] { return !inMenuMode(app); }));
  EXPECT_EQ(app.selectedRow(), 1);
  EXPECT_EQ(app.close(), 0u);
}

TEST_F(ResultMenuTest, CopyPathAndCtrlCPutTheRowOnTheClipboardAsUnicodeText) {
  Kestrune app(root / L"app");
  ASSERT_TRUE(app.window());
  writeFile(data + L"\\caf\u00e9 \u00fc.txt", "x");
  app.search(L"", L"*.txt", data);
  ASSERT_EQ(app.rows(), (Rows{data + L"\\caf\u00e9 \u00fc.txt"}));
  // A row beyond the ANSI code page: the copy reads the list's own UTF-16.
  const std::wstring beyond = data + L"\\\u03a9\u0436\u65e5\u672c.txt";
  SendMessageW(app.control(IDC_RESULTS), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(beyond.c_str()));
  const Rows rows = app.rows();
  ASSERT_EQ(rows.size(), 2u);
  ASSERT_EQ(rows[1], beyond);

  putOnClipboard(L"before");
  rightClickList(app, pointInRow(app, 1));
  const HWND menu = waitForPopupMenu(app);
  ASSERT_TRUE(menu);
  chooseByMnemonic(app, menu, L'c');
  EXPECT_FALSE(popupMenuShown(app));
  EXPECT_EQ(clipboardText(), beyond) << "Copy path";

  app.focus(IDC_RESULTS);
  app.selectRow(0);
  app.pressKey('C', 0x03);
  app.settle();
  EXPECT_EQ(clipboardText(), rows[0]) << "Ctrl+C";

  putOnClipboard(L"kept");
  app.selectRow(-1);
  app.pressKey('C', 0x03);
  app.settle();
  EXPECT_EQ(clipboardText(), L"kept") << "Ctrl+C with no row selected";
  EXPECT_EQ(app.rows(), rows);
  EXPECT_EQ(app.close(), 0u);
}

TEST_F(ResultMenuTest, CopyAllPathsAndCtrlShiftCPutEveryRowOnTheClipboardOneALine) {
  Kestrune app(root / L"app");
  ASSERT_TRUE(app.window());
  putOnClipboard(L"kept");
  app.focus(IDC_RESULTS);
  app.settle();
  pressChord(app, {VK_CONTROL, VK_SHIFT}, 'C');
  // Tab, after the keys, moves the focus on once they have been taken.
  pressChord(app, {}, VK_TAB);
  EXPECT_TRUE(waitFor([&app] { return app.focused() != app.control(IDC_RESULTS); }));
  EXPECT_EQ(clipboardText(), L"kept") << "Ctrl+Shift+C with no rows";

  // Blanks, "&" and a letter beyond the ANSI code page, which only the list's
  // own UTF-16 holds.
  const Rows names = {data + L"\\with blanks.txt", data + L"\\fish & chips.txt", data + L"\\\u03a9mega.txt"};
  for (const std::wstring& name : names) writeFile(name, "x");
  app.search(L"", L"*.txt", data);
  const Rows rows = app.rows();
  Rows sortedRows = rows, sortedNames = names;
  std::sort(sortedRows.begin(), sortedRows.end());
  std::sort(sortedNames.begin(), sortedNames.end());
  ASSERT_EQ(sortedRows, sortedNames);
  const std::wstring all = rows[0] + L"\r\n" + rows[1] + L"\r\n" + rows[2];

  rightClickList(app, pointInRow(app, 1));
  const HWND menu = waitForPopupMenu(app);
  ASSERT_TRUE(menu);
  chooseByMnemonic(app, menu, L'a');
  EXPECT_FALSE(popupMenuShown(app));
  EXPECT_EQ(clipboardText(), all) << "Copy all paths";

  putOnClipboard(L"before");
  app.focus(IDC_RESULTS);
  app.selectRow(-1);
  app.settle();
  pressChord(app, {VK_CONTROL, VK_SHIFT}, 'C');
  waitFor([] { return clipboardText() != L"before"; });
  EXPECT_EQ(clipboardText(), all) << "Ctrl+Shift+C, no row selected";

  // Ctrl+C from the keyboard still copies the selected row alone.
  app.selectRow(2);
  app.settle();
  pressChord(app, {VK_CONTROL}, 'C');
  waitFor([] { return clipboardText() != L"before" && clipboardText().find(L'\n') == std::wstring::npos; });
  EXPECT_EQ(clipboardText(), rows[2]) << "Ctrl+C";
  EXPECT_EQ(app.rows(), rows);
  EXPECT_EQ(SendMessageW(app.control(IDC_RESULTS), LB_GETSELCOUNT, 0, 0), LB_ERR) << "single selection";
  EXPECT_EQ(app.close(), 0u);
}

TEST_F(ResultMenuTest, OpenContainingFolderStartsTheSystemsExplorerWithTheFileSelected) {
  Kestrune app(root / L"app");
  ASSERT_TRUE(app.window());
  writeFile(data + L"\\a b,c&d%OS%e^f.txt", "x");
  app.search(L"", L"*.txt", data);
  const Rows rows = app.rows();
  ASSERT_EQ(rows, (Rows{data + L"\\a b,c&d%OS%e^f.txt"}));
  rightClickList(app, pointInRow(app, 0));
  const HWND menu = waitForPopupMenu(app);
  ASSERT_TRUE(menu);
  chooseByMnemonic(app, menu, L'f');

  wchar_t windows[MAX_PATH] = {};
  GetWindowsDirectoryW(windows, MAX_PATH);
  const std::wstring explorer = std::wstring(windows) + L"\\explorer.exe";
  const StartedChild started(app.processId(), L"explorer.exe");
  ASSERT_TRUE(started.found());
  // Wine reports its own explorer from the system folder; the program named
  // the one in the Windows folder, as the command line shows.
  EXPECT_TRUE(started.imagePath().ends_with(L"\\explorer.exe")) << started.imagePath();
  EXPECT_EQ(started.commandLine(), L"\"" + explorer + L"\" /select,\"" + rows[0] + L"\"");
  EXPECT_EQ(app.close(), 0u);
}

// Explorer is not long-path aware: a result of 260 characters or more goes
// to it in a short form that names the same file.
TEST_F(ResultMenuTest, OpenContainingFolderOnALongResultGivesExplorerAShortPath) {
  const std::wstring folder = makeNestedFolders(data, {240});
  const std::wstring file = folder + L"\\" + std::wstring(30, L'n') + L".txt";
  ASSERT_GE(file.size(), 260u);
  writeFile(L"\\\\?\\" + file, "x");
  Kestrune app(root / L"app");
  ASSERT_TRUE(app.window());
  app.search(L"", L"*.txt", data, false, true);
  ASSERT_EQ(app.rows(), Rows{file});
  rightClickList(app, pointInRow(app, 0));
  const HWND menu = waitForPopupMenu(app);
  ASSERT_TRUE(menu);
  chooseByMnemonic(app, menu, L'f');
  const StartedChild started(app.processId(), L"explorer.exe");
  ASSERT_TRUE(started.found());
  const std::wstring commandLine = started.commandLine();
  const std::wstring select = L"/select,\"";
  const std::size_t from = commandLine.find(select);
  ASSERT_NE(from, std::wstring::npos) << toAnsi(commandLine);
  ASSERT_TRUE(commandLine.ends_with(L"\"")) << toAnsi(commandLine);
  const std::wstring given = commandLine.substr(from + select.size(), commandLine.size() - from - select.size() - 1);
  EXPECT_LT(given.size(), 260u) << toAnsi(given);
  const auto expected = identityOf(L"\\\\?\\" + file);
  ASSERT_TRUE(expected.has_value());
  EXPECT_EQ(identityOf(given), expected) << toAnsi(given);
  EXPECT_EQ(app.close(), 0u);
}

TEST_F(ResultMenuTest, OpenContainingFolderOfAGoneResultInALongFolderGivesExplorerItsShortPath) {
  const std::wstring folder = makeNestedFolders(data, {200, 293 - data.size() - 202});
  ASSERT_EQ(folder.size(), 293u);
  const std::wstring file = folder + L"\\gone.txt";
  writeFile(L"\\\\?\\" + file, "x");
  Kestrune app(root / L"app");
  ASSERT_TRUE(app.window());
  app.search(L"", L"*.txt", data, false, true);
  ASSERT_EQ(app.rows(), Rows{file});
  ASSERT_TRUE(DeleteFileW((L"\\\\?\\" + file).c_str()));
  rightClickList(app, pointInRow(app, 0));
  const HWND menu = waitForPopupMenu(app);
  ASSERT_TRUE(menu);
  chooseByMnemonic(app, menu, L'f');
  const StartedChild started(app.processId(), L"explorer.exe");
  ASSERT_TRUE(started.found());
  const std::wstring commandLine = started.commandLine();
  ASSERT_TRUE(commandLine.ends_with(L"\"")) << toAnsi(commandLine);
  const std::size_t open = commandLine.rfind(L'"', commandLine.size() - 2);
  ASSERT_NE(open, std::wstring::npos) << toAnsi(commandLine);
  const std::wstring given = commandLine.substr(open + 1, commandLine.size() - open - 2);
  EXPECT_EQ(commandLine.find(L"/select"), std::wstring::npos) << toAnsi(commandLine);
  EXPECT_LT(given.size(), 260u) << toAnsi(given);
  EXPECT_EQ(shortFormOf(given), shortFormOf(folder)) << toAnsi(given) << " names another folder";
  EXPECT_FALSE(shortFormOf(folder).empty());
  EXPECT_EQ(app.close(), 0u);
}

}  // namespace
