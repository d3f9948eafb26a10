// Whole searches through the real window: the listing commands, the list
// file and the scan, against real files.
#include <gtest/gtest.h>

#include <algorithm>

#include "harness/files.h"
#include "harness/kestrune_app.h"
#include "harness/temp_folder.h"

namespace {

using Rows = std::vector<std::wstring>;

Rows sorted(Rows rows) {
  std::sort(rows.begin(), rows.end());
  return rows;
}

class SearchTest : public testing::Test {
 protected:
  void SetUp() override {
    data = root / L"data";
    makeFolder(data);
  }

  // A file under the data folder, made with its parents.
  std::wstring put(const std::wstring& name, const std::string& bytes) {
    const std::wstring path = data + L"\\" + name;
    makeFolder(path.substr(0, path.rfind(L'\\')));
    writeFile(path, bytes);
    return path;
  }

  std::vector<std::string> listLines(const Kestrune& app) {
    std::vector<std::string> lines;
    const std::string bytes = readFile(app.listFile()).value_or("");
    std::size_t start = 0;
    while (start < bytes.size()) {
      const std::size_t end = bytes.find("\r\n", start);
      lines.push_back(bytes.substr(start, end - start));
      if (end == std::string::npos) break;
      start = end + 2;
    }
    return lines;
  }

  TempFolder root;
  std::wstring data;
};

TEST_F(SearchTest, MatchesWithoutRegardToCaseUnlessCaseSensitive) {
  const auto upper = put(L"upper.txt", "say HELLO there");
  const auto lower = put(L"lower.txt", "say hello there");
  const auto mixed = put(L"mixed.txt", "say HeLLo there");
  put(L"none.txt", "nothing to see");
  const auto grave = put(L"grave.txt", "caf\xC0 au lait");  // A grave in cp1252
  Kestrune app(root / L"app");
  ASSERT_TRUE(app.window());

  app.search(L"Hello", L"*.txt", data);
  EXPECT_EQ(sorted(app.rows()), sorted({upper, lower, mixed}));
  app.search(L"hello", L"*.txt", data, true);
  EXPECT_EQ(app.rows(), Rows{lower});
  app.search(L"caf\u00e0", L"*.txt", data);  // a grave matches A grave
  EXPECT_EQ(app.rows(), Rows{grave});
  app.search(L"caf\u00e0", L"*.txt", data, true);
  EXPECT_TRUE(app.rows().empty());
  EXPECT_EQ(app.selectedRow(), LB_ERR) << "no row is selected after a search";
  EXPECT_EQ(app.close(), 0u);
}

TEST_F(SearchTest, FindsTheTextAnywhereInBinaryContentButNotInUtf16) {
  const auto first = put(L"first.bin", "needle and more");
  const auto last = put(L"last.bin", std::string("\0\x01\xff\0 binary then needle", 24));
  put(L"short.bin", "needl");
  put(L"empty.bin", "");
  put(L"wide.bin", std::string("n\0e\0e\0d\0l\0e\0", 12));
  Kestrune app(root / L"app");
  ASSERT_TRUE(app.window());
  app.search(L"needle", L"*.bin", data);
  EXPECT_EQ(sorted(app.rows()), sorted({first, last}));
  EXPECT_EQ(app.close(), 0u);
}

TEST_F(SearchTest, EmptyTextListsEveryCandidateFolderEntriesIncluded) {
  const auto a = put(L"a.txt", "x");
  const auto b = put(L"b.txt", "");
  makeFolder(data + L"\\folder.txt");
  Kestrune app(root / L"app");
  ASSERT_TRUE(app.window());
  app.search(L"", L"*.txt", data);
  EXPECT_EQ(sorted(app.rows()), sorted({a, b, data + L"\\folder.txt"}));
  // With a text, the folder entry is opened and is no match.
  app.search(L"x", L"*.txt", data);
  EXPECT_EQ(app.rows(), Rows{a});
  EXPECT_EQ(app.close(), 0u);
}

TEST_F(SearchTest, ListsPatternsInTheirOrderAndEmptyPatternsListEverything) {
  const auto bas = put(L"one.bas", "hit");
  const auto txt = put(L"two.txt", "hit");
  const auto other = put(L"three.dat", "hit");
  Kestrune app(root / L"app");
  ASSERT_TRUE(app.window());

  app.search(L"hit", L"*.txt *.bas", data);
  EXPECT_EQ(app.rows(), (Rows{txt, bas}));
  EXPECT_EQ(listLines(app), (std::vector<std::string>{"two.txt", "one.bas"}));

  // A doubled space gives a third, empty pattern in the middle, which lists
  // every entry of the folder; a file listed twice gives two rows.
  app.search(L"hit", L"*.txt  *.bas", data);
  const Rows rows = app.rows();
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows.front(), txt);
  EXPECT_EQ(rows.back(), bas);
  EXPECT_EQ(sorted(Rows(rows.begin() + 1, rows.end() - 1)), sorted({bas, txt, other}));

  // A tab does not separate: "*.txt\t*.bas" is one pattern matching nothing.
  app.search(L"hit", L"*.txt\t*.bas", data);
  EXPECT_TRUE(app.rows().empty());
  EXPECT_EQ(app.close(), 0u);
}

TEST_F(SearchTest, RecursiveRowsAreFullPathsBareRowsJoinTheFolder) {
  const auto top = put(L"top.txt", "hit");
  const auto deep = put(L"sub\\deeper\\deep.txt", "hit");
  Kestrune app(root / L"app");
  ASSERT_TRUE(app.window());
  app.search(L"hit", L"*.txt", data + L"\\\\", false, true);  // trailing backslashes are dropped
  EXPECT_EQ(sorted(app.rows()), sorted({top, deep}));
  for (const std::string& line : listLines(app)) EXPECT_EQ(line.find(toAnsi(data)), 0u) << line;

  app.search(L"hit", L"*.txt", data + L"\\", false, false);
  EXPECT_EQ(app.rows(), Rows{top});
  EXPECT_EQ(listLines(app), std::vector<std::string>{"top.txt"});
  EXPECT_EQ(app.close(), 0u);
}

TEST_F(SearchTest, FolderWithBlanksAndShellCharactersIsListedLikeAnyOther) {
  const auto hit = put(L"my & data (1);^=,\\file & more.txt", "hit");
  Kestrune app(root / L"app");
  ASSERT_TRUE(app.window());
  app.search(L"hit", L"*.txt", data + L"\\my & data (1);^=,");
  EXPECT_EQ(app.rows(), Rows{hit});
  app.search(L"hit", L"file&*.txt f*", data + L"\\my & data (1);^=,");
  EXPECT_EQ(app.rows(), Rows{hit});
  EXPECT_EQ(app.close(), 0u);
}

TEST_F(SearchTest, StartedWithoutAConsoleItListsAndFindsTheSame) {
  // As the desktop starts it, with no console. Given a console of its own,
  // Wine's interpreter writes the list in the OEM code page, which has no
  // euro sign: that file would be lost, and the list would differ from the
  // one written under a console the program inherits.
  const auto top = put(L"caf\u00e9 & cr\u00e8me.txt", "a hit");
  const auto deep = put(L"my & data (1)\\\u20ac na\u00efve \u00df.txt", "HIT");
  put(L"my & data (1)\\miss.txt", "nothing");
  const auto dat = put(L"my & data (1)\\other.dat", "hit");
  Kestrune desktop(root / L"desktop", L"", StartConsole::None);
  ASSERT_TRUE(desktop.window());
  desktop.search(L"hit", L"*.txt *.dat", data, false, true);
  EXPECT_EQ(sorted(desktop.rows()), sorted({top, deep, dat}));
  desktop.search(L"hit", L"*.txt", data + L"\\missing", false, true);
  EXPECT_TRUE(desktop.rows().empty());
  desktop.search(L"hit", L"caf*", data, false, false);
  EXPECT_EQ(desktop.rows(), Rows{top});

  Kestrune prompt(root / L"prompt");
  ASSERT_TRUE(prompt.window());
  for (const bool subfolders : {false, true}) {
    desktop.search(L"hit", L"*.txt *", data, false, subfolders);
    prompt.search(L"hit", L"*.txt *", data, false, subfolders);
    EXPECT_EQ(readFile(desktop.listFile()), readFile(prompt.listFile()));
    EXPECT_EQ(desktop.rows(), prompt.rows());
  }
  EXPECT_EQ(desktop.close(), 0u);
  EXPECT_EQ(prompt.close(), 0u);
}

TEST_F(SearchTest, ADoubleQuoteStopsItsCommandOnly) {
  const auto bas = put(L"one.bas", "hit");
  const auto txt = put(L"two.txt", "hit");
  Kestrune app(root / L"app");
  ASSERT_TRUE(app.window());
  app.search(L"hit", L"*.bas a\"b *.txt", data);
  EXPECT_EQ(app.rows(), (Rows{bas, txt}));

  app.search(L"hit", L"*.bas *.txt", data + L"\\\"");
  EXPECT_TRUE(app.rows().empty());
  EXPECT_FALSE(fileExists(app.listFile())) << "no command ran";
  EXPECT_EQ(app.close(), 0u);
}

TEST_F(SearchTest, LeavesTheListFileAndNeverLeaksAStaleOne) {
  const auto fresh = put(L"fresh.txt", "hit");
  const auto stale = put(L"stale.dat", "hit");
  Kestrune app(root / L"app");
  ASSERT_TRUE(app.window());
  app.search(L"hit", L"*.txt", data);
  EXPECT_EQ(listLines(app), std::vector<std::string>{"fresh.txt"});

  // A list file that names a real match, hidden, system and read-only.
  writeFile(app.listFile(), toAnsi(stale) + "\r\n");
  SetFileAttributesW(app.listFile().c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_READONLY);
  app.search(L"hit", L"*.txt", data, false, true);
  EXPECT_EQ(app.rows(), Rows{fresh});
  EXPECT_EQ(listLines(app), std::vector<std::string>{toAnsi(fresh)});
  EXPECT_EQ(app.close(), 0u);
}

TEST_F(SearchTest, EmptiesTheResultListEvenWhenNothingIsListed) {
  const auto hit = put(L"hit.txt", "hit");
  Kestrune app(root / L"app");
  ASSERT_TRUE(app.window());
  app.search(L"hit", L"*.txt", data);
  ASSERT_EQ(app.rows(), Rows{hit});
  app.search(L"hit", L"*.txt", data + L"\\missing");
  EXPECT_TRUE(app.rows().empty());
  EXPECT_EQ(app.close(), 0u);
}

TEST_F(SearchTest, RunsTheSystemCommandInterpreterNeverADecoy) {
  const auto hit = put(L"hit.txt", "hit");
  const std::wstring appFolder = root / L"app";
  const std::wstring working = root / L"work";
  makeFolder(appFolder);
  makeFolder(working);
  const std::wstring recorder = programFolder() + L"recorder.exe";
  ASSERT_TRUE(CopyFileW(recorder.c_str(), (appFolder + L"\\cmd.exe").c_str(), FALSE));
  ASSERT_TRUE(CopyFileW(recorder.c_str(), (working + L"\\cmd.exe").c_str(), FALSE));
  Kestrune app(appFolder, working);
  ASSERT_TRUE(app.window());
  app.search(L"hit", L"*.txt", data);
  EXPECT_EQ(app.rows(), Rows{hit});
  EXPECT_FALSE(fileExists(appFolder + L"\\recorded.txt"));
  EXPECT_FALSE(fileExists(working + L"\\recorded.txt"));
  EXPECT_EQ(app.close(), 0u);
}

TEST_F(SearchTest, FindsCandidatesWhosePathsPassTheOldLengthLimit) {
  // A folder that DIR still lists, holding a name that takes the joined
  // candidate path past 260 characters.
  std::wstring deepFolder = L"deep";
  while (data.size() + deepFolder.size() < 200) deepFolder += L"\\folder";
  const std::wstring longName = std::wstring(120, L'n') + L".txt";
  const auto deep = put(deepFolder + L"\\" + longName, "hit");
  ASSERT_GT(deep.size(), 300u);
  Kestrune app(root / L"app");
  ASSERT_TRUE(app.window());
  app.search(L"hit", L"*.txt", data + L"\\" + deepFolder);
  EXPECT_EQ(app.rows(), Rows{deep});
  app.search(L"hit", L"*.txt", data, false, true);
  EXPECT_EQ(app.rows(), Rows{deep});
  EXPECT_EQ(app.close(), 0u);
}

TEST_F(SearchTest, SearchesFilesOthersHoldOpenUnlessTheyShareNothing) {
  const auto shared = put(L"shared.txt", "hit");
  const auto exclusive = put(L"exclusive.txt", "hit");
  const HANDLE writer = CreateFileW(shared.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    nullptr, OPEN_EXISTING, 0, nullptr);
  const HANDLE locker =
      CreateFileW(exclusive.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(writer, INVALID_HANDLE_VALUE);
  ASSERT_NE(locker, INVALID_HANDLE_VALUE);
  Kestrune app(root / L"app");
  ASSERT_TRUE(app.window());
  app.search(L"hit", L"*.txt", data);
  EXPECT_EQ(app.rows(), Rows{shared});
  CloseHandle(writer);
  CloseHandle(locker);
  EXPECT_EQ(app.close(), 0u);
}

TEST_F(SearchTest, EnterInTheInputsRunsASearch) {
  const auto hit = put(L"hit.txt", "hit");
  Kestrune app(root / L"app");
  ASSERT_TRUE(app.window());
  app.setText(IDC_SEARCH_TEXT, L"hit");
  app.setText(IDC_FILE_PATTERNS, L"*.txt");
  app.setText(IDC_FOLDER, data);
  for (int id :
       {IDC_SEARCH_TEXT, IDC_FILE_PATTERNS, IDC_FOLDER, IDC_CASE_SENSITIVE, IDC_SUBFOLDERS, IDC_SEARCH_BUTTON}) {
    SCOPED_TRACE(id);
    SendMessageW(app.control(IDC_RESULTS), LB_RESETCONTENT, 0, 0);
    app.focus(id);
    app.pressKey(VK_RETURN, L'\r');
    app.settle();
    EXPECT_EQ(app.rows(), Rows{hit});
  }
  // Alt+S clicks "&Search" from anywhere.
  SendMessageW(app.control(IDC_RESULTS), LB_RESETCONTENT, 0, 0);
  app.focus(IDC_FOLDER);
  app.pressKey('S', L's', true);
  app.settle();
  EXPECT_EQ(app.rows(), Rows{hit});
  EXPECT_EQ(app.close(), 0u);
}

TEST_F(SearchTest, CheckBoxClicksStartNothing) {
  put(L"hit.txt", "hit");
  Kestrune app(root / L"app");
  ASSERT_TRUE(app.window());
  app.setText(IDC_FOLDER, data);
  app.click(IDC_CASE_SENSITIVE);
  app.click(IDC_SUBFOLDERS);
  EXPECT_EQ(app.checkState(IDC_CASE_SENSITIVE), BST_CHECKED);
  EXPECT_FALSE(fileExists(app.listFile()));
  EXPECT_TRUE(app.rows().empty());
  EXPECT_EQ(app.close(), 0u);
}

}  // namespace
