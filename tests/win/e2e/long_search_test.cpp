// A long search through the real window: rows drawn while it runs, a window
// that takes no message meanwhile, and Escape, which stops it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "harness/files.h"
#include "harness/kestrune_app.h"
#include "harness/temp_folder.h"

namespace {

using Rows = std::vector<std::wstring>;
constexpr DWORD Patience = 60000;

// Waits until a listing command of the program runs; false at the time-out.
bool waitForTheListing(const Kestrune& app) {
  const DWORD deadline = GetTickCount() + Patience;
  while (runningChildren(app.processId()) == 0)
    if (static_cast<int>(deadline - GetTickCount()) <= 0) return false;
  return true;
}

// Waits until the window answers again, that is, the search has ended.
bool waitForTheEnd(const Kestrune& app) {
  const DWORD deadline = GetTickCount() + Patience;
  while (!app.answers())
    if (static_cast<int>(deadline - GetTickCount()) <= 0) return false;
  return true;
}

// How many pixels of the result list, as the screen shows it, are dark: the
// text of its rows.
int darkPixelsOfTheList(const Kestrune& app) {
  RECT list{};
  GetWindowRect(app.control(IDC_RESULTS), &list);
  const int width = list.right - list.left, height = list.bottom - list.top;
  const HDC screen = GetDC(nullptr);
  const HDC copy = CreateCompatibleDC(screen);
  const HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
  const HGDIOBJ old = SelectObject(copy, bitmap);
  BitBlt(copy, 0, 0, width, height, screen, list.left, list.top, SRCCOPY);
  int dark = 0;
  // Inside the border and left of the scroll bar.
  for (int y = 4; y < height - 4; y += 2)
    for (int x = 4; x < width - 24; x += 2) {
      const COLORREF pixel = GetPixel(copy, x, y);
      if (GetRValue(pixel) + GetGValue(pixel) + GetBValue(pixel) < 200) ++dark;
    }
  SelectObject(copy, old);
  DeleteObject(bitmap);
  DeleteDC(copy);
  ReleaseDC(nullptr, screen);
  return dark;
}

class LongSearchTest : public testing::Test {
 protected:
  void SetUp() override {
    const char* folder = std::getenv("KESTRUNE_LARGE_TREE");
    if (!folder) GTEST_SKIP() << "run through scripts/with-fixtures.sh";
    tree = toWide(folder);
  }
  std::wstring appFolder() const { return root / L"app"; }

  TempFolder root;
  std::wstring tree;
};

TEST_F(LongSearchTest, RowsAreDrawnWhileTheSearchRunsAndTheWindowTakesNoMessage) {
  Kestrune app(appFolder());
  ASSERT_TRUE(app.window());
  SetForegroundWindow(app.window());
  app.settle();
  ASSERT_EQ(darkPixelsOfTheList(app), 0) << "an empty list to begin with";
  app.startSearch(L"", L"*.txt", tree);
  ASSERT_TRUE(waitForTheListing(app));
  bool drawnWhileRunning = false;
  const DWORD deadline = GetTickCount() + Patience;
  while (!drawnWhileRunning && static_cast<int>(deadline - GetTickCount()) > 0) {
    const bool dark = darkPixelsOfTheList(app) > 0;
    // Looked at after the pixels: the search still ran when they were seen.
    const bool running = !app.answers();
    if (!running) break;
    drawnWhileRunning = dark;
  }
  EXPECT_TRUE(drawnWhileRunning) << "no row showed before the search ended";
  ASSERT_TRUE(waitForTheEnd(app));
  EXPECT_EQ(app.rows().size(), 20000u);
  EXPECT_EQ(app.close(), 0u);
}

TEST_F(LongSearchTest, EscapeStopsTheSearchAndKeepsItsRows) {
  Kestrune app(appFolder());
  ASSERT_TRUE(app.window());
  app.search(L"hit", L"*.txt", tree);
  const Rows whole = app.rows();
  ASSERT_EQ(whole.size(), 10000u);

  SetForegroundWindow(app.window());
  app.settle();
  ASSERT_EQ(GetForegroundWindow(), app.window());
  app.startSearch(L"hit", L"*.txt", tree);
  ASSERT_TRUE(waitForTheListing(app));
  INPUT key{};
  key.type = INPUT_KEYBOARD;
  key.ki.wVk = VK_ESCAPE;
  ASSERT_EQ(SendInput(1, &key, sizeof key), 1u);
  const bool ended = waitForTheEnd(app);
  key.ki.dwFlags = KEYEVENTF_KEYUP;
  SendInput(1, &key, sizeof key);
  ASSERT_TRUE(ended);
  app.settle();
  EXPECT_TRUE(app.running()) << "Escape does nothing else";
  const Rows stopped = app.rows();
  EXPECT_LT(stopped.size(), whole.size()) << "the search ran to its end";
  EXPECT_TRUE(std::equal(stopped.begin(), stopped.end(), whole.begin())) << "the rows found so far, in order";
  EXPECT_TRUE(app.waitForItsChildren()) << "no interpreter is left running";
  app.search(L"hit", L"*.txt", tree);
  EXPECT_EQ(app.rows(), whole) << "the next search finds everything";
  EXPECT_EQ(app.close(), 0u);
}

}  // namespace
