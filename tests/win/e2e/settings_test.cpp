// The settings file: the window and the last search come back.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <optional>
#include <set>
#include <thread>

#include "harness/files.h"
#include "harness/kestrune_app.h"
#include "harness/row_collector.h"
#include "harness/temp_folder.h"

namespace {

using Lines = std::vector<std::string>;

// Placement keys read back without the blank that the writer may keep or drop.
Lines withoutBlankAfterEquals(Lines lines) {
  // Drops one blank, and only where a digit follows it: "Left= 400" becomes "Left=400", while
  // "searchstring= printf(" keeps the blank that belongs to the text. Two blanks before a number
  // stay too, as the second one is no digit. The size test comes before the index, so a line that
  // ends in "= " is not read past its end.
  for (std::string& line : lines) {
    const auto equals = line.find("= ");
    // The cast matters for bytes such as \xE9: as a plain char they can be negative, which isdigit
    // does not accept.
    if (equals != std::string::npos && line.size() > equals + 2 &&
        isdigit(static_cast<unsigned char>(line[equals + 2])))
      line.erase(equals + 1, 1);
  }
  return lines;
}

using Names = std::vector<std::wstring>;

// The names in a folder, sorted.
Names namesIn(const std::wstring& folder) {
  // Gives an empty list when the search cannot start, so a missing folder fails a comparison with
  // the expected names instead of stopping the test.
  Names names;
  WIN32_FIND_DATAW entry;
  const HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &entry);
  if (search == INVALID_HANDLE_VALUE) return names;
  // FindFirstFileW has already filled in the first entry, so it is handled before the next one is
  // asked for. Asking first would lose a name.
  do {
    const std::wstring name = entry.cFileName;
    if (name != L"." && name != L"..") names.push_back(name);
  } while (FindNextFileW(search, &entry));
  FindClose(search);
  // The file system promises no order, and the tests compare whole lists.
  std::sort(names.begin(), names.end());
  return names;
}

// Kept in the order that namesIn sorts into: the dot of "kestrune.exe" comes before the underscore
// of "kestrune_dir.ini". A name added here has to go in its sorted place.
const Names ProgramAndSettings = {L"kestrune.exe", L"kestrune_dir.ini"};

// The name under which the program writes its new settings file before that
// takes the old one's place.
std::wstring newFileName(const Kestrune& app) {
  // Exactly enough room: 3 characters of "~kd", 8 hex digits, 4 of ".tmp" and the terminator make
  // 16. Process 0x1A2C gives "~kd00001A2C.tmp". As the name depends on the process id, it can be
  // computed only once the program runs.
  wchar_t name[16];
  swprintf(name, 16, L"~kd%08lX.tmp", static_cast<unsigned long>(app.processId()));
  return app.appFolder() + L"\\" + name;
}

// GoogleTest makes a new fixture for each test, so each one starts with its own temporary folder
// and no settings file. Within a test the folder is shared: a second Kestrune on appFolder() reads
// what the first one saved, and that is how the tests play a restart.
class SettingsTest : public testing::Test {
 protected:
  std::wstring appFolder() const { return root / L"app"; }
  std::wstring settingsPath() const { return appFolder() + L"\\kestrune_dir.ini"; }
  std::string savedAnsiFolder() const { return toAnsi(appFolder()); }
  // The saved file as lines, with the number blanks evened out. A file that cannot be read counts
  // as empty text, so tests that index into the result first assert how many lines there are. A
  // full save has 10: the header, four placement keys, three texts and two flags, which puts the
  // search text at index 5.
  Lines settingsLines() const {
    return withoutBlankAfterEquals(nonEmptyLines(readFile(appFolder() + L"\\kestrune_dir.ini").value_or("")));
  }
  // Puts a settings file in place before the program starts, so the folder may have to be made
  // first.
  void writeSettings(const std::string& text) const {
    makeFolder(appFolder());
    writeFile(appFolder() + L"\\kestrune_dir.ini", text);
  }

  // Destroyed after the test body, so each Kestrune that a test holds as a local is gone before
  // its folder.
  TempFolder root;
};

// Takes a width and a height, not a right and bottom edge, just as the file stores them. The
// checks are EXPECTs, so one wrong edge does not hide the others.
void expectPlacement(const Kestrune& app, int left, int top, int width, int height) {
  const RECT r = app.outerRect();
  EXPECT_EQ(r.left, left);
  EXPECT_EQ(r.top, top);
  EXPECT_EQ(r.right - r.left, width);
  EXPECT_EQ(r.bottom - r.top, height);
}

// Pins the defaults, the key order and the 8-bit form in one go. The file is read after the inner
// block, once the program has closed, since the save happens on closing.
TEST_F(SettingsTest, FirstStartShowsTheDefaultsAndCloseWritesThemInOrder) {
  {
    Kestrune app(appFolder());
    ASSERT_TRUE(app.window());
    expectPlacement(app, 400, 400, 430, 200);
    EXPECT_EQ(app.text(IDC_SEARCH_TEXT), L"search string");
    EXPECT_EQ(app.text(IDC_FILE_PATTERNS), L"*.bas *.txt");
    // With no stored folder the box shows the program's own folder with a trailing backslash. The
    // saved line checked below lacks it.
    EXPECT_EQ(app.text(IDC_FOLDER), appFolder() + L"\\");
    EXPECT_EQ(app.checkState(IDC_CASE_SENSITIVE), BST_UNCHECKED);
    EXPECT_EQ(app.checkState(IDC_SUBFOLDERS), BST_UNCHECKED);
    EXPECT_FALSE(fileExists(app.settingsFile())) << "reading never creates the file";
    ASSERT_EQ(app.close(), 0u);
  }
  // An ASCII-only save is 8-bit, as the file always was: no byte-order mark.
  EXPECT_EQ(readFile(settingsPath()).value_or("").rfind("[All]\r\nLeft=400\r\n", 0), 0u);
  // The folder is saved as captured, without its trailing backslash.
  EXPECT_EQ(settingsLines(),
            (Lines{"[All]", "Left=400", "Top=400", "Width=430", "Height=200", "searchstring=search string",
                   "filespec=*.bas *.txt", "parentfolder=" + savedAnsiFolder(), "SubFolders=0", "CaseSensitive=0"}));
}

// One run changes each stored value away from its default and closes; the file is checked, then a
// second run has to show the same values. A value lost in either direction cannot pass for a
// default.
TEST_F(SettingsTest, PlacementTextsAndChecksComeBack) {
  const std::wstring folder = root / L"some folder";
  {
    Kestrune app(appFolder());
    ASSERT_TRUE(app.window());
    SetWindowPos(app.window(), nullptr, 123, 77, 520, 260, SWP_NOZORDER | SWP_NOACTIVATE);
    app.settle();
    // The accented letter is in code page 1252 as the single byte \xE9, so this text still fits
    // the 8-bit form of the file.
    app.setText(IDC_SEARCH_TEXT, L"caf\u00e9 au lait");
    app.setText(IDC_FILE_PATTERNS, L"*.c *.h");
    // The literal adds two backslashes, and both have to go: the saved line and the box after the
    // restart hold the bare folder.
    app.setText(IDC_FOLDER, folder + L"\\\\");
    app.setChecked(IDC_CASE_SENSITIVE, true);
    app.setChecked(IDC_SUBFOLDERS, true);
    ASSERT_EQ(app.close(), 0u);
  }
  EXPECT_EQ(settingsLines(),
            (Lines{"[All]", "Left=123", "Top=77", "Width=520", "Height=260", "searchstring=caf\xE9 au lait",
                   "filespec=*.c *.h", "parentfolder=" + toAnsi(folder), "SubFolders=1", "CaseSensitive=1"}));
  Kestrune app(appFolder());
  ASSERT_TRUE(app.window());
  expectPlacement(app, 123, 77, 520, 260);
  EXPECT_EQ(app.text(IDC_SEARCH_TEXT), L"caf\u00e9 au lait");
  EXPECT_EQ(app.text(IDC_FILE_PATTERNS), L"*.c *.h");
  EXPECT_EQ(app.text(IDC_FOLDER), folder);
  EXPECT_EQ(app.checkState(IDC_CASE_SENSITIVE), BST_CHECKED);
  EXPECT_EQ(app.checkState(IDC_SUBFOLDERS), BST_CHECKED);
  EXPECT_EQ(app.close(), 0u);
}

const std::wstring Lodz = L"\u0141\u00f3d\u017a";  // Łódź: code page 1252 has no Ł and no ź

// The bytes of a UTF-16 file: its mark, then the text.
std::string utf16File(const std::wstring& text) {
  // wchar_t has two bytes on Windows, low byte first, so the text's memory already is UTF-16LE:
  // "A" gives 41 00. The length is counted in bytes, as the text is full of zero bytes that would
  // end a C string early.
  return "\xFF\xFE" + std::string(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(wchar_t));
}

// Writes the same placement and flags in each form and compares the boxes with the wide texts
// expected for that form.
TEST_F(SettingsTest, BothFormsOfTheFileLoadExactlyIntoTheBoxes) {
  // The quotes around the 8-bit search text guard its outer blanks: the box has to show the blanks
  // but not the quotes. The folder literal is split after \xE9 because a hex escape takes in each
  // hex digit that follows, and the "e" of "es" would become part of it.
  const struct {
    const char* name;
    std::string bytes;
    std::wstring searchText, patterns, folder;
  } cases[] = {
      // As an earlier version wrote it: 8-bit, in code page 1252.
      {"8-bit",
       "[All]\r\nLeft=123\r\nTop=77\r\nWidth=520\r\nHeight=260\r\nsearchstring=\" caf\xE9 \"\r\n"
       "filespec=*.c *.h\r\nparentfolder=C:\\Donn\xE9"
       "es\\src\r\nSubFolders=1\r\nCaseSensitive=1\r\n",
       L" caf\u00e9 ", L"*.c *.h", L"C:\\Donn\u00e9es\\src"},
      {"UTF-16",
       utf16File(L"[All]\r\nLeft=123\r\nTop=77\r\nWidth=520\r\nHeight=260\r\nsearchstring=" + Lodz + L"\r\nfilespec=" +
                 Lodz + L"\r\nparentfolder=" + Lodz + L"\r\nSubFolders=1\r\nCaseSensitive=1\r\n"),
       Lodz, Lodz, Lodz},
      // As an editor may save a hand-edited file.
      {"UTF-16 without its mark",
       utf16File(L"[All]\r\nLeft=123\r\nTop=77\r\nWidth=520\r\nHeight=260\r\nsearchstring=" + Lodz + L"\r\nfilespec=" +
                 Lodz + L"\r\nparentfolder=" + Lodz + L"\r\nSubFolders=1\r\nCaseSensitive=1\r\n")
           .substr(2),
       Lodz, Lodz, Lodz},
  };
  for (const auto& c : cases) {
    // Names the case in each failure message, since the checks below are the same lines for each
    // of them.
    SCOPED_TRACE(c.name);
    writeSettings(c.bytes);
    Kestrune app(appFolder());
    ASSERT_TRUE(app.window());
    expectPlacement(app, 123, 77, 520, 260);
    EXPECT_EQ(app.text(IDC_SEARCH_TEXT), c.searchText);
    EXPECT_EQ(app.text(IDC_FILE_PATTERNS), c.patterns);
    EXPECT_EQ(app.text(IDC_FOLDER), c.folder);
    EXPECT_EQ(app.checkState(IDC_CASE_SENSITIVE), BST_CHECKED);
    EXPECT_EQ(app.checkState(IDC_SUBFOLDERS), BST_CHECKED);
    // Has to come before the close, which saves and may change the bytes.
    EXPECT_EQ(readFile(settingsPath()), c.bytes) << "the load writes nothing";
    EXPECT_EQ(app.close(), 0u);
  }
}

// A UTF-16 file, with its mark or without, is saved as UTF-16 with exactly
// one mark wherever it is written into key by key (hidden, system, held
// open), and wherever a text needs it; its values come back.
TEST_F(SettingsTest, AUtf16FileWithOrWithoutItsMarkIsWrittenBackWithOneMark) {
  const struct {
    const char* name;
    bool mark;
    DWORD attributes;
    bool heldOpen;
    std::wstring searchText;
  } cases[] = {
      {"without its mark, written anew", false, FILE_ATTRIBUTE_NORMAL, false, Lodz + L" hit"},
      {"without its mark, hidden", false, FILE_ATTRIBUTE_HIDDEN, false, L"plain text"},
      {"without its mark, system", false, FILE_ATTRIBUTE_SYSTEM, false, Lodz + L" hit"},
      {"without its mark, held open", false, FILE_ATTRIBUTE_NORMAL, true, L"plain text"},
      {"with its mark, hidden", true, FILE_ATTRIBUTE_HIDDEN, false, Lodz + L" hit"},
      {"with its mark, system", true, FILE_ATTRIBUTE_SYSTEM, false, L"plain text"},
      {"with its mark, held open", true, FILE_ATTRIBUTE_NORMAL, true, Lodz + L" hit"},
  };
  // This name is beyond the code page and stands in the file of each case. So even the cases with
  // a plain search text hold a value that an 8-bit file would lose.
  const std::wstring folder = root / Lodz;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    removeTree(settingsPath());
    const std::string marked =
        utf16File(L"[All]\r\nsearchstring=" + c.searchText + L"\r\nfilespec=*.log\r\nparentfolder=" + folder +
                  L"\r\nSubFolders=1\r\nExtra=kept\r\n");
    // Dropping the first two bytes removes just the mark; the text after it is the same in both
    // variants.
    writeSettings(c.mark ? marked : marked.substr(2));
    ASSERT_TRUE(SetFileAttributesW(settingsPath().c_str(), c.attributes));
    {
      Kestrune app(appFolder());
      ASSERT_TRUE(app.window());
      EXPECT_EQ(app.text(IDC_SEARCH_TEXT), c.searchText);
      app.setText(IDC_FILE_PATTERNS, L"*.txt");
      app.settle();
      // Opened after the load and just before the close, so only the save meets the open handle.
      // It shares reading and writing but not deleting: the file cannot be replaced, yet its keys
      // can still be written.
      const HANDLE holder = c.heldOpen
                                ? CreateFileW(settingsPath().c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                              nullptr, OPEN_EXISTING, 0, nullptr)
                                : INVALID_HANDLE_VALUE;
      EXPECT_EQ(app.close(), 0u);
      if (holder != INVALID_HANDLE_VALUE) CloseHandle(holder);
    }
    const std::string saved = readFile(settingsPath()).value_or("");
    // An ASSERT, because the next step subtracts 2 from the size: with fewer than two bytes that
    // unsigned subtraction would wrap round to a huge length.
    ASSERT_EQ(saved.rfind("\xFF\xFE", 0), 0u) << "no mark";
    // After its one mark, the text itself: no second mark, whether as one
    // or read as 8-bit text and converted.
    const std::wstring text(reinterpret_cast<const wchar_t*>(saved.data() + 2), (saved.size() - 2) / 2);
    // The header has to follow the mark directly. A second mark would stand before the bracket and
    // move the match away from position 0.
    EXPECT_EQ(text.rfind(L"[All]\r\n", 0), 0u) << toAnsi(text.substr(0, 20));
    // Written into key by key, a file keeps the keys that no save writes.
    const bool keyByKey = c.attributes != FILE_ATTRIBUTE_NORMAL || c.heldOpen;
    // "Extra" tells the two ways of saving apart: a file written anew holds only the program's own
    // keys, so the line is expected only where the old file was written into.
    EXPECT_EQ(text.find(L"Extra=kept") != std::wstring::npos, keyByKey) << toAnsi(text);
    Kestrune app(appFolder());
    ASSERT_TRUE(app.window());
    EXPECT_EQ(app.text(IDC_SEARCH_TEXT), c.searchText);
    EXPECT_EQ(app.text(IDC_FILE_PATTERNS), L"*.txt");
    EXPECT_EQ(app.text(IDC_FOLDER), folder);
    EXPECT_EQ(app.checkState(IDC_SUBFOLDERS), BST_CHECKED);
    EXPECT_EQ(app.close(), 0u);
    // Takes the hidden or system attribute off again, so the next case removes and writes an
    // ordinary file.
    SetFileAttributesW(settingsPath().c_str(), FILE_ATTRIBUTE_NORMAL);
  }
}

// The Cyrillic letter has no place in code page 1252. If the program's path went through 8-bit
// text on its way to the box, the letter would come back as a substitute.
TEST_F(SettingsTest, WithoutSettingsTheFolderBoxNamesAProgramFolderBeyondTheCodePageExactly) {
  const std::wstring folder = root / L"\u0416app";
  Kestrune app(folder);
  ASSERT_TRUE(app.window());
  EXPECT_EQ(app.text(IDC_FOLDER), folder + L"\\");
  EXPECT_EQ(app.close(), 0u);
}

// Follows the file through both changes of form: texts beyond the code page make it UTF-16, a
// restart reads them back, and plain texts in that second run turn it back into 8-bit.
TEST_F(SettingsTest, TextsBeyondTheCodePageComeBackAfterARestartFromAUtf16File) {
  const std::wstring folder = root / Lodz;
  {
    Kestrune app(appFolder());
    ASSERT_TRUE(app.window());
    app.setText(IDC_SEARCH_TEXT, Lodz);
    app.setText(IDC_FILE_PATTERNS, Lodz + L"*.txt");
    app.setText(IDC_FOLDER, folder);
    ASSERT_EQ(app.close(), 0u);
  }
  EXPECT_EQ(readFile(settingsPath()).value_or("").rfind("\xFF\xFE", 0), 0u) << "UTF-16, with its byte-order mark";
  EXPECT_EQ(namesIn(appFolder()), ProgramAndSettings) << "nothing else is left behind";
  {
    Kestrune app(appFolder());
    ASSERT_TRUE(app.window());
    // Read before the boxes are overwritten: this run checks the first save and then prepares the
    // second one.
    EXPECT_EQ(app.text(IDC_SEARCH_TEXT), Lodz);
    EXPECT_EQ(app.text(IDC_FILE_PATTERNS), Lodz + L"*.txt");
    EXPECT_EQ(app.text(IDC_FOLDER), folder);
    app.setText(IDC_SEARCH_TEXT, L"plain");
    app.setText(IDC_FILE_PATTERNS, L"*.txt");
    app.setText(IDC_FOLDER, root.path());
    ASSERT_EQ(app.close(), 0u);
  }
  // Once no text needs it, the file is 8-bit again.
  EXPECT_EQ(readFile(settingsPath()).value_or("").rfind("[All]\r\n", 0), 0u);
}

// The second round does not start clean: the last close of the first round saved a normal window
// with its four placement keys. Still finding six lines after the minimised close shows that the
// save replaced the file and did not merge into it.
TEST_F(SettingsTest, ClosingMaximisedOrMinimisedSavesNoPlacement) {
  for (WPARAM command : {SC_MAXIMIZE, SC_MINIMIZE}) {
    SCOPED_TRACE(command == SC_MAXIMIZE ? "maximised" : "minimised");
    {
      Kestrune app(appFolder());
      ASSERT_TRUE(app.window());
      // Moved off the default position first, so a save that stored the window's restored
      // placement would show up as 50, 60, 500 and 300.
      SetWindowPos(app.window(), nullptr, 50, 60, 500, 300, SWP_NOZORDER | SWP_NOACTIVATE);
      PostMessageW(app.window(), WM_SYSCOMMAND, command, 0);
      app.settle();
      ASSERT_EQ(app.close(), 0u);
    }
    const Lines lines = settingsLines();
    // The header, three texts and two flags; the four placement keys are missing, which puts the
    // search text at index 1.
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[1], "searchstring=search string");
    Kestrune app(appFolder());
    ASSERT_TRUE(app.window());
    // Without placement keys the next start falls back to the defaults, not to the position set
    // above.
    expectPlacement(app, 400, 400, 430, 200);
    EXPECT_EQ(app.close(), 0u);
  }
}

// An empty text and a missing key are the same thing to the file. Clearing a box therefore does
// not last: the next start shows its default again.
TEST_F(SettingsTest, EmptyTextsLeaveTheirKeysOutAndComeBackAsDefaults) {
  {
    Kestrune app(appFolder());
    ASSERT_TRUE(app.window());
    app.setText(IDC_SEARCH_TEXT, L"");
    app.setText(IDC_FILE_PATTERNS, L"");
    app.setText(IDC_FOLDER, L"\\\\");  // only backslashes: normalised to nothing
    ASSERT_EQ(app.close(), 0u);
  }
  EXPECT_EQ(settingsLines(),
            (Lines{"[All]", "Left=400", "Top=400", "Width=430", "Height=200", "SubFolders=0", "CaseSensitive=0"}));
  Kestrune app(appFolder());
  ASSERT_TRUE(app.window());
  EXPECT_EQ(app.text(IDC_SEARCH_TEXT), L"search string");
  EXPECT_EQ(app.text(IDC_FILE_PATTERNS), L"*.bas *.txt");
  EXPECT_EQ(app.text(IDC_FOLDER), appFolder() + L"\\");
  EXPECT_EQ(app.close(), 0u);
}

// Left stops at the first character that is no digit, giving 12. Top is hexadecimal, 6 * 16 + 4 =
// 100. Width is 5.5 * 100 = 550, and Height skips its blanks and drops the fraction, giving 250.
// "abc" counts as 0, so that box is unchecked.
TEST_F(SettingsTest, ReadsOddNumberFormsAndHandsFlagsOverUnchanged) {
  writeSettings(
      "[All]\r\nLeft=12px\r\nTop=&H64\r\nWidth=5.5e2\r\nHeight=  250.5\r\nCaseSensitive=2\r\nSubFolders=abc\r\n");
  Kestrune app(appFolder());
  ASSERT_TRUE(app.window());
  expectPlacement(app, 12, 100, 550, 250);
  // Taken from the control instead of being fixed here: what has to hold is that the saved number
  // equals the state the box reported after being given 2.
  const LRESULT caseState = app.checkState(IDC_CASE_SENSITIVE);
  EXPECT_EQ(app.checkState(IDC_SUBFOLDERS), BST_UNCHECKED);
  ASSERT_EQ(app.close(), 0u);
  const Lines lines = settingsLines();
  ASSERT_EQ(lines.size(), 10u);
  EXPECT_EQ(lines[1], "Left=12");
  EXPECT_EQ(lines[9], "CaseSensitive=" + std::to_string(caseState));
}

// Closing still has to return 0 although nothing could be saved, the bytes stay as they were, and
// the next start shows the old values.
TEST_F(SettingsTest, AReadOnlyFileIsNeitherDeletedNorChanged) {
  const std::string old = "[All]\r\nLeft=10\r\nTop=20\r\nsearchstring=old text\r\n";
  writeSettings(old);
  const std::wstring path = appFolder() + L"\\kestrune_dir.ini";
  // Set after the file is written, as the attribute would also stop the test's own write.
  SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY);
  {
    Kestrune app(appFolder());
    ASSERT_TRUE(app.window());
    app.setText(IDC_SEARCH_TEXT, L"new text");
    ASSERT_EQ(app.close(), 0u);
  }
  EXPECT_EQ(readFile(path), old);
  Kestrune app(appFolder());
  ASSERT_TRUE(app.window());
  EXPECT_EQ(app.text(IDC_SEARCH_TEXT), L"old text");
  EXPECT_EQ(app.outerRect().left, 10);
  EXPECT_EQ(app.close(), 0u);
}

// A text of `length` characters that shows where it was cut.
std::wstring textOf(std::size_t length, wchar_t first) {
  // Runs through 26 letters and starts again, so textOf(28, L'a') ends in "zab". A shorter text
  // from the same first letter is a true prefix of a longer one, which the test of the box limit
  // relies on.
  std::wstring text;
  for (std::size_t i = 0; i < length; ++i) text += static_cast<wchar_t>(first + i % 26);
  return text;
}

// The lengths 258 to 260 lie around MAX_PATH, which is 260, where a fixed path buffer would cut a
// text. The larger ones go well beyond it, up to 30000.
TEST_F(SettingsTest, LongTextsComeBackWhole) {
  for (const std::size_t length : {258u, 259u, 260u, 1000u, 30000u}) {
    SCOPED_TRACE(length);
    const std::wstring searchText = textOf(length, L'a');
    const std::wstring patterns = textOf(length, L'A');
    // The drive prefix takes 3 characters, so the whole path has the same length as the other two
    // texts: for 258 it is 3 + 255.
    const std::wstring folder = L"C:\\" + textOf(length - 3, L'a');
    {
      Kestrune app(appFolder());
      ASSERT_TRUE(app.window());
      app.setText(IDC_SEARCH_TEXT, searchText);
      app.setText(IDC_FILE_PATTERNS, patterns);
      app.setText(IDC_FOLDER, folder);
      ASSERT_EQ(app.close(), 0u);
    }
    const Lines lines = settingsLines();
    // Also guards the index below: a text broken over two lines or a missing key changes the
    // count.
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_EQ(lines[5], "searchstring=" + toAnsi(searchText));
    Kestrune app(appFolder());
    ASSERT_TRUE(app.window());
    EXPECT_EQ(app.text(IDC_SEARCH_TEXT), searchText);
    EXPECT_EQ(app.text(IDC_FILE_PATTERNS), patterns);
    EXPECT_EQ(app.text(IDC_FOLDER), folder);
    EXPECT_EQ(app.close(), 0u);
  }
}

// Here the file holds more than the box takes, 40000 letters, and the box has to show the first
// part, with no error and no empty text.
TEST_F(SettingsTest, ATextLongerThanTheBoxesTakeIsReadUpToTheirLimit) {
  writeSettings("[All]\r\nsearchstring=" + toAnsi(textOf(40000, L'a')) + "\r\n");
  Kestrune app(appFolder());
  ASSERT_TRUE(app.window());
  // The program sets no limit: the edit control's default.
  const auto limit = static_cast<std::size_t>(SendMessageW(app.control(IDC_SEARCH_TEXT), EM_GETLIMITTEXT, 0, 0));
  EXPECT_GE(limit, 30000u);
  // The expected text is built at the cut length, not cut from the long one; both agree because
  // the letters depend only on their position. With a limit of 30000 this is textOf(30000, L'a').
  EXPECT_EQ(app.text(IDC_SEARCH_TEXT), textOf(std::min<std::size_t>(limit, 40000), L'a'));
  EXPECT_EQ(app.close(), 0u);
}

// Reading a profile value normally strips outer blanks and one pair of matching quotes, so such
// texts need protection when written. The table mixes blanks, a tab, single and double quotes, a
// lone quote and a text of blanks only.
TEST_F(SettingsTest, TextsWithBlanksAndQuotesAtTheirEndsComeBackIdentical) {
  const std::wstring texts[][3] = {
      {L" printf(", L"\"quoted\"", L"trailing\t"},
      {L"'single'", L"\"", L"  "},
      {L"a \"b\" c", L"'", L"\" mixed '"},
  };
  // Each row fills the three boxes in the order search text, patterns, folder. The file of the
  // last row is still there after the loop and serves the final check, so moving that row breaks
  // it.
  for (const auto& t : texts) {
    {
      Kestrune app(appFolder());
      ASSERT_TRUE(app.window());
      app.setText(IDC_SEARCH_TEXT, t[0]);
      app.setText(IDC_FILE_PATTERNS, t[1]);
      app.setText(IDC_FOLDER, t[2]);
      ASSERT_EQ(app.close(), 0u);
    }
    Kestrune app(appFolder());
    ASSERT_TRUE(app.window());
    EXPECT_EQ(app.text(IDC_SEARCH_TEXT), t[0]);
    EXPECT_EQ(app.text(IDC_FILE_PATTERNS), t[1]);
    EXPECT_EQ(app.text(IDC_FOLDER), t[2]);
    EXPECT_EQ(app.close(), 0u);
  }
  // Texts a reader would not change are written as they are.
  EXPECT_EQ(settingsLines()[5], "searchstring=a \"b\" c");
}

// Plays the two steps of a Windows logoff. The query only asks whether the session may end, so
// nothing is saved yet; WM_ENDSESSION with TRUE is what saves.
TEST_F(SettingsTest, EndingTheSessionSavesLikeAClose) {
  Kestrune app(appFolder());
  ASSERT_TRUE(app.window());
  app.setText(IDC_SEARCH_TEXT, L"before logoff");
  EXPECT_NE(SendMessageW(app.window(), WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF), 0);
  EXPECT_FALSE(fileExists(app.settingsFile()));
  // SendMessageW returns only after the window has handled the message, so the file can be read
  // right away without waiting.
  SendMessageW(app.window(), WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF);
  const Lines lines = settingsLines();
  ASSERT_EQ(lines.size(), 10u);
  EXPECT_EQ(lines[5], "searchstring=before logoff");
  // A session that does not end after all saves nothing.
  app.setText(IDC_SEARCH_TEXT, L"still here");
  SendMessageW(app.window(), WM_ENDSESSION, FALSE, ENDSESSION_LOGOFF);
  EXPECT_EQ(settingsLines()[5], "searchstring=before logoff");
  // The window is still running after both messages and closes normally.
  EXPECT_EQ(app.close(), 0u);
}

// A window state to save: placed, or maximised without a placement.
struct WindowState {
  // Empty means that the window is maximised before closing, so the save has no placement to
  // write.
  std::optional<RECT> placement;
  std::wstring searchText, patterns, folder;
  bool caseSensitive, subfolders;
};

// Brings separate runs into the same state, so that their saved files can be compared byte for
// byte.
void apply(const Kestrune& app, const WindowState& state) {
  app.setText(IDC_SEARCH_TEXT, state.searchText);
  app.setText(IDC_FILE_PATTERNS, state.patterns);
  app.setText(IDC_FOLDER, state.folder);
  app.setChecked(IDC_CASE_SENSITIVE, state.caseSensitive);
  app.setChecked(IDC_SUBFOLDERS, state.subfolders);
  if (state.placement) {
    // SetWindowPos wants a size, not the far corner: the rectangle 123, 77, 643, 337 becomes 520
    // by 260.
    const RECT& r = *state.placement;
    SetWindowPos(app.window(), nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
  } else {
    PostMessageW(app.window(), WM_SYSCOMMAND, SC_MAXIMIZE, 0);
  }
  // Needed above all after the posted maximise command: PostMessageW returns before the window has
  // acted on it.
  app.settle();
}

// The two ways of saving have to be indistinguishable in the result. Each state is saved once
// normally and once with the new file's name blocked, both times starting without a settings file.
TEST_F(SettingsTest, ASaveThroughANewFileHoldsTheBytesOfOneWrittenKeyByKey) {
  // Between them the states cover a placement and none, a text with a leading blank, an accented
  // letter, an empty text whose key is left out, and a lone quote.
  const WindowState states[] = {
      {RECT{123, 77, 643, 337}, L" printf(", L"*.c *.h", root / L"some folder", true, false},
      {std::nullopt, L"caf\u00e9", L"", L"\"", false, true},
  };
  for (const WindowState& state : states) {
    removeTree(settingsPath());
    {
      Kestrune app(appFolder());
      ASSERT_TRUE(app.window());
      apply(app, state);
      ASSERT_EQ(app.close(), 0u);
    }
    EXPECT_EQ(namesIn(appFolder()), ProgramAndSettings) << "nothing else is left behind";
    const std::optional<std::string> replaced = readFile(settingsPath());
    ASSERT_TRUE(replaced);

    // A folder where the new file would go: the program writes its keys
    // straight into the settings file, one by one, and leaves the folder be.
    removeTree(settingsPath());
    std::wstring blocked;
    {
      Kestrune app(appFolder());
      ASSERT_TRUE(app.window());
      apply(app, state);
      // Has to happen between start and close: before the start the process id is unknown, and
      // after the close the save is over.
      blocked = newFileName(app);
      makeFolder(blocked);
      ASSERT_EQ(app.close(), 0u);
    }
    EXPECT_TRUE(GetFileAttributesW(blocked.c_str()) & FILE_ATTRIBUTE_DIRECTORY);
    // Cleared away so that the next state's check of the folder's names does not find it.
    removeTree(blocked);
    EXPECT_EQ(readFile(settingsPath()), replaced);
  }
}

// Reads a file over and over, as another program may while a save runs, and
// keeps every content it saw; a missing file counts as an empty optional.
class FileWatcher {
 public:
  explicit FileWatcher(std::wstring path) : path_(std::move(path)), thread_([this] { watch(); }) {}
  // The thread holds a pointer to this very object, so a copy would have no thread of its own that
  // fills its set.
  FileWatcher(const FileWatcher&) = delete;
  FileWatcher& operator=(const FileWatcher&) = delete;
  // Also covers a failed ASSERT that leaves the test early: destroying a std::thread that is still
  // joinable would end the whole test program.
  ~FileWatcher() { stop(); }

  // Ends the watch and returns what was seen.
  const std::set<std::optional<std::string>>& stop() {
    // The order matters: the flag lets the loop end, the join waits for it, and only then is the
    // set read, so it needs no lock. A second call, as from the destructor, finds nothing to join.
    // The reference is valid only as long as the watcher lives.
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    return seen_;
  }

 private:
  // A reader that comes by every millisecond or so: one that never let go
  // would be a program holding the file open.
  void watch() {
    while (!stop_) {
      // A set keeps each distinct content once, so a long watch of an unchanged file stays one
      // entry.
      seen_.insert(readFile(path_));
      Sleep(1);
    }
  }

  std::wstring path_;
  // Written by the test's thread while the watching thread reads it, hence atomic.
  std::atomic<bool> stop_{false};
  std::set<std::optional<std::string>> seen_;
  // Declared last because members are initialised in this order: the thread uses the path, the
  // flag and the set as soon as it starts.
  std::thread thread_;
};

// Saves once to get the old file, then watches the path while a second run closes with new texts.
// Apart from the two complete files, no content may have been seen.
TEST_F(SettingsTest, DuringASaveTheFileIsAlwaysTheOldOrTheNewOne) {
  {
    Kestrune app(appFolder());
    ASSERT_TRUE(app.window());
    app.setText(IDC_SEARCH_TEXT, L"old text");
    ASSERT_EQ(app.close(), 0u);
  }
  const std::optional<std::string> old = readFile(settingsPath());
  ASSERT_TRUE(old);
  // Outside the block, as the watcher ends with it; the contents are copied out before that.
  std::set<std::optional<std::string>> seen;
  {
    Kestrune app(appFolder());
    ASSERT_TRUE(app.window());
    app.setText(IDC_SEARCH_TEXT, L"new text");
    app.setText(IDC_FILE_PATTERNS, L"*.new");
    // Started before the close, so it is running when the save begins.
    FileWatcher watcher(settingsPath());
    ASSERT_EQ(app.close(), 0u);
    seen = watcher.stop();
  }
  const std::optional<std::string> now = readFile(settingsPath());
  ASSERT_TRUE(now);
  EXPECT_EQ(settingsLines()[5], "searchstring=new text");
  // Whatever remains after taking out the old and the new content is a half-written file, or a
  // moment without a file, which is reported as "no file".
  seen.erase(old);
  seen.erase(now);
  for (const auto& content : seen) ADD_FAILURE() << "seen: " << (content ? "[" + *content + "]" : "no file");
}

// Held open for the whole save, the file cannot be replaced; what the holder
// lets others do decides whether the keys can be written into it instead.
TEST_F(SettingsTest, AFileHeldOpenByAnotherProgramEndsWhole) {
  // Without FILE_SHARE_WRITE, opening the file for writing fails while the holder has it; without
  // FILE_SHARE_DELETE, it cannot be deleted or renamed. Each case lacks at least one of the two.
  const struct {
    const char* name;
    DWORD share;
    bool maximised;
  } cases[] = {
      {"shared for reading", FILE_SHARE_READ, false},
      {"shared for reading and deleting", FILE_SHARE_READ | FILE_SHARE_DELETE, false},
      {"shared for reading and writing", FILE_SHARE_READ | FILE_SHARE_WRITE, false},
      {"shared for reading and writing, closed maximised", FILE_SHARE_READ | FILE_SHARE_WRITE, true},
  };
  const std::string folderLine = "parentfolder=" + savedAnsiFolder();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    removeTree(settingsPath());
    {
      Kestrune app(appFolder());
      ASSERT_TRUE(app.window());
      // Gives the old file a placement other than the default, so that the maximised case has old
      // placement keys that could wrongly survive.
      SetWindowPos(app.window(), nullptr, 50, 60, 500, 300, SWP_NOZORDER | SWP_NOACTIVATE);
      app.setText(IDC_SEARCH_TEXT, L"old text");
      ASSERT_EQ(app.close(), 0u);
    }
    const std::optional<std::string> old = readFile(settingsPath());
    {
      Kestrune app(appFolder());
      ASSERT_TRUE(app.window());
      app.setText(IDC_SEARCH_TEXT, L"new text");
      if (c.maximised) PostMessageW(app.window(), WM_SYSCOMMAND, SC_MAXIMIZE, 0);
      // Lets the maximise command take effect before the file is held and the window closed.
      app.settle();
      const HANDLE holder =
          CreateFileW(settingsPath().c_str(), GENERIC_READ, c.share, nullptr, OPEN_EXISTING, 0, nullptr);
      ASSERT_NE(holder, INVALID_HANDLE_VALUE);
      EXPECT_EQ(app.close(), 0u);
      CloseHandle(holder);
    }
    EXPECT_EQ(namesIn(appFolder()), ProgramAndSettings) << "nothing else is left behind";
    const Lines placed = {"Left=50", "Top=60", "Width=500", "Height=300"};
    Lines expected = {"[All]"};
    // Closed maximised, a complete new file has no placement keys at all.
    if (!c.maximised) expected.insert(expected.end(), placed.begin(), placed.end());
    for (const std::string& line : {std::string("searchstring=new text"), std::string("filespec=*.bas *.txt"),
                                    folderLine, std::string("SubFolders=0"), std::string("CaseSensitive=0")})
      expected.push_back(line);
    // Both outcomes are accepted: the save failed and left the old bytes, or it went through
    // completely. Only a mixture fails, such as "searchstring=new text" beside the old "Left=50"
    // after a maximised close.
    if (readFile(settingsPath()) != old) {
      EXPECT_EQ(settingsLines(), expected) << "neither the old file nor the new one";
    }
  }
}

// Each box gets a different break, \r\n, \n and \r, followed by something that would read as a key
// or a section of its own. Only the part before the break may be saved, or the text could
// overwrite the window's placement.
TEST_F(SettingsTest, ALineBreakEndsAWrittenText) {
  {
    Kestrune app(appFolder());
    ASSERT_TRUE(app.window());
    app.setText(IDC_SEARCH_TEXT, L"a\r\nLeft=5");
    app.setText(IDC_FILE_PATTERNS, L"*.c\n[Other]\nx=1");
    app.setText(IDC_FOLDER, L"C:\\data\rTop=7");
    ASSERT_EQ(app.close(), 0u);
  }
  EXPECT_EQ(settingsLines(), (Lines{"[All]", "Left=400", "Top=400", "Width=430", "Height=200", "searchstring=a",
                                    "filespec=*.c", "parentfolder=C:\\data", "SubFolders=0", "CaseSensitive=0"}));
  Kestrune app(appFolder());
  ASSERT_TRUE(app.window());
  // Left=5 and Top=7 from the texts must not have reached the placement.
  expectPlacement(app, 400, 400, 430, 200);
  EXPECT_EQ(app.text(IDC_SEARCH_TEXT), L"a");
  EXPECT_EQ(app.text(IDC_FILE_PATTERNS), L"*.c");
  EXPECT_EQ(app.text(IDC_FOLDER), L"C:\\data");
  EXPECT_EQ(app.close(), 0u);
}

// Hidden and system files are otherwise written into key by key. Together with read-only, that
// path must not touch the file either, nor take the attributes off to get through.
TEST_F(SettingsTest, AReadOnlyFileIsNeverChangedHiddenOrSystemOrNot) {
  const std::string old = "[All]\r\nLeft=10\r\nTop=20\r\nsearchstring=old text\r\n";
  for (const DWORD marks :
       {FILE_ATTRIBUTE_HIDDEN, FILE_ATTRIBUTE_SYSTEM, FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM}) {
    SCOPED_TRACE(marks);
    removeTree(settingsPath());
    writeSettings(old);
    const DWORD attributes = FILE_ATTRIBUTE_READONLY | marks;
    ASSERT_TRUE(SetFileAttributesW(settingsPath().c_str(), attributes));
    {
      Kestrune app(appFolder());
      ASSERT_TRUE(app.window());
      EXPECT_EQ(app.text(IDC_SEARCH_TEXT), L"old text");
      app.setText(IDC_SEARCH_TEXT, L"new text");
      ASSERT_EQ(app.close(), 0u);
    }
    EXPECT_EQ(readFile(settingsPath()), old);
    // Compares with the whole mask, so losing any one of the attributes fails, not just losing
    // them all.
    EXPECT_EQ(GetFileAttributesW(settingsPath().c_str()) & attributes, attributes);
  }
}

// The file starts with a foreign key and without the patterns, the folder and the flags. This
// shows all three effects of writing into it: changed in place, left alone and added at the end.
TEST_F(SettingsTest, AHiddenOrSystemFileIsWrittenIntoKeyByKey) {
  for (const DWORD marks : {FILE_ATTRIBUTE_HIDDEN, FILE_ATTRIBUTE_SYSTEM}) {
    SCOPED_TRACE(marks);
    removeTree(settingsPath());
    writeSettings("[All]\r\nLeft=10\r\nTop=20\r\nWidth=500\r\nHeight=300\r\nsearchstring=old text\r\nExtra=kept\r\n");
    ASSERT_TRUE(SetFileAttributesW(settingsPath().c_str(), marks));
    {
      Kestrune app(appFolder());
      ASSERT_TRUE(app.window());
      app.setText(IDC_SEARCH_TEXT, L"new text");
      // Maximised so that this save writes no placement; the four old numbers therefore have to
      // stay, unlike in a file that is written anew.
      PostMessageW(app.window(), WM_SYSCOMMAND, SC_MAXIMIZE, 0);
      app.settle();
      ASSERT_EQ(app.close(), 0u);
    }
    // Keys this save does not write keep their values; new ones come last.
    EXPECT_EQ(settingsLines(),
              (Lines{"[All]", "Left=10", "Top=20", "Width=500", "Height=300", "searchstring=new text", "Extra=kept",
                     "filespec=*.bas *.txt", "parentfolder=" + savedAnsiFolder(), "SubFolders=0", "CaseSensitive=0"}));
    EXPECT_TRUE(GetFileAttributesW(settingsPath().c_str()) & marks);
  }
}

RECT primaryWorkArea() {
  // The size has to be filled in first, as GetMonitorInfoW uses it to tell which structure it was
  // given. The point 0, 0 lies on the primary screen by definition, and the result leaves out the
  // taskbar.
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  GetMonitorInfoW(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), &monitor);
  return monitor.rcWork;
}

// Stored placements against the ones shown. Where too little of the title bar is visible, the
// window moves just far enough to fit; where enough shows, it stays where it was, even partly
// outside.
TEST_F(SettingsTest, AWindowWhoseTitleBarNoScreenShowsOpensOnTheNearestOne) {
  const RECT work = primaryWorkArea();
  const int workWidth = work.right - work.left;
  const int workHeight = work.bottom - work.top;
  // Edges are taken from the real work area, so the cases fit other screen sizes. With a work area
  // from 0 to 1280, "far right" ends at 1280 - 430 = 850, and "one column showing" stores -429,
  // leaving a single column of the 430 in view. The huge window is also shrunk to the work area.
  const struct {
    const char* name;
    int left, top, width, height;  // stored
    int shownLeft, shownTop, shownWidth, shownHeight;
  } cases[] = {
      {"far left", -30000, 300, 430, 200, work.left, 300, 430, 200},
      {"far right", 30000, 300, 430, 200, work.right - 430, 300, 430, 200},
      {"far below", 300, 30000, 430, 200, 300, work.bottom - 200, 430, 200},
      {"far above", 300, -30000, 430, 200, 300, work.top, 430, 200},
      {"huge, off every screen", -30000, -30000, 40000, 40000, work.left, work.top, workWidth, workHeight},
      {"touching the left edge from outside", work.left - 430, 300, 430, 200, work.left, 300, 430, 200},
      {"one column showing", work.left - 429, 300, 430, 200, work.left, 300, 430, 200},
      // Left 1275 and -425 on the tests' 1280-pixel screen: 5 pixels show.
      {"5 pixels at the right", work.right - 5, 300, 430, 200, work.right - 430, 300, 430, 200},
      {"5 pixels at the left", work.left - 425, 300, 430, 200, work.left, 300, 430, 200},
      {"10 pixels below the top, the title bar above it", 300, work.top - 190, 430, 200, 300, work.top, 430, 200},
      {"the title bar above the top", -200, -100, 430, 200, work.left, work.top, 430, 200},
      {"2 rows of title bar above the top (kept)", 300, work.top - 2, 430, 200, 300, work.top - 2, 430, 200},
      {"10 rows of title bar above the top (kept)", 300, work.top - 10, 430, 200, 300, work.top - 10, 430, 200},
      {"the title bar cut by the bottom (kept)", 300, work.bottom - 10, 430, 200, 300, work.bottom - 10, 430, 200},
      {"the title bar below the bottom", 300, work.bottom, 430, 200, 300, work.bottom - 200, 430, 200},
      {"100 pixels of title bar at the right (kept)", work.right - 100, 300, 430, 200, work.right - 100, 300, 430, 200},
      {"100 pixels of title bar at the left (kept)", work.left - 330, 300, 430, 200, work.left - 330, 300, 430, 200},
      {"the title bar at the top, the rest below the bottom (kept)", 300, work.bottom - 60, 430, 200, 300,
       work.bottom - 60, 430, 200},
      {"fully visible (kept)", 123, 77, 520, 260, 123, 77, 520, 260},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string stored = "[All]\r\nLeft=" + std::to_string(c.left) + "\r\nTop=" + std::to_string(c.top) +
                               "\r\nWidth=" + std::to_string(c.width) + "\r\nHeight=" + std::to_string(c.height) +
                               "\r\n";
    writeSettings(stored);
    Kestrune app(appFolder());
    ASSERT_TRUE(app.window());
    expectPlacement(app, c.shownLeft, c.shownTop, c.shownWidth, c.shownHeight);
    // Checked while the program still runs: a corrected position may reach the file only through a
    // save.
    EXPECT_EQ(readFile(settingsPath()), stored) << "the load writes nothing";
    EXPECT_EQ(app.close(), 0u);
  }
}

// The settings file's path made exactly `length` characters long, its first
// folder name starting with `mark`.
std::wstring appFolderFor(const std::wstring& root, std::size_t length, wchar_t mark) {
  // The file name with its backslash has 17 characters, so a path of 260 leaves 243 for the
  // folder. The root has to be clearly shorter than that; otherwise the loop adds nothing and the
  // path comes out too long, which the caller's ASSERT catches.
  const std::size_t folderLength = length - std::wstring(L"\\kestrune_dir.ini").size();
  std::wstring folder = root + L"\\" + mark;
  while (folder.size() < folderLength) {
    // Never leaves a single character to go, which no folder name could take.
    const std::size_t rest = folderLength - folder.size();
    // Each round adds a backslash and `step` letters. With 250 to go it adds 101, leaving 149, and
    // then a backslash and 148 letters end it exactly. At 201 or less, one last name of up to 200
    // letters fills the rest.
    const std::size_t step = rest > 201 ? 100 : rest - 1;
    // The letter follows from the length so far, so folders at different depths usually differ in
    // name.
    folder += L"\\" + std::wstring(step, static_cast<wchar_t>(L'a' + folder.size() % 26));
  }
  return folder;
}

// A path the ANSI code page cannot spell reaches the wide functions also
// when it is short: in its plain form, which Wine takes up to 259
// characters (the extended-length form counts its prefix, and Wine drops
// the writes silently past 259). Wine's private-profile functions take no
// path of MAX_PATH characters and more, in either form (they open a name
// made of what their buffer held before, leaving stray files in the current
// folder): past it the program reaches the file through its folder's short
// form, which Wine always has. Wine starts no program whose path has
// MAX_PATH characters, which bounds the lengths.
TEST_F(SettingsTest, SettingsPathsAroundMaxPath) {
  const struct {
    std::size_t length;
    wchar_t mark;
  } cases[] = {{259, L'k'}, {259, L'\u0416'}, {260, L'k'}, {260, L'\u0416'}, {263, L'k'}};
  const std::wstring text = textOf(1000, L'a');
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.length << (c.mark == L'k' ? "" : ", not in the code page"));
    // A new folder for each case, so that its only entry at the end is the one folder made here.
    const TempFolder top;
    const std::wstring folder = appFolderFor(top.path(), c.length, c.mark);
    // Confirms the length before anything is started; a path one character off would test the
    // wrong side of the limit.
    ASSERT_EQ((folder + L"\\kestrune_dir.ini").size(), c.length);
    {
      Kestrune app(folder);
      ASSERT_TRUE(app.window());
      EXPECT_EQ(app.text(IDC_FOLDER), folder + L"\\");
      app.setText(IDC_SEARCH_TEXT, text);
      ASSERT_EQ(app.close(), 0u);
    }
    EXPECT_EQ(namesIn(folder), ProgramAndSettings);
    // The prefix lifts the MAX_PATH limit for the test's own reading, so that a failure here is
    // about what the program wrote.
    const std::string bytes = readFile(L"\\\\?\\" + folder + L"\\kestrune_dir.ini").value_or("");
    // The folder kept beside the text is the program's: beyond the code page,
    // it makes the file UTF-16.
    const std::string line = "searchstring=" + toAnsi(text) + "\r\n";
    // The same line is looked for in the form the file should have: as 8-bit bytes for "k", as
    // UTF-16 for the Cyrillic letter, although the search text itself is plain ASCII.
    EXPECT_NE(bytes.find(c.mark == L'k' ? line : utf16Bytes(toWide(line))), std::string::npos);
    {
      Kestrune app(folder);
      ASSERT_TRUE(app.window());
      EXPECT_EQ(app.text(IDC_SEARCH_TEXT), text);
      EXPECT_EQ(app.close(), 0u);
    }
    EXPECT_EQ(namesIn(folder), ProgramAndSettings);
    // The first folder's name is the mark alone, so one name of one character is expected.
    EXPECT_EQ(namesIn(top.path()), Names{std::wstring(1, c.mark)}) << "nothing is written beside the folders";
  }
}

}  // namespace
