// The settings file: the window and the last search come back.
#include <gtest/gtest.h>

#include "harness/files.h"
#include "harness/kestrune_app.h"
#include "harness/temp_folder.h"

namespace {

using Lines = std::vector<std::string>;

// Placement keys read back without the blank that the writer may keep or drop.
Lines withoutBlankAfterEquals(Lines lines) {
  for (std::string& line : lines) {
    const auto equals = line.find("= ");
    if (equals != std::string::npos && line.size() > equals + 2 &&
        isdigit(static_cast<unsigned char>(line[equals + 2])))
      line.erase(equals + 1, 1);
  }
  return lines;
}

class SettingsTest : public testing::Test {
 protected:
  std::wstring appFolder() const { return root / L"app"; }
  std::string savedAnsiFolder() const { return toAnsi(appFolder()); }
  Lines settingsLines() const {
    return withoutBlankAfterEquals(nonEmptyLines(readFile(appFolder() + L"\\kestrune_dir.ini").value_or("")));
  }
  void writeSettings(const std::string& text) const {
    makeFolder(appFolder());
    writeFile(appFolder() + L"\\kestrune_dir.ini", text);
  }

  TempFolder root;
};

void expectPlacement(const Kestrune& app, int left, int top, int width, int height) {
  const RECT r = app.outerRect();
  EXPECT_EQ(r.left, left);
  EXPECT_EQ(r.top, top);
  EXPECT_EQ(r.right - r.left, width);
  EXPECT_EQ(r.bottom - r.top, height);
}

TEST_F(SettingsTest, FirstStartShowsTheDefaultsAndCloseWritesThemInOrder) {
  {
    Kestrune app(appFolder());
    ASSERT_TRUE(app.window());
    expectPlacement(app, 400, 400, 430, 200);
    EXPECT_EQ(app.text(IDC_SEARCH_TEXT), L"search string");
    EXPECT_EQ(app.text(IDC_FILE_PATTERNS), L"*.bas *.txt");
    EXPECT_EQ(app.text(IDC_FOLDER), appFolder() + L"\\");
    EXPECT_EQ(app.checkState(IDC_CASE_SENSITIVE), BST_UNCHECKED);
    EXPECT_EQ(app.checkState(IDC_SUBFOLDERS), BST_UNCHECKED);
    EXPECT_FALSE(fileExists(app.settingsFile())) << "reading never creates the file";
    ASSERT_EQ(app.close(), 0u);
  }
  // The folder is saved as captured, without its trailing backslash.
  EXPECT_EQ(settingsLines(),
            (Lines{"[All]", "Left=400", "Top=400", "Width=430", "Height=200", "searchstring=search string",
                   "filespec=*.bas *.txt", "parentfolder=" + savedAnsiFolder(), "SubFolders=0", "CaseSensitive=0"}));
}

TEST_F(SettingsTest, PlacementTextsAndChecksComeBack) {
  const std::wstring folder = root / L"some folder";
  {
    Kestrune app(appFolder());
    ASSERT_TRUE(app.window());
    SetWindowPos(app.window(), nullptr, 123, 77, 520, 260, SWP_NOZORDER | SWP_NOACTIVATE);
    app.settle();
    app.setText(IDC_SEARCH_TEXT, L"caf\u00e9 au lait");
    app.setText(IDC_FILE_PATTERNS, L"*.c *.h");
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

TEST_F(SettingsTest, ClosingMaximisedOrMinimisedSavesNoPlacement) {
  for (WPARAM command : {SC_MAXIMIZE, SC_MINIMIZE}) {
    SCOPED_TRACE(command == SC_MAXIMIZE ? "maximised" : "minimised");
    {
      Kestrune app(appFolder());
      ASSERT_TRUE(app.window());
      SetWindowPos(app.window(), nullptr, 50, 60, 500, 300, SWP_NOZORDER | SWP_NOACTIVATE);
      PostMessageW(app.window(), WM_SYSCOMMAND, command, 0);
      app.settle();
      ASSERT_EQ(app.close(), 0u);
    }
    const Lines lines = settingsLines();
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[1], "searchstring=search string");
    Kestrune app(appFolder());
    ASSERT_TRUE(app.window());
    expectPlacement(app, 400, 400, 430, 200);
    EXPECT_EQ(app.close(), 0u);
  }
}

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

TEST_F(SettingsTest, ReadsOddNumberFormsAndHandsFlagsOverUnchanged) {
  writeSettings(
      "[All]\r\nLeft=12px\r\nTop=&H64\r\nWidth=5.5e2\r\nHeight=  250.5\r\nCaseSensitive=2\r\nSubFolders=abc\r\n");
  Kestrune app(appFolder());
  ASSERT_TRUE(app.window());
  expectPlacement(app, 12, 100, 550, 250);
  const LRESULT caseState = app.checkState(IDC_CASE_SENSITIVE);
  EXPECT_EQ(app.checkState(IDC_SUBFOLDERS), BST_UNCHECKED);
  ASSERT_EQ(app.close(), 0u);
  const Lines lines = settingsLines();
  ASSERT_EQ(lines.size(), 10u);
  EXPECT_EQ(lines[1], "Left=12");
  EXPECT_EQ(lines[9], "CaseSensitive=" + std::to_string(caseState));
}

TEST_F(SettingsTest, AReadOnlyFileIsNeitherDeletedNorChanged) {
  const std::string old = "[All]\r\nLeft=10\r\nTop=20\r\nsearchstring=old text\r\n";
  writeSettings(old);
  const std::wstring path = appFolder() + L"\\kestrune_dir.ini";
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

TEST_F(SettingsTest, ALongTextIsSavedWholeAndReadAsItsFirst259Bytes) {
  std::wstring text;
  for (int i = 0; text.size() < 300; ++i) text += static_cast<wchar_t>(L'a' + i % 26);
  {
    Kestrune app(appFolder());
    ASSERT_TRUE(app.window());
    app.setText(IDC_SEARCH_TEXT, text);
    ASSERT_EQ(app.close(), 0u);
  }
  EXPECT_EQ(settingsLines()[5], "searchstring=" + toAnsi(text));
  Kestrune app(appFolder());
  ASSERT_TRUE(app.window());
  EXPECT_EQ(app.text(IDC_SEARCH_TEXT), text.substr(0, 259));
  EXPECT_EQ(app.close(), 0u);
}

TEST_F(SettingsTest, TextsWithBlanksAndQuotesAtTheirEndsComeBackIdentical) {
  const std::wstring texts[][3] = {
      {L" printf(", L"\"quoted\"", L"trailing\t"},
      {L"'single'", L"\"", L"  "},
      {L"a \"b\" c", L"'", L"\" mixed '"},
  };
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

TEST_F(SettingsTest, EndingTheSessionSavesLikeAClose) {
  Kestrune app(appFolder());
  ASSERT_TRUE(app.window());
  app.setText(IDC_SEARCH_TEXT, L"before logoff");
  EXPECT_NE(SendMessageW(app.window(), WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF), 0);
  EXPECT_FALSE(fileExists(app.settingsFile()));
  SendMessageW(app.window(), WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF);
  const Lines lines = settingsLines();
  ASSERT_EQ(lines.size(), 10u);
  EXPECT_EQ(lines[5], "searchstring=before logoff");
  // A session that does not end after all saves nothing.
  app.setText(IDC_SEARCH_TEXT, L"still here");
  SendMessageW(app.window(), WM_ENDSESSION, FALSE, ENDSESSION_LOGOFF);
  EXPECT_EQ(settingsLines()[5], "searchstring=before logoff");
  EXPECT_EQ(app.close(), 0u);
}

}  // namespace
