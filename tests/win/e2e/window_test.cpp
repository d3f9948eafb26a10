// The window as a user first sees it, its layout on resize, and how it ends.
#include <gtest/gtest.h>

#include "harness/files.h"
#include "harness/kestrune_app.h"
#include "harness/temp_folder.h"

namespace {

// Starts the program in a temporary folder, drives its window with posted messages and key
// presses, and checks handles, styles, rectangles, focus and exit code. The Controls table gives
// the expected state at creation, while expectLaidOut works out the two stretching controls from
// the present client area, so it serves again after a resize. PostMessageW returns before the
// message is handled, so settle() stands between the input and a look at the window that stays
// open.
struct ExpectedControl {
  int id;
  const wchar_t* windowClass;
  const wchar_t* caption;
  // A width or height of -1 means that the layout decides it and the table check lets it pass;
  // expectLaidOut checks it instead.
  int x, y, width, height;
  DWORD style;
  DWORD exStyle;
};

// Positions as created; the folder box and the result list get their sizes
// from the layout.
const ExpectedControl Controls[] = {
    {IDC_SEARCH_BUTTON, L"Button", L"&Search", 10, 10, 50, 20, 0x50010000, 0},
    {IDC_CASE_SENSITIVE, L"Button", L"Case Sensitive", 70, 5, 100, 20, 0x50010003, 0},
    {IDC_SUBFOLDERS, L"Button", L"SubFolders", 70, 20, 100, 20, 0x50010003, 0},
    {IDC_SEARCH_TEXT, L"Edit", nullptr, 180, 10, 110, 20, 0x50010080, 0x200},
    {IDC_FILE_PATTERNS, L"Edit", nullptr, 300, 10, 110, 20, 0x50010080, 0x200},
    {IDC_FOLDER_BUTTON, L"Button", L"&Folder", 10, 40, 50, 20, 0x50010000, 0},
    {IDC_FOLDER, L"Edit", nullptr, 70, 40, -1, 20, 0x50010080, 0x200},
    {IDC_RESULTS, L"ListBox", nullptr, 10, 70, -1, -1, 0x50210101, 0x200},
};

int width(const RECT& r) { return r.right - r.left; }
int height(const RECT& r) { return r.bottom - r.top; }

// Reads the rectangles afresh at each call, so a resize must have settled first.
void expectLaidOut(const Kestrune& app) {
  const RECT client = app.clientRect();
  const RECT folder = app.controlRect(IDC_FOLDER);
  const RECT results = app.controlRect(IDC_RESULTS);
  EXPECT_EQ(folder.left, 70);
  EXPECT_EQ(folder.top, 40);
  // The box starts at 70 and keeps 10 free on the right: a client width of 600 gives 520, ending
  // at 590. Below 80 the difference would be negative, so 0 is expected.
  EXPECT_EQ(width(folder), std::max(0L, client.right - 80));
  EXPECT_EQ(height(folder), 20);
  EXPECT_EQ(results.left, 10);
  EXPECT_EQ(results.top, 70);
  EXPECT_EQ(width(results), std::max(0L, client.right - 20));
  // The list starts at 70 and keeps 10 free below: a client height of 400 gives 320.
  EXPECT_EQ(height(results), std::max(0L, client.bottom - 80));
}

class WindowTest : public testing::Test {
 protected:
  // As a fixture member it outlives the app object in the test body, so the folder goes only after
  // the program is done with it.
  TempFolder root;
};

TEST_F(WindowTest, ShowsItsTitleAndEightControlsAsBuilt) {
  Kestrune app(root.path());
  ASSERT_TRUE(app.window());
  wchar_t className[64];
  GetClassNameW(app.window(), className, 64);
  // The system's own class name for dialog boxes.
  EXPECT_STREQ(className, L"#32770");
  const DWORD style = static_cast<DWORD>(GetWindowLongW(app.window(), GWL_STYLE));
  EXPECT_EQ(style & ~(WS_VISIBLE | WS_CLIPSIBLINGS), 0x00CF0054u);
  // The dialog manager adds WS_EX_CONTROLPARENT and the frame WS_EX_WINDOWEDGE;
  // WS_EX_ACCEPTFILES is the program's own, for a folder dropped on it.
  EXPECT_EQ(GetWindowLongW(app.window(), GWL_EXSTYLE) & ~(WS_EX_WINDOWEDGE | WS_EX_CONTROLPARENT), WS_EX_ACCEPTFILES);
  EXPECT_EQ(GetWindow(app.window(), GW_OWNER), nullptr);

  // Walks the siblings in step with the table, so a control in the wrong place fails even when its
  // id is right.
  HWND child = GetWindow(app.window(), GW_CHILD);
  for (const ExpectedControl& c : Controls) {
    SCOPED_TRACE(c.id);
    const HWND control = app.control(c.id);
    ASSERT_TRUE(control);
    EXPECT_EQ(child, control) << "creation (and tab) order";
    child = GetWindow(child, GW_HWNDNEXT);
    GetClassNameW(control, className, 64);
    // Windows class names ignore case, so the comparison does too.
    EXPECT_EQ(_wcsicmp(className, c.windowClass), 0) << className;
    if (c.caption) {
      EXPECT_EQ(app.text(c.id), c.caption);
    }
    // A list box drops WS_VSCROLL from its style while its bar is hidden.
    const DWORD scrollBar = c.id == IDC_RESULTS ? WS_VSCROLL : 0;
    // The bit is added to the actual style, which makes the list box pass with its bar shown or
    // hidden; for other controls the OR with 0 changes nothing.
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(control, GWL_STYLE)) | scrollBar, c.style);
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(control, GWL_EXSTYLE)), c.exStyle);
    const RECT r = app.controlRect(c.id);
    EXPECT_EQ(r.left, c.x);
    EXPECT_EQ(r.top, c.y);
    if (c.width >= 0) {
      EXPECT_EQ(width(r), c.width);
    }
    EXPECT_EQ(height(r), c.height >= 0 ? c.height : height(r));
  }
  EXPECT_EQ(child, nullptr) << "no ninth control";
  expectLaidOut(app);
  EXPECT_EQ(app.close(), 0u);
}

TEST_F(WindowTest, KeepsFolderBoxAndResultListSizedThroughResizeMaximiseMinimiseRestore) {
  Kestrune app(root.path());
  ASSERT_TRUE(app.window());
  // SWP_NOMOVE makes the two zeros count for nothing. 700 by 450 is the outer size, so the client
  // area is somewhat smaller.
  SetWindowPos(app.window(), nullptr, 0, 0, 700, 450, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  app.settle();
  EXPECT_GT(app.clientRect().right, 600);
  expectLaidOut(app);

  const RECT others = app.controlRect(IDC_FILE_PATTERNS);
  PostMessageW(app.window(), WM_SYSCOMMAND, SC_MAXIMIZE, 0);
  app.settle();
  EXPECT_TRUE(IsZoomed(app.window()));
  expectLaidOut(app);
  EXPECT_EQ(app.controlRect(IDC_FILE_PATTERNS).left, others.left) << "nothing else moves";

  // Back to normal size first: a window minimised while maximised would be maximised again by the
  // later restore.
  PostMessageW(app.window(), WM_SYSCOMMAND, SC_RESTORE, 0);
  app.settle();
  PostMessageW(app.window(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
  app.settle();
  EXPECT_TRUE(IsIconic(app.window()));
  PostMessageW(app.window(), WM_SYSCOMMAND, SC_RESTORE, 0);
  app.settle();
  EXPECT_FALSE(IsIconic(app.window()));
  EXPECT_GT(app.clientRect().right, 600);
  expectLaidOut(app);
  EXPECT_EQ(app.close(), 0u);
}

TEST_F(WindowTest, TabVisitsTheControlsInCreationOrder) {
  Kestrune app(root.path());
  ASSERT_TRUE(app.window());
  app.focus(IDC_SEARCH_BUTTON);
  app.settle();
  // Starts after the focused search button and ends on it, so the eighth Tab also shows that the
  // order wraps round.
  const int order[] = {IDC_CASE_SENSITIVE, IDC_SUBFOLDERS, IDC_SEARCH_TEXT, IDC_FILE_PATTERNS,
                       IDC_FOLDER_BUTTON,  IDC_FOLDER,     IDC_RESULTS,     IDC_SEARCH_BUTTON};
  for (int id : order) {
    app.pressKey(VK_TAB, L'\t');
    app.settle();
    EXPECT_EQ(app.focused(), app.control(id)) << id;
  }
}

TEST_F(WindowTest, EscapeAndABareCloseMessageLeaveTheWindowOpen) {
  Kestrune app(root.path());
  ASSERT_TRUE(app.window());
  app.focus(IDC_SEARCH_TEXT);
  app.pressKey(VK_ESCAPE, 0x1B);
  app.settle();
  PostMessageW(app.window(), WM_CLOSE, 0, 0);
  app.settle();
  EXPECT_TRUE(IsWindow(app.window()));
  EXPECT_FALSE(fileExists(app.settingsFile())) << "nothing was saved: the window was not destroyed";
  EXPECT_EQ(app.close(), 0u);
  // Shows that an ordinary close does save, which gives the missing file before it its meaning.
  EXPECT_TRUE(fileExists(app.settingsFile()));
}

TEST_F(WindowTest, AltF4ClosesWithExitCodeZero) {
  Kestrune app(root.path());
  ASSERT_TRUE(app.window());
  app.focus(IDC_SEARCH_TEXT);
  app.pressKey(VK_F4, 0, true);
  EXPECT_TRUE(app.waitForExit(20000));
  EXPECT_EQ(app.exitCode(), 0u);
}

TEST_F(WindowTest, IgnoresItsCommandLine) {
  // A copy in the test's own folder, so that a settings file written beside the executable lands
  // there.
  const std::wstring exe = root / L"kestrune.exe";
  CopyFileW(builtKestrune().c_str(), exe.c_str(), TRUE);
  // The settings file is written next to the executable whatever the arguments say.
  ChildProcess process;
  ASSERT_TRUE(process.start(exe, L"\"" + exe + L"\" /unknown --help \"" + (root / L"elsewhere") + L"\"", root.path()));
  const HWND window = waitForWindow(process.id(), isKestruneWindow);
  ASSERT_TRUE(window);
  // The system command is used because a bare WM_CLOSE leaves this window open.
  PostMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0);
  EXPECT_TRUE(process.waitForExit(20000));
  EXPECT_EQ(process.exitCode(), 0u);
  EXPECT_TRUE(fileExists(root / L"kestrune_dir.ini"));
}

}  // namespace
