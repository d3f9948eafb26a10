// Damaged files and large trees through the real window: the program keeps
// working, invents no result, and a later close still writes a sound file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "harness/files.h"
#include "harness/kestrune_app.h"
#include "harness/row_collector.h"
#include "harness/temp_folder.h"
#include "platform/unique_handle.h"

namespace {

using Rows = std::vector<std::wstring>;

// The keys a save writes, in order, without their values.
std::vector<std::string> keysOf(const std::string& bytes) {
  std::vector<std::string> keys;
  for (const std::string& line : nonEmptyLines(bytes)) keys.push_back(line.substr(0, line.find('=')));
  return keys;
}

const std::vector<std::string> AllKeys = {"[All]",        "Left",     "Top",          "Width",      "Height",
                                          "searchstring", "filespec", "parentfolder", "SubFolders", "CaseSensitive"};

class HostileTest : public testing::Test {
 protected:
  std::wstring appFolder() const { return root / L"app"; }
  std::wstring settings() const { return appFolder() + L"\\kestrune_dir.ini"; }
  TempFolder root;
};

TEST_F(HostileTest, DamagedSettingsFilesStillStartAndAreWrittenAnew) {
  const std::string longValue(100 * 1024, 'a');
  std::string garbage;
  for (int i = 0; i < 4096; ++i) garbage += static_cast<char>((i * 7919) % 256);
  const struct {
    const char* name;
    std::string bytes;
    const wchar_t* searchText;  // what the box shows after the load
  } cases[] = {
      {"binary garbage", garbage, L"search string"},
      {"duplicate sections and keys",
       "[All]\r\nsearchstring=first\r\n[Other]\r\nLeft=5\r\n[All]\r\nsearchstring=second\r\nLeft=7\r\nLeft=9\r\n",
       nullptr},
      {"lines of 100 KB", "[All]\r\nsearchstring=" + longValue + "\r\nfilespec=" + longValue + "\r\n", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    makeFolder(appFolder());
    writeFile(settings(), c.bytes);
    {
      Kestrune app(appFolder());
      ASSERT_TRUE(app.window());
      if (c.searchText) {
        EXPECT_EQ(app.text(IDC_SEARCH_TEXT), c.searchText);
      }
      const auto limit = SendMessageW(app.control(IDC_SEARCH_TEXT), EM_GETLIMITTEXT, 0, 0);
      EXPECT_LE(app.text(IDC_SEARCH_TEXT).size(), static_cast<std::size_t>(limit));
      ASSERT_EQ(app.close(), 0u);
    }
    EXPECT_EQ(keysOf(readFile(settings()).value_or("")), AllKeys);
  }
}

// Sets a variable of this program's environment, which the copies of
// Kestrune it starts inherit, and restores it when it goes.
class ScopedVariable {
 public:
  ScopedVariable(const wchar_t* name, const std::wstring& value) : name_(name) {
    wchar_t old[32768];
    const DWORD length = GetEnvironmentVariableW(name, old, 32768);
    if (length > 0 && length < 32768) old_ = std::wstring(old, length);
    SetEnvironmentVariableW(name, value.c_str());
  }
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;
  ~ScopedVariable() { SetEnvironmentVariableW(name_, old_ ? old_->c_str() : nullptr); }

 private:
  const wchar_t* name_;
  std::optional<std::wstring> old_;
};

// Where the list goes when the executable folder refuses it: folders of this
// test's own stand for the per-user and the temporary folder.
class ListElsewhereTest : public HostileTest {
 protected:
  void SetUp() override {
    makeFolder(local);
    makeFolder(temp);
    makeFolder(data);
    writeFile(hit, "hit");
  }
  std::wstring perUserList() const { return local + L"\\Kestrune\\kestrune_dir.txt"; }
  std::wstring tempList() const { return temp + L"\\kestrune_dir.txt"; }
  std::vector<std::string> linesOf(const std::wstring& list) const {
    return nonEmptyLines(readListFile(list).value_or(""));
  }
  void expectSettingsKeptPerUser(const std::wstring& programFolder) const;

  const std::wstring local = root / L"local";
  const std::wstring temp = root / L"temp";
  const std::wstring data = root / L"data";
  const std::wstring hit = data + L"\\hit.txt";
  const ScopedVariable localAppData{L"LOCALAPPDATA", local};
  const ScopedVariable tmp{L"TMP", temp};
  const ScopedVariable tempVariable{L"TEMP", temp};
};

TEST_F(ListElsewhereTest, AFolderAtTheListPathSendsTheListToThePerUserFolder) {
  makeFolder(appFolder() + L"\\kestrune_dir.txt");
  Kestrune app(appFolder());
  ASSERT_TRUE(app.window());
  app.search(L"hit", L"*.txt", data);
  EXPECT_EQ(app.rows(), Rows{hit});
  EXPECT_EQ(linesOf(perUserList()), std::vector<std::string>{"hit.txt"}) << "made with its folder";
  app.search(L"", L"*.txt", data);
  EXPECT_EQ(app.rows(), Rows{hit});

  // A stale list there is removed as one in the executable folder would be.
  const std::wstring stale = data + L"\\stale.dat";
  writeFile(stale, "hit");
  writeFile(perUserList(), listFileBytes(toAnsi(stale) + "\r\n"));
  SetFileAttributesW(perUserList().c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY);
  app.search(L"hit", L"*.txt", data, false, true);
  EXPECT_EQ(app.rows(), Rows{hit});

  // Where the per-user folder refuses it too, the temporary folder takes it.
  removeTree(perUserList());
  makeFolder(perUserList());
  app.search(L"hit", L"*.txt", data);
  EXPECT_EQ(app.rows(), Rows{hit});
  EXPECT_EQ(linesOf(tempList()), std::vector<std::string>{"hit.txt"});

  app.setText(IDC_SEARCH_TEXT, L"hit");
  EXPECT_EQ(app.close(), 0u);
  EXPECT_EQ(keysOf(readFile(settings()).value_or("")), AllKeys);
  EXPECT_TRUE(GetFileAttributesW(app.listFile().c_str()) & FILE_ATTRIBUTE_DIRECTORY) << "left alone";
}

// Where no place takes the list file, the search says so and names each.
TEST_F(ListElsewhereTest, NoPlaceForTheListIsSaid) {
  const std::wstring places[] = {appFolder() + L"\\kestrune_dir.txt", perUserList(), tempList()};
  for (const std::wstring& place : places) makeFolder(place);
  Kestrune app(appFolder());
  ASSERT_TRUE(app.window());
  const std::optional<ShownMessage> shown = app.searchExpectingMessage(L"hit", L"*.txt", data);
  ASSERT_TRUE(shown);
  for (const std::wstring& place : places) EXPECT_NE(shown->text.find(place), std::wstring::npos) << toAnsi(place);
  EXPECT_TRUE(app.rows().empty());
  // With a pattern at fault too, one message names both.
  const std::optional<ShownMessage> both = app.searchExpectingMessage(L"hit", L"a\"b *.txt", data);
  ASSERT_TRUE(both);
  EXPECT_NE(both->text.find(L"\"a\"b\""), std::wstring::npos) << toAnsi(both->text);
  EXPECT_NE(both->text.find(tempList()), std::wstring::npos) << toAnsi(both->text);
  EXPECT_EQ(app.focused(), app.control(IDC_FILE_PATTERNS));
  removeTree(tempList());
  app.search(L"hit", L"*.txt", data);
  EXPECT_EQ(app.rows(), Rows{hit});
  EXPECT_EQ(app.close(), 0u);
}

// A folder holding kestrune.exe that not even root may create a file in, as
// Program Files is for a standard user and a read-only share for anyone:
// made by the test runner and named in KESTRUNE_UNWRITABLE_APP.
TEST_F(ListElsewhereTest, AnExecutableFolderThatRefusesFilesStillSearches) {
  const char* folder = std::getenv("KESTRUNE_UNWRITABLE_APP");
  if (!folder) GTEST_SKIP() << "run through scripts/with-fixtures.sh";
  const std::wstring unwritable = toWide(folder);
  writeFile(unwritable + L"\\probe.txt", "x");
  ASSERT_FALSE(fileExists(unwritable + L"\\probe.txt")) << "the folder takes no file";
  Kestrune app(unwritable);
  ASSERT_TRUE(app.window());
  for (const bool subfolders : {false, true}) {
    app.search(L"hit", L"*.txt", data, false, subfolders);
    EXPECT_EQ(app.rows(), Rows{hit});
  }
  EXPECT_FALSE(fileExists(app.listFile()));
  EXPECT_EQ(linesOf(perUserList()), std::vector<std::string>{toAnsi(hit)});
  EXPECT_EQ(app.close(), 0u);
}

// The interpreter's ">>" takes no list-file path of MAX_PATH characters or
// more: such a place is passed over, one a character shorter is kept.
TEST_F(ListElsewhereTest, AListPlaceOf260CharactersIsPassedOverOneOf259Kept) {
  for (const std::size_t length : {259u, 260u}) {
    SCOPED_TRACE(length);
    const TempFolder top;
    const std::size_t folderLength = length - std::wstring(L"\\kestrune_dir.txt").size();
    const std::size_t below = top.path().size() + 1;
    const std::wstring app = makeNestedFolders(top.path(), {folderLength - below - 101, 100});
    ASSERT_EQ((app + L"\\kestrune_dir.txt").size(), length);
    removeTree(perUserList());
    Kestrune copy(app);
    ASSERT_TRUE(copy.window());
    copy.search(L"hit", L"*.txt", data);
    EXPECT_EQ(copy.rows(), Rows{hit});
    if (length < 260) {
      EXPECT_EQ(linesOf(copy.listFile()), std::vector<std::string>{"hit.txt"});
      EXPECT_FALSE(fileExists(perUserList()));
    } else {
      EXPECT_FALSE(fileExists(copy.listFile()));
      EXPECT_EQ(linesOf(perUserList()), std::vector<std::string>{"hit.txt"});
    }
    EXPECT_EQ(copy.close(), 0u);
  }
}

// The interpreter would put the variable's value in place of "%PATH%" in the
// list file's path, so no command could name it there.
TEST_F(ListElsewhereTest, AProgramFolderWhosePathTheInterpreterWouldExpandStillFindsFiles) {
  const std::wstring app = root / L"p%PATH%app";
  Kestrune copy(app);
  ASSERT_TRUE(copy.window());
  for (const bool subfolders : {false, true}) {
    copy.search(L"hit", L"*.txt", data, false, subfolders);
    EXPECT_EQ(copy.rows(), Rows{hit});
  }
  EXPECT_FALSE(fileExists(copy.listFile()));
  EXPECT_EQ(linesOf(perUserList()), std::vector<std::string>{toAnsi(hit)});
  EXPECT_EQ(copy.close(), 0u);
}

// A program folder that takes its settings file keeps it, whatever the
// per-user folder holds: a second copy there starts from the defaults.
TEST_F(ListElsewhereTest, SettingsStayBesideAProgramThatTakesThem) {
  const std::wstring perUserSettings = local + L"\\Kestrune\\kestrune_dir.ini";
  const std::string elsewhere = "[All]\r\nsearchstring=elsewhere\r\n";
  makeFolder(local + L"\\Kestrune");
  writeFile(perUserSettings, elsewhere);
  {
    Kestrune app(appFolder());
    ASSERT_TRUE(app.window());
    EXPECT_EQ(app.text(IDC_SEARCH_TEXT), L"search string");
    app.setText(IDC_SEARCH_TEXT, L"beside");
    EXPECT_EQ(app.close(), 0u);
  }
  EXPECT_EQ(readFile(perUserSettings), elsewhere);
  EXPECT_EQ(keysOf(readFile(settings()).value_or("")), AllKeys);
  Kestrune app(appFolder());
  ASSERT_TRUE(app.window());
  EXPECT_EQ(app.text(IDC_SEARCH_TEXT), L"beside");
  EXPECT_EQ(app.close(), 0u);
}

// Where the program folder takes no file and holds no settings file, the
// settings go beside the list file in the per-user folder.
// A program in `programFolder` that keeps no settings beside it: its inputs
// come back after a restart, from the per-user file.
void ListElsewhereTest::expectSettingsKeptPerUser(const std::wstring& programFolder) const {
  {
    Kestrune app(programFolder);
    ASSERT_TRUE(app.window());
    EXPECT_EQ(app.text(IDC_SEARCH_TEXT), L"search string");
    app.setText(IDC_SEARCH_TEXT, L"kept text");
    app.setText(IDC_FILE_PATTERNS, L"*.log");
    app.setText(IDC_FOLDER, data);
    app.setChecked(IDC_SUBFOLDERS, true);
    ASSERT_EQ(app.close(), 0u);
  }
  const std::string saved = readFile(local + L"\\Kestrune\\kestrune_dir.ini").value_or("");
  EXPECT_NE(saved.find("searchstring=kept text"), std::string::npos) << saved;
  Kestrune app(programFolder);
  ASSERT_TRUE(app.window());
  EXPECT_EQ(app.text(IDC_SEARCH_TEXT), L"kept text");
  EXPECT_EQ(app.text(IDC_FILE_PATTERNS), L"*.log");
  EXPECT_EQ(app.text(IDC_FOLDER), data);
  EXPECT_EQ(app.checkState(IDC_SUBFOLDERS), BST_CHECKED);
  EXPECT_EQ(app.close(), 0u);
}

TEST_F(ListElsewhereTest, AProgramFolderThatRefusesFilesKeepsTheSettingsPerUser) {
  const char* folder = std::getenv("KESTRUNE_UNWRITABLE_APP");
  if (!folder) GTEST_SKIP() << "run through scripts/with-fixtures.sh";
  const std::wstring unwritable = toWide(folder);
  expectSettingsKeptPerUser(unwritable);
  EXPECT_FALSE(fileExists(unwritable + L"\\kestrune_dir.ini"));
}

// As the list file does in the same place.
TEST_F(ListElsewhereTest, AFolderAtTheSettingsPathKeepsTheSettingsPerUserAndIsLeftAlone) {
  makeFolder(settings());
  expectSettingsKeptPerUser(appFolder());
  EXPECT_TRUE(GetFileAttributesW(settings().c_str()) & FILE_ATTRIBUTE_DIRECTORY);
  EXPECT_FALSE(fileExists(settings() + L"\\kestrune_dir.ini")) << "nothing is written into the folder";
}

// Candidates that are listed but hold nothing readable, beside one that holds
// the text: a folder named like a file, an empty file, and a file that no
// open may read (made by the test runner, named in KESTRUNE_UNREADABLE).
TEST_F(HostileTest, CandidatesWithNothingToReadAreNoMatch) {
  const char* unreadable = std::getenv("KESTRUNE_UNREADABLE");
  if (!unreadable) GTEST_SKIP() << "run through scripts/with-fixtures.sh";
  const std::wstring data = toWide(unreadable);
  ASSERT_FALSE(UniqueHandle(CreateFileW((data + L"\\unreadable.txt").c_str(), GENERIC_READ,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr)));
  makeFolder(data + L"\\folder.txt");
  writeFile(data + L"\\empty.txt", "");
  Kestrune app(appFolder());
  ASSERT_TRUE(app.window());
  for (const bool caseSensitive : {false, true}) {
    app.search(L"hit", L"*.txt", data, caseSensitive);
    EXPECT_EQ(app.rows(), Rows{data + L"\\plain.txt"});
  }
  std::vector<std::string> listed = nonEmptyLines(readListFile(app.listFile()).value_or(""));
  std::sort(listed.begin(), listed.end());
  EXPECT_EQ(listed, (std::vector<std::string>{"empty.txt", "folder.txt", "plain.txt", "unreadable.txt"}))
      << "every one reached the scan";
  EXPECT_EQ(app.close(), 0u);
}

// An old list file that the file system will not remove, naming a real match,
// in an executable folder that the test runner makes and names in
// KESTRUNE_STUCK_LIST: Wine reports its delete as done, and it stays.
TEST_F(HostileTest, AnOldListFileThatOutlivesItsDeleteLeaksNoRow) {
  const char* folder = std::getenv("KESTRUNE_STUCK_LIST");
  if (!folder) GTEST_SKIP() << "run through scripts/with-fixtures.sh (as root, on a file system with chattr)";
  const std::wstring stuck = toWide(folder);
  const std::wstring stale = stuck + L"\\stale.txt";
  const std::string oldList = readFile(stuck + L"\\kestrune_dir.txt").value_or("");
  ASSERT_EQ(oldList, toAnsi(stale) + "\r\n");
  const std::wstring data = root / L"data";
  makeFolder(data);
  writeFile(data + L"\\fresh.txt", "hit");
  Kestrune app(stuck);
  ASSERT_TRUE(app.window());
  for (const bool recursive : {true, false}) {
    SCOPED_TRACE(recursive ? "recursive" : "bare");
    for (const wchar_t* text : {L"hit", L""}) {
      app.search(text, L"*.txt", data, false, recursive);
      // This search's own rows only, whether or not its lines found a place.
      for (const std::wstring& row : app.rows()) EXPECT_EQ(row, data + L"\\fresh.txt");
    }
  }
  EXPECT_EQ(readFile(app.listFile()).value_or(""), oldList) << "the old list file stayed as it was";
  EXPECT_EQ(app.close(), 0u);
}

// One folder of 20,000 files, half of them holding the text, made by the
// test runner and named in KESTRUNE_LARGE_TREE.
TEST_F(HostileTest, ALargeTreeFillsTheListInOrderAndTheWindowStaysResponsive) {
  const char* folder = std::getenv("KESTRUNE_LARGE_TREE");
  if (!folder) GTEST_SKIP() << "run through scripts/with-fixtures.sh";
  const std::wstring data = toWide(folder);
  Kestrune app(appFolder());
  ASSERT_TRUE(app.window());
  app.search(L"hit", L"*.txt", data);
  const Rows rows = app.rows();
  EXPECT_EQ(rows.size(), 10000u);
  // In the order of the list file, and only the files that hold the text.
  Rows expected;
  for (const std::string& line : nonEmptyLines(readListFile(app.listFile()).value_or(""))) {
    if (std::atoi(line.c_str() + 1) % 2 == 0) expected.push_back(data + L"\\" + toWide(line));
  }
  EXPECT_EQ(rows, expected);
  app.search(L"", L"*.txt", data);
  EXPECT_EQ(SendMessageW(app.control(IDC_RESULTS), LB_GETCOUNT, 0, 0), 20000);
  app.settle();
  app.setText(IDC_SEARCH_TEXT, L"responsive");
  EXPECT_EQ(app.text(IDC_SEARCH_TEXT), L"responsive");
  EXPECT_EQ(app.close(), 0u);
}

// Names that Linux allows and Windows does not (with *, ?, : or a line
// break), in a folder the test runner makes and names in KESTRUNE_LINUX_NAMES.
TEST_F(HostileTest, NamesWindowsCannotSpellInventNoResults) {
  const char* folder = std::getenv("KESTRUNE_LINUX_NAMES");
  if (!folder) GTEST_SKIP() << "run through scripts/with-fixtures.sh";
  const std::wstring tree = toWide(folder);
  Kestrune app(appFolder());
  ASSERT_TRUE(app.window());
  for (const bool recursive : {false, true}) {
    SCOPED_TRACE(recursive ? "recursive" : "bare");
    app.search(L"hit", L"*", tree, false, recursive);
    const Rows rows = app.rows();
    EXPECT_NE(std::find(rows.begin(), rows.end(), tree + L"\\plain.txt"), rows.end());
    for (const std::wstring& row : rows) EXPECT_TRUE(fileExists(row)) << toAnsi(row);
  }
  EXPECT_EQ(app.close(), 0u);
}

// A name holding U+001A among 15 others, in a folder the test runner makes
// and names in KESTRUNE_CTRLZ_NAMES. In the UTF-16 list it is a character
// of that name, and the names listed after it are read too. (Wine lists
// such a name but cannot open it, so that file is no row here.)
TEST_F(HostileTest, ANameHoldingCtrlZEndsNothing) {
  const char* folder = std::getenv("KESTRUNE_CTRLZ_NAMES");
  if (!folder) GTEST_SKIP() << "run through scripts/with-fixtures.sh";
  const std::wstring tree = toWide(folder);
  Rows holdingTheText;
  for (const wchar_t letter : std::wstring(L"abcdefghijklmn"))
    holdingTheText.push_back(tree + L"\\" + letter + L".txt");
  Kestrune app(appFolder());
  ASSERT_TRUE(app.window());
  for (const bool recursive : {false, true}) {
    SCOPED_TRACE(recursive ? "recursive" : "bare");
    app.search(L"hit", L"*.txt", tree, false, recursive);
    Rows rows = app.rows();
    rows.erase(std::remove(rows.begin(), rows.end(), tree + L"\\ctrlz\x1Aname.txt"), rows.end());
    std::sort(rows.begin(), rows.end());
    EXPECT_EQ(rows, holdingTheText);
    const std::vector<std::string> listed = nonEmptyLines(readListFile(app.listFile()).value_or(""));
    const auto ctrlZ = std::find_if(listed.begin(), listed.end(),
                                    [](const std::string& line) { return line.find('\x1A') != std::string::npos; });
    ASSERT_NE(ctrlZ, listed.end()) << "the name was listed";
    EXPECT_NE(ctrlZ + 1, listed.end()) << "names were listed after it";
  }
  EXPECT_EQ(app.close(), 0u);
}

// A folder whose name ends in a dot beside the folder of the name without
// it, in a tree the test runner makes and names in KESTRUNE_DOTTED_FOLDERS.
// Given to DIR as spelled, "x." would list "x": it is listed through its
// short form, and its rows are spelled under "x.". Below a folder listed
// with its subfolders, DIR lists "x"'s files again under "x.": those rows
// are passed over, and "x." is listed as itself after them, and so is
// "y." in it.
TEST_F(HostileTest, AFolderWhoseNameEndsInADotIsListedAsItself) {
  const char* folder = std::getenv("KESTRUNE_DOTTED_FOLDERS");
  if (!folder) GTEST_SKIP() << "run through scripts/with-fixtures.sh";
  const std::wstring dots = toWide(folder);
  const std::wstring inDot = dots + L"\\x.\\indot.txt";
  const std::wstring other = dots + L"\\x\\other.txt";
  const std::wstring twin = dots + L"\\x.\\y\\twin.txt";
  const std::wstring deep = dots + L"\\x.\\y.\\deep.txt";
  Kestrune app(appFolder());
  ASSERT_TRUE(app.window());
  app.search(L"hit", L"*.txt", dots + L"\\x.", false, false);
  EXPECT_EQ(app.rows(), Rows{inDot});
  app.search(L"hit", L"x.\\*.txt", dots, false, false);
  EXPECT_EQ(app.rows(), Rows{inDot}) << "through a pattern's folder part";
  app.search(L"hit", L"*.txt", dots + L"\\x.", false, true);
  EXPECT_EQ(app.rows(), (Rows{inDot, twin, deep})) << "with subfolders";
  app.search(L"hit", L"x.\\*.txt", dots, false, true);
  EXPECT_EQ(app.rows(), (Rows{inDot, twin, deep})) << "with subfolders, through a pattern's folder part";
  app.search(L"hit", L"*.txt", dots, false, true);
  EXPECT_EQ(app.rows(), (Rows{other, inDot, twin, deep}))
      << "no row of x under the name x., each dotted folder's own after the rows that found it";
  EXPECT_EQ(app.close(), 0u);
}

// A name holding a carriage return, beside the name after it, in a folder
// the test runner makes and names in KESTRUNE_CR_NAMES; the program's own
// folder, its current one, holds a file of that second name too. The CR is
// a character of the name: no row names a file outside the searched folder,
// and none comes twice. (Wine lists such a name but cannot open it.)
TEST_F(HostileTest, ANameHoldingACarriageReturnIsOneCandidate) {
  const char* folder = std::getenv("KESTRUNE_CR_NAMES");
  if (!folder) GTEST_SKIP() << "run through scripts/with-fixtures.sh";
  const std::wstring tree = toWide(folder);
  Kestrune app(appFolder());
  ASSERT_TRUE(app.window());
  putFile(appFolder(), L"name.txt", "a hit");
  for (const bool subfolders : {false, true}) {
    SCOPED_TRACE(subfolders ? "with subfolders" : "without subfolders");
    app.search(L"hit", L"*.txt", tree, false, subfolders);
    Rows rows = app.rows();
    rows.erase(std::remove(rows.begin(), rows.end(), tree + L"\\cr\rname.txt"), rows.end());
    EXPECT_EQ(rows, Rows{tree + L"\\name.txt"});
  }
  EXPECT_EQ(app.close(), 0u);
}

// A tree holding a link to its own folder, made by the test runner and named
// in KESTRUNE_FOLDER_LOOP: Wine's interpreter dies inside DIR before it
// lists "b\two.txt". The file is found, or the search says that its
// listing did not end, naming the pattern; never an empty list alone.
TEST_F(HostileTest, AListingThatDoesNotEndIsSaid) {
  const char* folder = std::getenv("KESTRUNE_FOLDER_LOOP");
  if (!folder) GTEST_SKIP() << "run through scripts/with-fixtures.sh";
  const std::wstring tree = toWide(folder);
  const std::wstring two = tree + L"\\b\\two.txt";
  Kestrune app(appFolder());
  ASSERT_TRUE(app.window());
  app.startSearch(L"hit", L"two.txt", tree, false, true);
  // Settled once the search is over, or while its message box is up.
  app.settle();
  const std::optional<ShownMessage> shown = app.takeMessage(0);
  app.settle();
  const Rows rows = app.rows();
  if (shown) {
    EXPECT_NE(shown->text.find(L"\"two.txt\""), std::wstring::npos) << toAnsi(shown->text);
    EXPECT_EQ(shown->searchButton, L"&Search") << "said once the search is over";
    for (const std::wstring& row : rows) EXPECT_EQ(row, two) << "the rows found before it are kept";
  } else {
    EXPECT_NE(std::find(rows.begin(), rows.end(), two), rows.end()) << "no row and no word";
  }
  // The next search is not troubled by it.
  const std::wstring plain = putFile(root / L"plain", L"p.txt", "a hit");
  app.search(L"hit", L"*.txt", root / L"plain", false, true);
  EXPECT_EQ(app.rows(), Rows{plain});
  EXPECT_EQ(app.close(), 0u);
}

// An old list file that another program holds open for reading and writing
// (a log viewer, a sync client), sharing reading and writing, and deleting
// too: the interpreter's ">>" cannot open it, so the list goes to the
// per-user place.
TEST_F(ListElsewhereTest, AnOldListFileHeldForWritingSendsTheListElsewhere) {
  Kestrune app(appFolder());
  ASSERT_TRUE(app.window());
  for (const DWORD sharing :
       {FILE_SHARE_READ | FILE_SHARE_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE}) {
    SCOPED_TRACE(sharing);
    removeTree(perUserList());
    writeFile(app.listFile(), listFileBytes(toAnsi(data + L"\\stale.txt") + "\r\n"));
    const UniqueHandle held(CreateFileW(app.listFile().c_str(), GENERIC_READ | GENERIC_WRITE, sharing, nullptr,
                                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(held);
    for (const bool subfolders : {false, true}) {
      app.search(L"hit", L"*.txt", data, false, subfolders);
      EXPECT_EQ(app.rows(), Rows{hit});
    }
    EXPECT_FALSE(linesOf(perUserList()).empty()) << "listed in the per-user place";
  }
  EXPECT_EQ(app.close(), 0u);
}

}  // namespace
