// A long search through the real window: rows drawn while it runs, a window
// that takes no message meanwhile, and Escape, which stops it only when
// pressed during the search with the window in front.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>

#include "harness/files.h"
#include "harness/kestrune_app.h"
#include "harness/physical_input.h"
#include "harness/screen_pixels.h"
#include "harness/temp_folder.h"
#include "harness/waiting.h"
#include "harness/window_in_front.h"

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
  return waitFor([&app] { return app.answers(); }, Patience);
}

// How many pixels of the result list, as the screen shows it, are dark: the
// text of its rows.
int darkPixelsOfTheList(const Kestrune& app) { return darkPixels(listRowsOnScreen(app.control(IDC_RESULTS))); }

bool searching(const Kestrune& app) { return app.caption(IDC_SEARCH_BUTTON) == L"&Stop"; }

// Starts a search of the tree in the program in front and waits until one of
// its rows is drawn while it runs.
void startAndWaitForARow(const Kestrune& app, const std::wstring& tree) {
  SetForegroundWindow(app.window());
  app.settle();
  ASSERT_EQ(GetForegroundWindow(), app.window());
  app.startSearch(L"hit", L"*.txt", tree);
  ASSERT_TRUE(waitFor([&] { return searching(app) && darkPixelsOfTheList(app) == 0; }, Patience))
      << "the last search's rows still show";
  ASSERT_TRUE(waitFor([&] { return darkPixelsOfTheList(app) > 0; }, Patience)) << "no row was drawn";
  ASSERT_TRUE(searching(app)) << "the search ended by itself";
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
  bool tookAMessage = false;
  const DWORD deadline = GetTickCount() + Patience;
  while (static_cast<int>(deadline - GetTickCount()) > 0) {
    const bool dark = darkPixelsOfTheList(app) > 0;
    // Looked at after the pixels: the search still ran when they were seen.
    if (!searching(app)) break;
    if (dark && !drawnWhileRunning) {
      drawnWhileRunning = true;
      tookAMessage = app.answers() && searching(app);
    }
  }
  EXPECT_TRUE(drawnWhileRunning) << "no row showed before the search ended";
  EXPECT_FALSE(tookAMessage) << "the window took a message during the search";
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

  startAndWaitForARow(app, tree);
  holdKey(VK_ESCAPE, true);
  const bool ended = waitForTheEnd(app);
  holdKey(VK_ESCAPE, false);
  ASSERT_TRUE(ended);
  app.settle();
  EXPECT_FALSE(app.takeMessage(500)) << "the interpreter that the stop ended is no failure to tell";
  EXPECT_TRUE(app.running()) << "Escape does nothing else";
  EXPECT_EQ(app.caption(IDC_SEARCH_BUTTON), L"&Search");
  const Rows stopped = app.rows();
  EXPECT_FALSE(stopped.empty()) << "the rows drawn before the stop are kept";
  EXPECT_LT(stopped.size(), whole.size()) << "the search ran to its end";
  EXPECT_TRUE(std::equal(stopped.begin(), stopped.end(), whole.begin())) << "the rows found so far, in order";
  EXPECT_TRUE(app.waitForItsChildren()) << "no interpreter is left running";
  app.search(L"hit", L"*.txt", tree);
  EXPECT_EQ(app.rows(), whole) << "the next search finds everything";
  EXPECT_EQ(app.close(), 0u);
}

// Wine keeps a key's pressed-since bit until the program reads it, as
// Windows does, so a press too short for any look to see it down counts.
TEST_F(LongSearchTest, AnEscapeLetGoBeforeTheNextLookStillStops) {
  Kestrune app(appFolder());
  ASSERT_TRUE(app.window());
  startAndWaitForARow(app, tree);
  tapKeys({VK_ESCAPE});
  ASSERT_TRUE(waitForTheEnd(app));
  const Rows stopped = app.rows();
  EXPECT_FALSE(stopped.empty());
  EXPECT_LT(stopped.size(), 10000u) << "the short press was missed";
  EXPECT_EQ(app.close(), 0u);
}

// Escape pressed before the search began, or while another window is in
// front: the search runs to its end.
enum class EarlyOrElsewhere { BeforeTheSearch, AnotherWindowInFront };

TEST_F(LongSearchTest, EscapeBeforeTheSearchOrToAnotherWindowStopsNothing) {
  for (const EarlyOrElsewhere when : {EarlyOrElsewhere::BeforeTheSearch, EarlyOrElsewhere::AnotherWindowInFront}) {
    SCOPED_TRACE(when == EarlyOrElsewhere::BeforeTheSearch ? "before the search" : "another window in front");
    Kestrune app(root / (when == EarlyOrElsewhere::BeforeTheSearch ? L"before" : L"elsewhere"));
    ASSERT_TRUE(app.window());
    if (when == EarlyOrElsewhere::BeforeTheSearch) {
      SetForegroundWindow(app.window());
      app.settle();
      ASSERT_EQ(GetForegroundWindow(), app.window());
      tapKeys({VK_ESCAPE});
      app.settle();
      app.search(L"hit", L"*.txt", tree);
    } else {
      const WindowInFront other;
      ASSERT_EQ(GetForegroundWindow(), other.get());
      app.startSearch(L"hit", L"*.txt", tree);
      ASSERT_TRUE(waitForTheListing(app));
      ASSERT_TRUE(waitFor([&] { return searching(app); }, Patience));
      tapKeys({VK_ESCAPE});
      holdKey(VK_ESCAPE, true);
      ASSERT_TRUE(waitForTheEnd(app));
      holdKey(VK_ESCAPE, false);
    }
    EXPECT_EQ(app.rows().size(), 10000u) << "the search was stopped";
    EXPECT_EQ(app.close(), 0u);
  }
}

// How many of the list's first rows show text on the screen, for rows of
// `rowHeight` pixels.
int drawnRows(HWND list, int rowHeight) {
  RECT client{};
  GetClientRect(list, &client);
  POINT origin{0, 0};
  ClientToScreen(list, &origin);
  int drawn = 0;
  for (int row = 0; (row + 1) * rowHeight <= client.bottom; ++row) {
    const RECT band{origin.x + 2, origin.y + row * rowHeight, origin.x + client.right - 2,
                    origin.y + (row + 1) * rowHeight};
    if (darkPixels(band) > 0) ++drawn;
  }
  return drawn;
}

// One file a pattern, so that each row waits for an interpreter of its own
// and they come a tenth of a second or more apart: the list is drawn again
// and again while the search runs, not only at its first row.
TEST(ResultDrawingTest, TheListIsDrawnAgainAndAgainWhileASearchRuns) {
  TempFolder root;
  const std::wstring data = root / L"data";
  std::wstring patterns;
  for (int i = 0; i < 12; ++i) {
    const std::wstring name = L"f" + std::to_wstring(i) + L".txt";
    putFile(data, name, "a hit");
    patterns += name + L" ";
  }
  Kestrune app(root / L"app");
  ASSERT_TRUE(app.window());
  SetForegroundWindow(app.window());
  app.settle();
  const HWND list = app.control(IDC_RESULTS);
  const auto rowHeight = static_cast<int>(SendMessageW(list, LB_GETITEMHEIGHT, 0, 0));
  app.startSearch(L"hit", patterns, data);
  std::set<int> shownWhileRunning;
  const DWORD deadline = GetTickCount() + Patience;
  while (static_cast<int>(deadline - GetTickCount()) > 0) {
    const int drawn = drawnRows(list, rowHeight);
    // Looked at after the pixels: the search still ran when they were seen.
    const bool running = searching(app);
    if (running && drawn > 0) shownWhileRunning.insert(drawn);
    if (!running && !shownWhileRunning.empty()) break;
  }
  EXPECT_GE(shownWhileRunning.size(), 3u) << "the list was drawn once or twice only while the search ran";
  app.settle();
  EXPECT_EQ(app.rows().size(), 12u);
  EXPECT_EQ(app.close(), 0u);
}

// A short search: the list shows every row once the search has ended.
TEST(ResultDrawingTest, AfterAShortSearchTheListShowsEveryRow) {
  TempFolder root;
  const std::wstring data = root / L"data";
  for (const wchar_t* name : {L"one.txt", L"two.txt", L"three.txt"}) putFile(data, name, "a hit");
  Kestrune app(root / L"app");
  ASSERT_TRUE(app.window());
  SetForegroundWindow(app.window());
  app.search(L"hit", L"*.txt", data);
  app.settle();
  const HWND list = app.control(IDC_RESULTS);
  ASSERT_EQ(app.rows().size(), 3u);
  const auto rowHeight = static_cast<int>(SendMessageW(list, LB_GETITEMHEIGHT, 0, 0));
  RECT client{};
  GetClientRect(list, &client);
  POINT origin{0, 0};
  ClientToScreen(list, &origin);
  for (int row = 0; row < 3; ++row) {
    const RECT band{origin.x + 2, origin.y + row * rowHeight, origin.x + client.right - 2,
                    origin.y + (row + 1) * rowHeight};
    EXPECT_GT(darkPixels(band), 0) << "row " << row << " is not drawn";
  }
  EXPECT_EQ(app.close(), 0u);
}

}  // namespace
