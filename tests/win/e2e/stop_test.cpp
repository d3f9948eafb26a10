// Stopping a search: the Stop button, Escape inside a large file, and the
// close box or Alt+F4, which stop the search and close the window.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <vector>

#include "harness/files.h"
#include "harness/kestrune_app.h"
#include "harness/physical_input.h"
#include "harness/screen_pixels.h"
#include "harness/temp_folder.h"
#include "harness/waiting.h"
#include "harness/window_in_front.h"
#include "platform/unique_handle.h"

namespace {

using Rows = std::vector<std::wstring>;
constexpr DWORD Patience = 60000;
constexpr LRESULT LargeTreeMatches = 10000;

POINT centreOf(const RECT& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

bool aRowIsDrawn(const Kestrune& app) { return darkPixels(listRowsOnScreen(app.control(IDC_RESULTS))) > 0; }

// Which pixels of the button's caption are dark: its text as drawn, whatever
// the frame and the background show for the focus, the default button or
// the pointer over it.
std::vector<bool> drawnCaption(HWND button) {
  RECT inner = screenRect(button);
  InflateRect(&inner, -6, -4);
  std::vector<bool> text;
  for (const std::uint32_t pixel : screenPixels(inner))
    text.push_back(((pixel >> 16) & 0xFF) + ((pixel >> 8) & 0xFF) + (pixel & 0xFF) < 200);
  return text;
}

bool searching(const Kestrune& app) { return app.caption(IDC_SEARCH_BUTTON) == L"&Stop"; }

bool isStrictPrefix(const Rows& part, const Rows& whole) {
  return part.size() < whole.size() && std::equal(part.begin(), part.end(), whole.begin());
}

LRESULT rowCount(const Kestrune& app) { return SendMessageW(app.control(IDC_RESULTS), LB_GETCOUNT, 0, 0); }

// Where the window's frame has its close box: the system's hit test, asked
// while the window answers.
std::optional<POINT> closeBox(const Kestrune& app) {
  const RECT outer = app.outerRect();
  for (int y = outer.top; y < outer.top + 40; y += 2)
    for (int x = outer.right - 1; x > outer.right - 80; x -= 2)
      if (SendMessageW(app.window(), WM_NCHITTEST, 0, MAKELPARAM(x, y)) == HTCLOSE) return POINT{x, y};
  return std::nullopt;
}

// A file of `size` bytes that takes no room: the file system reads it as
// zeros, as fast as memory.
void makeSparseFile(const std::wstring& path, LONGLONG size) {
  const UniqueHandle file(
      CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  ASSERT_TRUE(file);
  LARGE_INTEGER end;
  end.QuadPart = size;
  ASSERT_TRUE(SetFilePointerEx(file.get(), end, nullptr, FILE_BEGIN));
  ASSERT_TRUE(SetEndOfFile(file.get()));
}

class StopTest : public testing::Test {
 protected:
  void SetUp() override {
    const char* folder = std::getenv("KESTRUNE_LARGE_TREE");
    if (folder) tree = toWide(folder);
  }
  std::wstring appFolder() const { return root / L"app"; }

  // A program in front, its inputs set for a search of the large tree (or
  // of `folder` for `patterns`), the focus in the text box, where Enter
  // starts it.
  void inFront(const Kestrune& app) const { inFront(app, tree, L"*.txt"); }
  void inFront(const Kestrune& app, const std::wstring& folder, const std::wstring& patterns) const {
    SetForegroundWindow(app.window());
    app.setText(IDC_SEARCH_TEXT, L"hit");
    app.setText(IDC_FILE_PATTERNS, patterns);
    app.setText(IDC_FOLDER, folder);
    app.focus(IDC_SEARCH_TEXT);
    app.settle();
    ASSERT_EQ(GetForegroundWindow(), app.window());
  }

  // A search that cannot end by itself while a test drives it, so that a
  // key meant to stop it never reaches an idle window instead: "a.txt", a
  // match, listed first, then a file of a terabyte that takes no room,
  // whose zeros take minutes to read. The search of `endlessFolder()` for
  // `EndlessPatterns`; its one row.
  std::wstring endlessFolder() const { return root / L"endless"; }
  static constexpr wchar_t EndlessPatterns[] = L"a.txt endless.bin";
  std::wstring makeEndlessSearch() const {
    const std::wstring first = putFile(endlessFolder(), L"a.txt", "a hit");
    makeSparseFile(endlessFolder() + L"\\endless.bin", 1LL << 40);
    return first;
  }

  TempFolder root;
  std::wstring tree;
};

// Held until the search has ended, or pressed and let go at once.
enum class Press { HeldToTheEnd, Short };

TEST_F(StopTest, TheStopButtonStopsTheSearchKeepsItsRowsAndItsPressStartsNoOther) {
  if (tree.empty()) GTEST_SKIP() << "run through scripts/with-fixtures.sh";
  Kestrune app(appFolder());
  ASSERT_TRUE(app.window());
  inFront(app);
  const HWND button = app.control(IDC_SEARCH_BUTTON);
  const std::vector<bool> searchCaption = drawnCaption(button);
  std::vector<Rows> stoppedRows;
  for (const Press press : {Press::HeldToTheEnd, Press::Short}) {
    SCOPED_TRACE(press == Press::Short ? "a short click" : "a press held to the end");
    // Started from the keyboard, so that nothing but the caption changes how
    // the button looks.
    app.pressKey(VK_RETURN);
    ASSERT_TRUE(waitFor([&] { return searching(app) && !aRowIsDrawn(app); }, Patience))
        << "the last search's rows still show";
    ASSERT_TRUE(waitFor([&] { return aRowIsDrawn(app); }, Patience)) << "no row was drawn";
    EXPECT_EQ(app.caption(IDC_SEARCH_BUTTON), L"&Stop");
    EXPECT_NE(drawnCaption(button), searchCaption) << "the new caption is not drawn";
    ASSERT_FALSE(app.answers()) << "the search ended by itself";
    movePointer(centreOf(screenRect(button)));
    if (press == Press::Short) clickMouse();
    if (press == Press::HeldToTheEnd) holdMouseButton(true);
    const bool ended = waitFor([&] { return app.answers(); }, 10000);
    if (press == Press::HeldToTheEnd) holdMouseButton(false);
    ASSERT_TRUE(ended) << "the click did not stop the search";
    // A key given after the release is taken after it: once the focus has
    // moved, the release has been taken too. Given once the window has
    // settled, past the dropping of the button's queued input, which would
    // drop the key too.
    app.settle();
    const HWND focus = app.focused();
    tapKeys({VK_TAB});
    ASSERT_TRUE(waitFor([&] { return app.focused() != focus; }, Patience));
    EXPECT_EQ(app.caption(IDC_SEARCH_BUTTON), L"&Search");
    EXPECT_EQ(drawnCaption(button), searchCaption) << "the old caption is not drawn again";
    const Rows stopped = app.rows();
    EXPECT_FALSE(stopped.empty()) << "the rows found so far are kept";
    EXPECT_LT(static_cast<LRESULT>(stopped.size()), LargeTreeMatches) << "the press started a new search";
    EXPECT_TRUE(app.waitForItsChildren()) << "no interpreter is left running";
    stoppedRows.push_back(stopped);
    app.focus(IDC_SEARCH_TEXT);
    app.settle();
  }
  // A click once the search has ended starts the next, which its own press
  // does not stop, and which lists everything.
  movePointer(centreOf(screenRect(button)));
  clickMouse();
  ASSERT_TRUE(waitFor([&] { return rowCount(app) == LargeTreeMatches; }, Patience)) << rowCount(app) << " rows";
  const Rows whole = app.rows();
  for (const Rows& stopped : stoppedRows) EXPECT_TRUE(isStrictPrefix(stopped, whole)) << "the rows found so far";
  EXPECT_EQ(app.caption(IDC_SEARCH_BUTTON), L"&Search");
  EXPECT_EQ(app.close(), 0u);
}

// What stops a search from the keyboard on the Stop button.
enum class StopKey { Space, Enter, AltS };

const char* nameOf(StopKey key) {
  switch (key) {
    case StopKey::Space:
      return "Space on the focused button";
    case StopKey::Enter:
      return "Enter on the focused button";
    case StopKey::AltS:
      return "Alt+S from the text box";
  }
  return "";
}

// Once a search has stopped, no other starts from input that waited in the
// queue. Input is taken in the order given: once a key given after the stop
// has been taken (the focus moved on), so has every earlier one, and a
// search that one started would still be reading the large file. The key is
// given once the window has settled, past the dropping of the queued input
// (whose look at the queue already answers a message), which would drop it
// too.
void expectNoSearchAfterTheStop(const Kestrune& app, const Rows& rowsFoundSoFar) {
  ASSERT_TRUE(waitFor([&] { return GetForegroundWindow() == app.window(); }, Patience)) << "the window is not in front";
  app.settle();
  const HWND focus = app.focused();
  tapKeys({VK_TAB});
  ASSERT_TRUE(waitFor([&] { return app.focused() != focus || searching(app); }, Patience)) << "the Tab was not taken";
  ASSERT_FALSE(searching(app)) << "a new search started after the stop";
  EXPECT_EQ(app.caption(IDC_SEARCH_BUTTON), L"&Search");
  EXPECT_TRUE(app.answers());
  EXPECT_EQ(app.rows(), rowsFoundSoFar) << "the rows found so far are kept";
}

TEST_F(StopTest, SpaceEnterOrAltSOnTheStopButtonStopTheSearchAndStartNoOther) {
  const std::wstring first = makeEndlessSearch();
  Kestrune app(appFolder());
  ASSERT_TRUE(app.window());
  inFront(app, endlessFolder(), EndlessPatterns);
  for (const StopKey key : {StopKey::Space, StopKey::Enter, StopKey::AltS}) {
    SCOPED_TRACE(nameOf(key));
    // Enter on the button starts the search; Alt+S works wherever the focus
    // is.
    app.focus(key == StopKey::AltS ? IDC_SEARCH_TEXT : IDC_SEARCH_BUTTON);
    app.pressKey(VK_RETURN);
    ASSERT_TRUE(waitFor([&] { return searching(app) && !aRowIsDrawn(app); }, Patience))
        << "the last search's rows still show";
    ASSERT_TRUE(waitFor([&] { return aRowIsDrawn(app); }, Patience)) << "no row was drawn";
    ASSERT_FALSE(app.answers()) << "the search ended by itself";
    ASSERT_EQ(GetForegroundWindow(), app.window());
    if (key == StopKey::Space) tapKeys({VK_SPACE});
    if (key == StopKey::Enter) tapKeys({VK_RETURN});
    if (key == StopKey::AltS) tapKeys({VK_MENU, 'S'});
    ASSERT_TRUE(waitFor([&] { return app.answers(); }, 10000)) << "the key did not stop the search";
    expectNoSearchAfterTheStop(app, Rows{first});
    EXPECT_TRUE(app.waitForItsChildren()) << "no interpreter is left running";
  }
  EXPECT_EQ(app.close(), 0u);
}

// Keys that are no stop, as the keyboard gives them during a search.
struct NoStopKey {
  const char* name;
  WORD key;
};

// Longer than any answer to a stop (a tenth of a second, promised): a search
// still running this long after a key was given was not stopped by it.
constexpr DWORD LongerThanAStopsAnswer = 500;

bool stillRunningAfterAWhile(const Kestrune& app) {
  // The caption is read without a message: "&Search" again once the search
  // has stopped, nothing once the window is gone.
  return !waitFor([&] { return !searching(app); }, LongerThanAStopsAnswer);
}

// Keys that start a search, given from a control.
struct StartKeys {
  const char* name;
  int focus;
  std::vector<WORD> keys;  // pressed in order, let go in the reverse order
  DWORD heldMs;
};

// S and F4 without Alt, and Space or Enter while the focus is off the Stop
// button, stop nothing and close nothing; nor do the keys that started the
// search, held down as a person holds them while it begins. (With the focus
// on the result list, none of the first does anything once the search has
// stopped; Enter from the text box would start another search.)
TEST_F(StopTest, OtherKeysAndTheKeysThatStartedTheSearchStopNothing) {
  const std::wstring first = makeEndlessSearch();
  Kestrune app(appFolder());
  ASSERT_TRUE(app.window());
  inFront(app, endlessFolder(), EndlessPatterns);

  // The Search button's command, the focus left on the list.
  app.focus(IDC_RESULTS);
  PostMessageW(app.window(), WM_COMMAND, MAKEWPARAM(IDC_SEARCH_BUTTON, BN_CLICKED),
               reinterpret_cast<LPARAM>(app.control(IDC_SEARCH_BUTTON)));
  ASSERT_TRUE(waitFor([&] { return searching(app); }, Patience)) << "the search did not start";
  ASSERT_TRUE(waitFor([&] { return aRowIsDrawn(app); }, Patience)) << "no row was drawn";
  for (const NoStopKey& press : {NoStopKey{"S without Alt", 'S'}, NoStopKey{"F4 without Alt", VK_F4},
                                 NoStopKey{"Space on the list", VK_SPACE}, NoStopKey{"Enter on the list", VK_RETURN}}) {
    SCOPED_TRACE(press.name);
    ASSERT_EQ(GetForegroundWindow(), app.window());
    tapKeys({press.key});
    ASSERT_TRUE(stillRunningAfterAWhile(app)) << "the key stopped the search";
  }
  tapKeys({VK_ESCAPE});
  ASSERT_TRUE(waitFor([&] { return app.answers(); }, Patience)) << "Escape did not stop the search";
  EXPECT_TRUE(app.running()) << "the window closed";
  expectNoSearchAfterTheStop(app, Rows{first});

  // The keys that start a search, given as a person gives them: Enter on
  // the Search button and Alt+S, which start it on the press, held a third
  // of a second; Space on the button, which clicks it on the release.
  for (const StartKeys& start : {StartKeys{"Enter held on the Search button", IDC_SEARCH_BUTTON, {VK_RETURN}, 300},
                                 StartKeys{"Alt+S held", IDC_SEARCH_TEXT, {VK_MENU, 'S'}, 300},
                                 StartKeys{"Space on the Search button", IDC_SEARCH_BUTTON, {VK_SPACE}, 100}}) {
    SCOPED_TRACE(start.name);
    app.focus(start.focus);
    app.settle();
    for (const WORD key : start.keys) holdKey(key, true);
    // The length of the press itself, not a wait for the program.
    Sleep(start.heldMs);
    for (auto key = start.keys.rbegin(); key != start.keys.rend(); ++key) holdKey(*key, false);
    ASSERT_TRUE(waitFor([&] { return searching(app); }, 10000)) << "no search runs";
    EXPECT_TRUE(stillRunningAfterAWhile(app)) << "the keys that started the search stopped it";
    ASSERT_TRUE(waitFor([&] { return aRowIsDrawn(app); }, Patience)) << "no row was drawn";
    tapKeys({VK_ESCAPE});
    ASSERT_TRUE(waitFor([&] { return app.answers(); }, Patience)) << "Escape did not stop the search";
    expectNoSearchAfterTheStop(app, Rows{first});
  }
  EXPECT_EQ(app.close(), 0u);
}

TEST_F(StopTest, AClickOnStopWithAnotherWindowInFrontStopsTheSearchAndStartsNoOther) {
  const std::wstring first = makeEndlessSearch();
  Kestrune app(appFolder());
  ASSERT_TRUE(app.window());
  inFront(app, endlessFolder(), EndlessPatterns);
  const HWND button = app.control(IDC_SEARCH_BUTTON);
  const RECT buttonOnScreen = screenRect(button);
  app.pressKey(VK_RETURN);
  ASSERT_TRUE(waitFor([&] { return searching(app) && !aRowIsDrawn(app); }, Patience));
  ASSERT_TRUE(waitFor([&] { return aRowIsDrawn(app); }, Patience)) << "no row was drawn";
  const WindowInFront other;
  ASSERT_TRUE(waitFor([&] { return GetForegroundWindow() == other.get(); }, 5000))
      << "the other window is not in front";
  RECT overlap;
  const RECT otherRect = screenRect(other.get());
  ASSERT_FALSE(IntersectRect(&overlap, &otherRect, &buttonOnScreen)) << "the other window covers the button";
  ASSERT_FALSE(app.answers()) << "the search ended by itself";
  movePointer(centreOf(buttonOnScreen));
  clickMouse();
  ASSERT_TRUE(waitFor([&] { return app.answers(); }, 10000)) << "the click did not stop the search";
  EXPECT_TRUE(waitFor([&] { return GetForegroundWindow() == app.window(); }, 5000))
      << "the clicked window did not come to the front";
  expectNoSearchAfterTheStop(app, Rows{first});
  EXPECT_TRUE(app.waitForItsChildren()) << "no interpreter is left running";
  EXPECT_EQ(app.close(), 0u);
}

TEST_F(StopTest, EscapeStopsTheSearchWhileALargeFileIsRead) {
  const std::wstring data = root / L"data";
  const std::wstring first = putFile(data, L"a.txt", "a hit");
  makeSparseFile(data + L"\\big.bin", 64LL << 30);
  putFile(data, L"z.txt", "a hit");
  Kestrune app(appFolder());
  ASSERT_TRUE(app.window());
  SetForegroundWindow(app.window());
  app.settle();
  ASSERT_EQ(GetForegroundWindow(), app.window());
  // One command each, so that the three are read in this order.
  const DWORD started = GetTickCount();
  app.startSearch(L"hit", L"a.txt big.bin z.txt", data);
  ASSERT_TRUE(waitFor([&] { return aRowIsDrawn(app); }, Patience)) << "the first file's row was not drawn";
  // Well into the large file, which takes many seconds to read.
  while (GetTickCount() - started < 1000) Sleep(10);
  ASSERT_TRUE(searching(app));
  const DWORD pressed = GetTickCount();
  tapKeys({VK_ESCAPE});
  ASSERT_TRUE(waitFor([&] { return app.answers(); }, Patience));
  EXPECT_LT(GetTickCount() - pressed, 1000u) << "the window waited for the large file's end";
  EXPECT_EQ(app.rows(), Rows{first});
  EXPECT_TRUE(app.waitForItsChildren()) << "no interpreter is left running";
  EXPECT_EQ(app.close(), 0u);
}

// The keys are looked at every few milliseconds from the search's start on:
// a press soon after it is answered as soon as one later.
TEST_F(StopTest, EscapeSoonAfterTheStartIsAnsweredWithinASecond) {
  const std::wstring data = root / L"data";
  makeFolder(data);
  makeSparseFile(data + L"\\big.bin", 64LL << 30);
  Kestrune app(appFolder());
  ASSERT_TRUE(app.window());
  SetForegroundWindow(app.window());
  app.settle();
  ASSERT_EQ(GetForegroundWindow(), app.window());
  app.startSearch(L"hit", L"big.bin", data);
  ASSERT_TRUE(waitFor([&] { return searching(app); }, Patience));
  const DWORD started = GetTickCount();
  // Deliberately between two looks of a slower pace, not a wait for a state.
  while (GetTickCount() - started < 200) Sleep(5);
  ASSERT_TRUE(searching(app)) << "the large file was read to its end";
  const DWORD pressed = GetTickCount();
  tapKeys({VK_ESCAPE});
  ASSERT_TRUE(waitFor([&] { return app.answers(); }, Patience));
  EXPECT_LT(GetTickCount() - pressed, 1000u) << "the stop was looked at too seldom";
  EXPECT_TRUE(app.rows().empty());
  EXPECT_EQ(app.close(), 0u);
}

// A stopped search did not run to its end: it says nothing about the
// patterns it passed over. (Stopped by the button, whose press is dropped,
// so that nothing else would close a message box at once.)
TEST_F(StopTest, AStoppedSearchNamesNoPatternItPassedOver) {
  if (tree.empty()) GTEST_SKIP() << "run through scripts/with-fixtures.sh";
  Kestrune app(appFolder());
  ASSERT_TRUE(app.window());
  inFront(app);
  app.setText(IDC_FILE_PATTERNS, L"*.txt a\"b");
  app.pressKey(VK_RETURN);
  ASSERT_TRUE(waitFor([&] { return searching(app) && !aRowIsDrawn(app); }, Patience));
  ASSERT_TRUE(waitFor([&] { return aRowIsDrawn(app); }, Patience)) << "no row was drawn";
  movePointer(centreOf(screenRect(app.control(IDC_SEARCH_BUTTON))));
  clickMouse();
  ASSERT_TRUE(waitFor([&] { return !searching(app); }, 10000)) << "the click did not stop the search";
  const std::optional<ShownMessage> shown = app.takeMessage(1000);
  EXPECT_FALSE(shown) << toAnsi(shown ? shown->text : L"");
  EXPECT_LT(rowCount(app), LargeTreeMatches);
  EXPECT_EQ(app.close(), 0u);
}

// Another copy's search holds the list file: this one waits, and Escape ends
// the waiting with nothing to say, its list empty.
TEST_F(StopTest, EscapeWhileWaitingForAnotherCopysSearchSaysNothing) {
  const std::wstring data = root / L"data";
  putFile(data, L"a.txt", "a hit");
  Kestrune app(appFolder());
  ASSERT_TRUE(app.window());
  const UniqueHandle lock(CreateFileW((appFolder() + L"\\kestrune_dir.lock").c_str(), GENERIC_READ | GENERIC_WRITE,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
  ASSERT_TRUE(lock);
  OVERLAPPED at{};
  ASSERT_TRUE(LockFileEx(lock.get(), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at));
  SetForegroundWindow(app.window());
  app.settle();
  ASSERT_EQ(GetForegroundWindow(), app.window());
  app.startSearch(L"hit", L"*.txt", data);
  ASSERT_TRUE(waitFor([&] { return searching(app); }, Patience));
  // Still waiting a while later.
  EXPECT_FALSE(waitFor([&] { return app.answers(); }, 500));
  tapKeys({VK_ESCAPE});
  ASSERT_TRUE(waitFor([&] { return !searching(app); }, 10000)) << "Escape did not end the waiting";
  const std::optional<ShownMessage> shown = app.takeMessage(1000);
  EXPECT_FALSE(shown) << toAnsi(shown ? shown->text : L"");
  EXPECT_TRUE(app.rows().empty());
  UnlockFileEx(lock.get(), 0, 1, 0, &at);
  app.settle();
  app.search(L"hit", L"*.txt", data);
  EXPECT_EQ(app.rows().size(), 1u) << "once the other copy is done, the search runs";
  EXPECT_EQ(app.close(), 0u);
}

// Alt+F4 or a click on the close box, while a search runs.
enum class Close { AltF4, CloseBox };

TEST_F(StopTest, TheCloseDuringASearchStopsItAndClosesTheWindow) {
  if (tree.empty()) GTEST_SKIP() << "run through scripts/with-fixtures.sh";
  for (const Close close : {Close::AltF4, Close::CloseBox}) {
    SCOPED_TRACE(close == Close::AltF4 ? "Alt+F4" : "the close box");
    const std::wstring folder = root / (close == Close::AltF4 ? L"alt-f4" : L"close-box");
    Kestrune app(folder);
    ASSERT_TRUE(app.window());
    inFront(app);
    const std::optional<POINT> box = closeBox(app);
    ASSERT_TRUE(box) << "no close box found";
    const DWORD started = GetTickCount();
    app.pressKey(VK_RETURN);
    ASSERT_TRUE(waitFor([&] { return runningChildren(app.processId()) > 0; }, Patience)) << "no listing ran";
    while (GetTickCount() - started < 1000) Sleep(10);
    ASSERT_TRUE(searching(app));
    if (close == Close::AltF4) {
      // Enter, given first, waits in the queue to start another search: the
      // close must not wait for that one too.
      tapKeys({VK_RETURN});
      tapKeys({VK_MENU, VK_F4});
    } else {
      movePointer(*box);
      clickMouse();
    }
    ASSERT_TRUE(app.waitForExit(5000)) << "the program did not end soon";
    EXPECT_EQ(app.exitCode(), 0u);
    EXPECT_EQ(runningChildren(app.processId()), 0) << "an interpreter is left running";
    EXPECT_LT(nonEmptyLines(readListFile(app.listFile()).value_or("")).size(), 20000u)
        << "a whole listing ran before the close";
    const std::vector<std::string> settings = nonEmptyLines(readFile(app.settingsFile()).value_or(""));
    EXPECT_NE(std::find(settings.begin(), settings.end(), "searchstring=hit"), settings.end())
        << "the settings were not saved";
  }
}

}  // namespace
