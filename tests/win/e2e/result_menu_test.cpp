// The menu on a result, Ctrl+C on the list, and Explorer on a result's folder.
#include <gtest/gtest.h>

#include "harness/files.h"
#include "harness/kestrune_app.h"
#include "harness/popup_menu.h"
#include "harness/started_child.h"
#include "harness/temp_folder.h"

namespace {

using Rows = std::vector<std::wstring>;

std::wstring clipboardText() {
  std::wstring text;
  if (!OpenClipboard(nullptr)) return L"(clipboard not open)";
  if (const HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
    if (const auto* chars = static_cast<const wchar_t*>(GlobalLock(data))) {
      text = chars;
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  return text;
}

void putOnClipboard(const std::wstring& text) {
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  const HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
  std::copy(text.c_str(), text.c_str() + text.size() + 1, static_cast<wchar_t*>(GlobalLock(memory)));
  GlobalUnlock(memory);
  SetClipboardData(CF_UNICODETEXT, memory);
  CloseClipboard();
}

// Shift+F10 as the keyboard gives it, so that the program sees Shift held:
// input to the foreground window's focus.
void pressShiftF10(const Kestrune& app) {
  SetForegroundWindow(app.window());
  INPUT keys[4] = {};
  const WORD order[4][2] = {{VK_SHIFT, 0}, {VK_F10, 0}, {VK_F10, KEYEVENTF_KEYUP}, {VK_SHIFT, KEYEVENTF_KEYUP}};
  for (int i = 0; i < 4; ++i) {
    keys[i].type = INPUT_KEYBOARD;
    keys[i].ki.wVk = order[i][0];
    keys[i].ki.dwFlags = order[i][1];
  }
  SendInput(4, keys, sizeof(INPUT));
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

}  // namespace
