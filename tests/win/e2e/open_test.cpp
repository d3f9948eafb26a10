// Opening a found file with its associated application.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "harness/file_association.h"
#include "harness/files.h"
#include "harness/kestrune_app.h"
#include "harness/popup_menu.h"
#include "harness/started_child.h"
#include "harness/temp_folder.h"
#include "harness/waiting.h"

namespace {

using Rows = std::vector<std::wstring>;

// The fixture gives each test a data folder to search and two files in which a recorder, started
// in place of a real application, leaves what it was given. A test writes its files, starts
// Kestrune, searches, then opens a row by mouse, key or menu and reads the record back through
// opened(). Openings add lines to the same record, so a second one in a test is awaited as line
// two. A missing record file means that nothing has been opened yet.
class OpenTest : public testing::Test {
 protected:
  // Runs before the test body, so the variables are set by the time the body starts Kestrune; a
  // process takes its environment when it is created. Neither output file is made here, as
  // expectNothingOpened() relies on the record being absent.
  void SetUp() override {
    data = root / L"data";
    makeFolder(data);
    record = root / L"opened.txt";
    shown = root / L"shown.txt";
    // Inherited by Kestrune, then the recorder.
    SetEnvironmentVariableW(L"KESTRUNE_RECORD", record.c_str());
    SetEnvironmentVariableW(L"KESTRUNE_RECORD_SHOW", shown.c_str());
  }
  void TearDown() override {
    // A null value removes the variable. The environment belongs to the whole test process, so
    // leaving it set would hand these paths to programs started by later tests.
    SetEnvironmentVariableW(L"KESTRUNE_RECORD", nullptr);
    SetEnvironmentVariableW(L"KESTRUNE_RECORD_SHOW", nullptr);
  }

  // Waits for the recorder to have written `count` lines, and returns them.
  std::vector<std::wstring> opened(std::size_t count, DWORD timeout = 20000) const {
    // The sum may wrap past 32 bits; the signed difference below still gives the time left. A
    // deadline of 0x10 seen from 0xFFFFFFF0 leaves 32 ms.
    const DWORD deadline = GetTickCount() + timeout;
    for (;;) {
      // Whole lines only: one may be being written.
      std::string text = readFile(record).value_or("");
      // Cuts an unfinished last line: "a\nb" becomes "a\n". With no newline at all, npos + 1 wraps
      // to 0 and the text becomes empty.
      text.resize(text.rfind('\n') + 1);
      std::vector<std::wstring> lines;
      for (const std::string& line : textLines(text)) lines.push_back(fromUtf8(line));
      // Running out of time returns the lines there are, so callers must check the size. A count
      // of 0 returns at once with the current lines.
      if (lines.size() >= count || static_cast<int>(deadline - GetTickCount()) <= 0) return lines;
      Sleep(20);
    }
  }

  // Once every process that the program started has ended, none was an
  // application opening a result.
  void expectNothingOpened(const Kestrune& app, const char* by) const {
    // The wait comes first, since a recorder still starting would not have written its file yet.
    // The check is for the file itself, so this must be called before anything in the test is
    // meant to open.
    EXPECT_TRUE(app.waitForItsChildren());
    EXPECT_FALSE(fileExists(record)) << by << " opened " << fromUtf8(readFile(record).value_or(""));
  }

  // A client point at the middle of the row's height, right only while the list is scrolled to its
  // top. With rows 16 high, row 1 gives y = 16 + 8 = 24.
  static LPARAM pointOnRow(const Kestrune& app, int row) {
    const int height = static_cast<int>(SendMessageW(app.control(IDC_RESULTS), LB_GETITEMHEIGHT, 0, 0));
    return MAKELPARAM(20, row * height + height / 2);
  }

  // A click selects the row, and the list reports the change of selection.
  static void clickRow(const Kestrune& app, int row) {
    const HWND list = app.control(IDC_RESULTS);
    PostMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON, pointOnRow(app, row));
    PostMessageW(list, WM_LBUTTONUP, 0, pointOnRow(app, row));
    app.settle();
  }

  static void doubleClickRow(const Kestrune& app, int row) {
    // Windows reports a double click as down, up, double-click, up. The first pair comes from
    // clickRow(), and the double-click message is posted outright, so the result does not hang on
    // the system's double-click time.
    clickRow(app, row);
    const HWND list = app.control(IDC_RESULTS);
    PostMessageW(list, WM_LBUTTONDBLCLK, MK_LBUTTON, pointOnRow(app, row));
    PostMessageW(list, WM_LBUTTONUP, 0, pointOnRow(app, row));
    app.settle();
  }

  // A long result opened from the list reaches the application under 260
  // characters, naming the same file, and the program runs on with its rows.
  void expectOpenedShort(const std::wstring& file) const;

  // Declared first and so destroyed last, after the members below it.
  TempFolder root;
  std::wstring data;
  std::wstring record;
  std::wstring shown;
  // Constructed before SetUp() and kept until after TearDown(), so it is in place for the whole
  // test body.
  TestFileAssociation association;
};

TEST_F(OpenTest, DoubleClickAndEnterOpenExactlyTheChosenRow) {
  writeFile(data + L"\\plain.kstest", "x");
  writeFile(data + L"\\with blanks caf\u00e9.kstest", "x");
  Kestrune app(root / L"app");
  ASSERT_TRUE(app.window());
  // Blanks separate patterns, so the name with blanks is reached by "with*". Rows follow the order
  // of the patterns, which fixes the row numbers used below.
  app.search(L"", L"plain.kstest with*.kstest", data);
  const Rows rows = app.rows();
  ASSERT_EQ(rows, (Rows{data + L"\\plain.kstest", data + L"\\with blanks caf\u00e9.kstest"}));

  // The second row goes first, so a program that just opened the top row would fail here.
  doubleClickRow(app, 1);
  EXPECT_EQ(app.selectedRow(), 1);
  auto lines = opened(1);
  ASSERT_EQ(lines.size(), 1u);
  // The quotes are part of what is looked for: without them the blanks would split the path into
  // several arguments.
  EXPECT_NE(lines[0].find(L"\"" + rows[1] + L"\""), std::wstring::npos) << lines[0];

  app.focus(IDC_RESULTS);
  app.selectRow(0);
  app.pressKey(VK_RETURN, L'\r');
  app.settle();
  lines = opened(2);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[1].find(L"\"" + rows[0] + L"\""), std::wstring::npos) << lines[1];
  EXPECT_EQ(app.rows(), rows) << "opening does not search";
  EXPECT_EQ(app.close(), 0u);
}

TEST_F(OpenTest, EnterOnTheListWithNoRowSelectedOpensNothing) {
  writeFile(data + L"\\plain.kstest", "x");
  Kestrune app(root / L"app");
  ASSERT_TRUE(app.window());
  app.search(L"", L"*.kstest", data);
  ASSERT_EQ(app.rows().size(), 1u);
  app.focus(IDC_RESULTS);
  // -1 leaves no row selected, while the focus stays on the list so that Enter still goes there.
  app.selectRow(-1);
  app.pressKey(VK_RETURN, L'\r');
  app.settle();
  EXPECT_TRUE(app.running());
  EXPECT_EQ(app.rows().size(), 1u) << "no search either";
  // A later open goes through, so the one before would have been recorded by now.
  app.selectRow(0);
  app.pressKey(VK_RETURN, L'\r');
  app.settle();
  EXPECT_EQ(opened(1).size(), 1u);
  EXPECT_EQ(app.close(), 0u);
}

TEST_F(OpenTest, ASingleClickOnARowOpensNothingADoubleClickDoes) {
  writeFile(data + L"\\one.kstest", "x");
  writeFile(data + L"\\two.kstest", "x");
  Kestrune app(root / L"app");
  ASSERT_TRUE(app.window());
  app.search(L"", L"one.kstest two.kstest", data);
  const Rows rows = app.rows();
  ASSERT_EQ(rows.size(), 2u);
  // The click and the later double click use different rows, so the recorded path also shows which
  // of the two actions opened it.
  clickRow(app, 1);
  EXPECT_EQ(app.selectedRow(), 1) << "the click reached the list";
  expectNothingOpened(app, "a click");
  doubleClickRow(app, 0);
  const auto lines = opened(1);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find(L"\"" + rows[0] + L"\""), std::wstring::npos) << lines[0];
  EXPECT_EQ(app.close(), 0u);
}

TEST_F(OpenTest, EnterInAnInputWithARowSelectedSearchesAndOpensNothing) {
  writeFile(data + L"\\first.kstest", "x");
  Kestrune app(root / L"app");
  ASSERT_TRUE(app.window());
  app.search(L"", L"*.kstest", data);
  ASSERT_EQ(app.rows().size(), 1u);
  // Gives Enter a row that it could open; without a selection the test would prove nothing.
  app.selectRow(0);
  // A file added now shows only in a new search.
  writeFile(data + L"\\second.kstest", "x");
  app.focus(IDC_SEARCH_TEXT);
  app.pressKey(VK_RETURN, L'\r');
  app.settle();
  EXPECT_EQ(app.rows().size(), 2u) << "Enter searched again";
  expectNothingOpened(app, "Enter");
  EXPECT_EQ(app.close(), 0u);
}

TEST_F(OpenTest, TheOpeningApplicationIsAskedToShowNormally) {
  writeFile(data + L"\\plain.kstest", "x");
  Kestrune app(root / L"app");
  ASSERT_TRUE(app.window());
  app.search(L"", L"*.kstest", data);
  ASSERT_EQ(app.rows().size(), 1u);
  doubleClickRow(app, 0);
  // Besides checking the opening, this waits until the show file can be read. Both constants are
  // 1, so the text expected there is "1 1\n".
  ASSERT_EQ(opened(1).size(), 1u);
  // Written before the command line: start-up flags, then the show command.
  EXPECT_EQ(readFile(shown).value_or(""),
            std::to_string(STARTF_USESHOWWINDOW) + " " + std::to_string(SW_SHOWNORMAL) + "\n");
  EXPECT_EQ(app.close(), 0u);
}

TEST_F(OpenTest, OpenInTheMenuOnARowOpensItAsADoubleClickDoes) {
  writeFile(data + L"\\one.kstest", "x");
  writeFile(data + L"\\two caf\u00e9.kstest", "x");
  Kestrune app(root / L"app");
  ASSERT_TRUE(app.window());
  app.search(L"", L"*.kstest", data);
  const Rows rows = app.rows();
  ASSERT_EQ(rows.size(), 2u);
  // Leaves a reference line for row 1, with which the menu's opening is compared.
  doubleClickRow(app, 1);
  ASSERT_EQ(opened(1).size(), 1u);

  // Moves the selection off row 1, so the menu has to act on the row under the pointer and not on
  // the one selected before.
  app.selectRow(0);
  rightClickList(app, pointInRow(app, 1));
  const HWND menu = waitForPopupMenu(app);
  ASSERT_TRUE(menu);
  chooseByMnemonic(app, menu, L'o');
  const auto lines = opened(2);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1], lines[0]) << "the same row, opened the same way";
  const std::string shownNormally = std::to_string(STARTF_USESHOWWINDOW) + " " + std::to_string(SW_SHOWNORMAL) + "\n";
  // The show file grows by one line per opening, so two alike are expected.
  EXPECT_EQ(readFile(shown).value_or(""), shownNormally + shownNormally);
  EXPECT_EQ(app.rows(), rows) << "opening does not search";
  EXPECT_EQ(app.close(), 0u);
}

TEST_F(OpenTest, AResultDeletedAfterTheSearchLeavesTheProgramRunning) {
  writeFile(data + L"\\gone.kstest", "x");
  Kestrune app(root / L"app");
  ASSERT_TRUE(app.window());
  app.search(L"", L"*.kstest", data);
  ASSERT_EQ(app.rows().size(), 1u);
  DeleteFileW((data + L"\\gone.kstest").c_str());
  // The row is still listed though its file is gone, so the opening is tried on a path that no
  // longer exists.
  doubleClickRow(app, 0);
  EXPECT_TRUE(app.running());
  EXPECT_FALSE(fileExists(data + L"\\gone.kstest")) << "opening creates nothing";
  EXPECT_EQ(app.close(), 0u);
}

// The file that the recorder was asked to open: its command line is its own
// path, then the file's, each quoted.
std::wstring openedFile(const std::wstring& line) {
  // A Windows file name cannot hold a double quote, so the last two quotes enclose the file. In
  // "C:\r.exe" "D:\a.kstest" they stand at 11 and 23, and substr(12, 11) gives D:\a.kstest.
  const std::size_t close = line.rfind(L'"');
  const std::size_t open = close == 0 || close == std::wstring::npos ? close : line.rfind(L'"', close - 1);
  // The text returned here carries the whole line, so a failing check prints what was really
  // received.
  if (open == std::wstring::npos) return L"(no quoted path in " + line + L")";
  return line.substr(open + 1, close - open - 1);
}

// The shell takes no path of MAX_PATH characters or more; the result's
// short path names the same file.
TEST_F(OpenTest, AResultTooLongForTheShellOpensThroughItsShortPath) {
  // Made through the extended-length form, which long folders need.
  std::wstring folder = data;
  // Each turn adds 19 characters and makes one folder, as CreateDirectoryW does not make missing
  // parents. From a shorter data path the loop ends between 230 and 248.
  while (folder.size() < 230) {
    folder += L"\\a long folder name";
    CreateDirectoryW((L"\\\\?\\" + folder).c_str(), nullptr);
  }
  // The 8 stands for the backslash and ".kstest". A folder of 230 gets 28 letters and one of 248
  // gets 10; either way the path has 266 characters.
  const std::wstring file = folder + L"\\" + std::wstring(266 - folder.size() - 8, L'r') + L".kstest";
  writeFile(L"\\\\?\\" + file, "x");
  ASSERT_EQ(file.size(), 266u);
  ASSERT_TRUE(fileExists(L"\\\\?\\" + file));
  Kestrune app(root / L"app");
  ASSERT_TRUE(app.window());
  // The last argument includes subfolders, where the file lies. The text "x" is the file's
  // content, so the scan must open the long path too.
  app.search(L"x", L"*.kstest", data, false, true);
  ASSERT_EQ(app.rows(), Rows{file}) << "the row keeps its full text";
  doubleClickRow(app, 0);
  const auto lines = opened(1);
  ASSERT_EQ(lines.size(), 1u);
  const std::wstring received = openedFile(lines[0]);
  // MAX_PATH is 260 with the closing null, which leaves 259 characters for a path.
  EXPECT_LT(received.size(), 260u) << toAnsi(received);
  const auto expected = identityOf(L"\\\\?\\" + file);
  // Must hold before the comparison: two empty identities would compare equal and pass. Identities
  // are compared because the short path is spelled differently from the row.
  ASSERT_TRUE(expected.has_value());
  EXPECT_EQ(identityOf(received), expected) << toAnsi(received);
  EXPECT_EQ(app.close(), 0u);
}

// A failed ASSERT leaves only this function, not the test that called it, so callers make it their
// last step.
void OpenTest::expectOpenedShort(const std::wstring& file) const {
  ASSERT_TRUE(fileExists(L"\\\\?\\" + file));
  Kestrune app(root / L"app");
  ASSERT_TRUE(app.window());
  app.search(L"x", L"*.kstest", data, false, true);
  const Rows rows = app.rows();
  ASSERT_EQ(rows, Rows{file});
  for (const char* by : {"double-click", "Enter"}) {
    SCOPED_TRACE(by);
    // The lines already recorded: 0 before the double click, 1 before Enter. Each pass then waits
    // for exactly one more and reads the last.
    const std::size_t before = opened(0).size();
    if (std::string(by) == "Enter") {
      app.focus(IDC_RESULTS);
      app.selectRow(0);
      app.pressKey(VK_RETURN, L'\r');
      app.settle();
    } else {
      doubleClickRow(app, 0);
    }
    const auto lines = opened(before + 1);
    ASSERT_EQ(lines.size(), before + 1);
    const std::wstring received = openedFile(lines.back());
    EXPECT_LT(received.size(), 260u) << toAnsi(received);
    const auto expected = identityOf(L"\\\\?\\" + file);
    ASSERT_TRUE(expected.has_value());
    EXPECT_EQ(identityOf(received), expected) << toAnsi(received);
    ASSERT_TRUE(app.running());
    EXPECT_EQ(app.rows(), rows);
  }
  EXPECT_EQ(app.close(), 0u);
}

TEST_F(OpenTest, AResultOfThousandsOfCharactersOpensThroughItsShortPath) {
  // 14 nested folders of about 240 characters: 3,464 characters in all.
  const std::wstring name = L"\\a long result.kstest";
  constexpr std::size_t Folders = 14;
  // Takes off the data path, one backslash per folder and the file's part. With a data path of 60
  // characters, 3464 - 60 - 14 - 21 = 3369 are left, or 240 for each folder and 9 over.
  const std::size_t names = 3464 - data.size() - Folders - name.size();
  std::vector<std::size_t> lengths(Folders, names / Folders);
  // The last folder takes the remainder, 249 in that example, so the total is exact. A single name
  // may have at most 255 characters, which the next check keeps to.
  lengths.back() += names % Folders;
  ASSERT_LT(lengths.back(), 256u);
  const std::wstring file = makeNestedFolders(data, lengths) + name;
  ASSERT_EQ(file.size(), 3464u);
  writeFile(L"\\\\?\\" + file, "x");
  expectOpenedShort(file);
}

TEST_F(OpenTest, AShortFolderAndNameOfExactly260CharactersAreShortenedFurther) {
  const std::wstring folder = makeNestedFolders(data, {200});
  // Asked for before the file is named, since the length of the name depends on it.
  const std::wstring shortFolder = shortFormOf(folder);
  ASSERT_FALSE(shortFolder.empty());
  // Fails early where the volume gives no short names, as the lengths below would then test
  // nothing.
  ASSERT_LT(shortFolder.size(), folder.size());
  const std::wstring file =
      folder + L"\\" + std::wstring(260 - shortFolder.size() - 1 - std::wstring(L".kstest").size(), L'r') + L".kstest";
  // The path's length with only its folder shortened. A short folder of 40 characters gets 212
  // letters: 40 + 1 + 212 + 7 = 260, one more than fits, so the file's name has to be shortened as
  // well.
  ASSERT_EQ(shortFolder.size() + file.size() - folder.size(), 260u);
  writeFile(L"\\\\?\\" + file, "x");
  expectOpenedShort(file);
}

// A file of exactly `length` characters under `base`, through folders of at
// most 200 characters; its name ends with `extension`.
std::wstring makeFileOfLength(const std::wstring& base, std::size_t length, const std::wstring& extension) {
  std::size_t rest = length - base.size();  // each folder and the name cost a backslash too
  std::vector<std::size_t> folders;
  while (rest > 221) {
    folders.push_back(std::min<std::size_t>(200, rest - 23));
    rest -= 1 + folders.back();
  }
  const std::wstring file =
      makeNestedFolders(base, folders) + L"\\" + std::wstring(rest - 1 - extension.size(), L'r') + extension;
  writeFile(L"\\\\?\\" + file, "x");
  return file;
}

// Every length the shell cannot take as it is, up to thousands of
// characters, with and without an extension: the program lives on with its
// rows, a file with an extension reaches its application under a path the
// shell takes, and one without either is opened as the shell opens a file
// of an unknown type or not at all, with a message.
TEST_F(OpenTest, ResultsOfEveryLengthWithOrWithoutAnExtensionOpenAndTheProgramLivesOn) {
  const std::size_t lengths[] = {260, 282, 696, 919, 1030, 1100, 1135, 2000, 3400, 3500};
  std::map<std::wstring, std::wstring> extensionOf;
  for (const std::size_t length : lengths)
    for (const std::wstring extension : {L".kstest", L""}) {
      const std::wstring base = data + L"\\" + std::to_wstring(length) + (extension.empty() ? L"n" : L"e");
      makeFolder(base);
      const std::wstring file = makeFileOfLength(base, length, extension);
      ASSERT_EQ(file.size(), length);
      extensionOf[file] = extension;
    }
  Kestrune app(root / L"app");
  ASSERT_TRUE(app.window());
  app.search(L"x", L"*", data, false, true);
  const Rows rows = app.rows();
  ASSERT_EQ(rows.size(), extensionOf.size());
  std::size_t recorded = 0;
  for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
    const std::wstring& file = rows[static_cast<std::size_t>(row)];
    SCOPED_TRACE(std::to_string(file.size()) + (extensionOf[file].empty() ? " without an extension" : " with one"));
    // The last row's message box gone, the focus back on the list, so that
    // Enter reaches it.
    ASSERT_TRUE(waitFor(
        [&] {
          if (!IsWindowEnabled(app.window())) return false;
          app.focus(IDC_RESULTS);
          return app.focused() == app.control(IDC_RESULTS);
        },
        10000))
        << "the list has no focus";
    app.selectRow(row);
    app.pressKey(VK_RETURN, L'\r');
    app.settle();
    if (!extensionOf[file].empty()) {
      const auto lines = opened(recorded + 1);
      ASSERT_EQ(lines.size(), recorded + 1) << "not opened";
      recorded = lines.size();
      const std::wstring received = openedFile(lines.back());
      EXPECT_LT(received.size(), 260u) << toAnsi(received);
      EXPECT_EQ(identityOf(received), identityOf(L"\\\\?\\" + file)) << toAnsi(received);
    } else {
      // Under Wine, mostly, the shell's own "no program configured"; on
      // Windows its "Open with" instead. What counts is that the program
      // lives on.
      if (app.takeMessage(5000)) app.settle();
    }
    ASSERT_TRUE(app.running()) << "the program died";
    EXPECT_EQ(app.rows(), rows);
  }
  EXPECT_EQ(app.close(), 0u);
}

// A folder found with an empty search text opens as folders do, in
// Explorer, however long its path; the program lives on.
TEST_F(OpenTest, ALongFolderResultOpensInExplorerAndTheProgramLivesOn) {
  const std::wstring base = data + L"\\folders";
  makeFolder(base);
  const std::wstring shallow = makeNestedFolders(base, {200, 60});
  std::vector<std::size_t> deeper(4, 200);
  const std::wstring deep = makeNestedFolders(shallow, deeper);
  ASSERT_GT(deep.size(), 1030u);
  Kestrune app(root / L"app");
  ASSERT_TRUE(app.window());
  app.search(L"", L"*", base, false, true);
  const Rows rows = app.rows();
  for (const std::wstring& folder : {shallow, deep}) {
    SCOPED_TRACE(folder.size());
    const auto row = std::find(rows.begin(), rows.end(), folder);
    ASSERT_NE(row, rows.end());
    app.focus(IDC_RESULTS);
    app.selectRow(static_cast<int>(row - rows.begin()));
    app.pressKey(VK_RETURN, L'\r');
    app.settle();
    const StartedChild explorer(app.processId(), L"explorer.exe");
    ASSERT_TRUE(explorer.found()) << "no Explorer";
    const std::wstring commandLine = explorer.commandLine();
    ASSERT_TRUE(commandLine.ends_with(L"\"")) << toAnsi(commandLine);
    const std::size_t open = commandLine.rfind(L'"', commandLine.size() - 2);
    const std::wstring given = commandLine.substr(open + 1, commandLine.size() - open - 2);
    EXPECT_LT(given.size(), 260u) << toAnsi(given);
    EXPECT_EQ(shortFormOf(given), shortFormOf(folder)) << toAnsi(given) << " names another folder";
    ASSERT_TRUE(app.running()) << "the program died";
    EXPECT_EQ(app.rows(), rows);
  }
  EXPECT_EQ(app.close(), 0u);
}

}  // namespace
