// Folders and patterns searched exactly as typed, whatever the code page; and
// a search that cannot run says why, in a message box, so that an empty list
// only ever means that no listed file holds the text.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <set>

#include "harness/files.h"
#include "harness/kestrune_app.h"
#include "harness/temp_folder.h"

namespace {

using Rows = std::vector<std::wstring>;

constexpr wchar_t Lodz[] = L"\u0141\u00f3d\u017a";  // beyond code page 1252

class UnsearchableTest : public testing::Test {
 protected:
  void SetUp() override {
    if (GetACP() != 1252) GTEST_SKIP() << "the cases are code page 1252's";
    makeFolder(data);
    hit = putFile(data, L"hit.txt", "a hit here");
  }

  // A search that is refused: its message names `named`, the list is empty,
  // and the box `id` has the focus with its whole text selected.
  void expectRefused(Kestrune& app, const std::wstring& text, const std::wstring& folder, const std::wstring& named,
                     int id, bool subfolders = false) {
    SCOPED_TRACE(folder);
    app.search(L"", L"*.txt", data);  // rows that the refusal must clear
    ASSERT_FALSE(app.rows().empty());
    const std::optional<ShownMessage> shown = app.searchExpectingMessage(text, L"*.txt", folder, false, subfolders);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->caption, L"Kestrune");
    EXPECT_TRUE(shown->okAlone);
    EXPECT_TRUE(shown->icon);
    EXPECT_EQ(shown->searchButton, L"&Search") << "said once the search is over";
    EXPECT_NE(shown->text.find(named), std::wstring::npos) << fromWide(shown->text);
    EXPECT_TRUE(app.rows().empty());
    EXPECT_EQ(app.focused(), app.control(id));
    DWORD_PTR start = 1, end = 0;
    SendMessageTimeoutW(app.control(id), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end),
                        SMTO_NORMAL, 5000, nullptr);
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, app.text(id).size()) << "the whole text is selected";
  }

  static std::string fromWide(const std::wstring& text) { return toAnsi(text); }

  TempFolder root;
  const std::wstring data = root / L"data";
  std::wstring hit;
};

TEST_F(UnsearchableTest, AFolderBeyondTheCodePageIsSearchedAsTyped) {
  const std::wstring folder = data + L"\\" + Lodz;
  const std::wstring file = putFile(folder, L"a.txt", "a hit here");
  Kestrune app(root / L"app");
  ASSERT_TRUE(app.window());
  for (const bool subfolders : {false, true}) {
    app.search(L"hit", L"*.txt", folder, false, subfolders);
    EXPECT_EQ(app.rows(), Rows{file});
  }
  // Through a pattern that names the folder, from its parent.
  app.search(L"hit", std::wstring(Lodz) + L"\\*.txt", data);
  EXPECT_EQ(app.rows(), Rows{file});
  // A pattern beyond the code page, bare and recursive.
  const std::wstring plan = putFile(data, std::wstring(Lodz) + L" plan.txt", "a hit here");
  for (const bool subfolders : {false, true}) {
    app.search(L"hit", std::wstring(Lodz) + L"*.txt", data, false, subfolders);
    EXPECT_EQ(app.rows(), Rows{plan});
  }
  EXPECT_EQ(app.close(), 0u);
}

TEST_F(UnsearchableTest, AFolderThatCannotBeSearchedSaysWhy) {
  Kestrune app(root / L"app");
  ASSERT_TRUE(app.window());
  const std::wstring missing = root / L"Projetcs";
  expectRefused(app, L"hit", missing, missing, IDC_FOLDER);
  expectRefused(app, L"hit", hit, hit, IDC_FOLDER, true);            // a file given as the folder
  expectRefused(app, L"hit", data + L" ", data + L" ", IDC_FOLDER);  // pasted with a trailing blank
  const std::wstring variable = root / L"p%PATH%q";
  makeFolder(variable);
  putFile(variable, L"in.txt", "a hit here");
  expectRefused(app, L"hit", variable, L"%PATH%", IDC_FOLDER);
  expectRefused(app, L"hit", root / L"a\"b", L"a\"b", IDC_FOLDER);
  // Mended, the same searches find the file and say nothing.
  app.search(L"hit", L"*.txt", data);
  EXPECT_EQ(app.rows(), Rows{hit});
  app.search(L"hit", L"*.txt", data + L"\\");
  EXPECT_EQ(app.rows(), Rows{hit});
  EXPECT_EQ(app.close(), 0u);
}

TEST_F(UnsearchableTest, ASearchTextBeyondTheCodePageIsFoundInUtf8AndUtf16) {
  const std::wstring lodz = std::wstring(L"hit ") + Lodz;
  const std::wstring utf8 = putFile(data, L"utf8.txt", "a " + utf8Bytes(lodz) + " here");
  const std::wstring utf16 = putFile(data, L"utf16.txt", "\xFF\xFE" + littleEndianBytes(L"a " + lodz));
  const std::wstring binary = putFile(data, L"strings.dll", "MZ\x90" + littleEndianBytes(L"HIT \u0141\u00d3D\u0179"));
  putFile(data, L"stand-in.txt", "hit " + toAnsi(Lodz));  // "?\xF3d?"
  putFile(data, L"look-alike.txt", "hit Lodz");
  Kestrune app(root / L"app");
  ASSERT_TRUE(app.window());
  auto found = [&app] {
    const Rows rows = app.rows();
    return std::set<std::wstring>(rows.begin(), rows.end());
  };
  app.search(lodz, L"*.txt *.dll", data);  // a message box would fail it
  EXPECT_EQ(found(), (std::set<std::wstring>{utf8, utf16, binary}));
  app.search(lodz, L"*.txt *.dll", data, true);
  EXPECT_EQ(found(), (std::set<std::wstring>{utf8, utf16}));
  EXPECT_EQ(app.close(), 0u);
}

TEST_F(UnsearchableTest, AnOrdinarySearchThatFindsNothingSaysNothing) {
  Kestrune app(root / L"app");
  ASSERT_TRUE(app.window());
  app.startSearch(L"not here", L"*.txt", data);
  app.settle();
  EXPECT_FALSE(app.takeMessage(500)) << "no message box";
  EXPECT_TRUE(app.rows().empty());
  EXPECT_EQ(app.close(), 0u);
}

TEST_F(UnsearchableTest, AFolderWithForwardSlashesIsSearched) {
  std::wstring slashed = data;
  std::replace(slashed.begin(), slashed.end(), L'\\', L'/');
  Kestrune app(root / L"app");
  ASSERT_TRUE(app.window());
  for (const bool subfolders : {false, true}) {
    app.search(L"hit", L"*.txt", slashed + L"/", false, subfolders);
    EXPECT_EQ(app.rows(), Rows{hit});
  }
  EXPECT_EQ(app.text(IDC_FOLDER), slashed + L"/") << "the box keeps the text as typed";
  EXPECT_EQ(app.close(), 0u);
}

TEST_F(UnsearchableTest, PatternsThatCannotBeListedAreNamedAfterTheOthersSearch) {
  Kestrune app(root / L"app");
  ASSERT_TRUE(app.window());
  const std::optional<ShownMessage> shown = app.searchExpectingMessage(L"hit", L"a\"b *.txt %OS%*", data);
  ASSERT_TRUE(shown);
  EXPECT_NE(shown->text.find(L"\"a\"b\""), std::wstring::npos) << fromWide(shown->text);
  EXPECT_NE(shown->text.find(L"\"%OS%*\""), std::wstring::npos) << fromWide(shown->text);
  EXPECT_EQ(app.rows(), Rows{hit}) << "the other pattern was searched";
  EXPECT_EQ(shown->searchButton, L"&Search");
  EXPECT_EQ(app.focused(), app.control(IDC_FILE_PATTERNS));
  EXPECT_EQ(app.close(), 0u);
}

// Every fault is named in the one message, each in its own words, and the
// focus is on the box of the first; a pattern that makes the path too long
// is that pattern's fault. Nothing is listed: the last search's list file
// stays as it was.
TEST_F(UnsearchableTest, EveryFaultOfASearchThatCannotRunIsNamedInItsOneMessage) {
  const std::wstring missing = root / L"Projetcs";
  const std::wstring longPattern = std::wstring(250, L'p') + L"*.txt";
  const struct {
    const char* name;
    std::wstring patterns, folder;
    std::vector<std::wstring> named;
    std::vector<std::wstring> notNamed;
    int focus;
  } cases[] = {
      {"a missing folder and a pattern with a quote",
       L"a\"b *.txt",
       missing,
       {L"\"" + missing + L"\"", L"\"a\"b\": it holds a double quote"},
       {},
       IDC_FOLDER},
      {"a folder with a quote and a variable",
       L"*.txt",
       root / L"a\"b%OS%",
       {L"it holds a double quote", L"would replace %OS% in it"},
       {},
       IDC_FOLDER},
      {"a missing folder pasted with its quotes",
       L"*.txt",
       L"\"" + missing + L"\"",
       {L"\"" + missing + L"\""},
       {L"\"\""},
       IDC_FOLDER},
      {"a quote and a variable in two patterns, and nothing else to list",
       L"a\"b %OS%*",
       data,
       {L"\"a\"b\": it holds a double quote", L"\"%OS%*\": the command interpreter would replace %OS%"},
       {},
       IDC_FILE_PATTERNS},
      {"one pattern that makes the path too long",
       longPattern,
       data,
       {L"\"" + longPattern + L"\"", L"260"},
       {L"The folder"},
       IDC_FILE_PATTERNS},
  };
  Kestrune app(root / L"app");
  ASSERT_TRUE(app.window());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    app.search(L"", L"*.txt", data);  // rows that the refusal must clear
    ASSERT_FALSE(app.rows().empty());
    const std::optional<std::string> lastList = readListFile(app.listFile());
    ASSERT_TRUE(lastList);
    const std::optional<ShownMessage> shown = app.searchExpectingMessage(L"hit", c.patterns, c.folder);
    ASSERT_TRUE(shown);
    EXPECT_EQ(readListFile(app.listFile()), lastList) << "the list file neither removed nor made anew";
    for (const std::wstring& piece : c.named)
      EXPECT_NE(shown->text.find(piece), std::wstring::npos) << fromWide(piece) << " in " << fromWide(shown->text);
    for (const std::wstring& piece : c.notNamed)
      EXPECT_EQ(shown->text.find(piece), std::wstring::npos) << fromWide(piece) << " in " << fromWide(shown->text);
    EXPECT_TRUE(app.rows().empty());
    EXPECT_EQ(app.focused(), app.control(c.focus));
    EXPECT_FALSE(app.takeMessage(300)) << "a second message";
  }
  EXPECT_EQ(app.close(), 0u);
}

// The interpreter is not long-path aware: given folder\pattern of 260
// characters or more, Wine's DIR lists the program's current folder instead.
// Such a folder is listed through its short form, and its rows are spelled
// under the folder as typed, as the file system names them.
TEST_F(UnsearchableTest, AFolderTooLongForTheInterpreterNeverListsAnother) {
  std::wstring deep = data;
  while (deep.size() < 300) deep += L"\\" + std::wstring(60, L'd');
  const std::wstring file = putFile(deep, L"deep.txt", "a hit here");
  const std::wstring app = root / L"app";
  const std::wstring decoy = putFile(app, L"decoy.txt", "a hit here");
  Kestrune kestrune(app);
  ASSERT_TRUE(kestrune.window());
  kestrune.startSearch(L"hit", L"*.txt", deep, false, true);
  // Settled once the search is over, or while its message box is up.
  kestrune.settle();
  if (const std::optional<ShownMessage> shown = kestrune.takeMessage(0)) {
    EXPECT_NE(shown->text.find(L"260"), std::wstring::npos) << fromWide(shown->text);
    kestrune.settle();
    EXPECT_TRUE(kestrune.rows().empty());
  } else {
    EXPECT_EQ(kestrune.rows(), Rows{file}) << "spelled as the file system names it";
  }
  for (const std::wstring& row : kestrune.rows()) EXPECT_NE(row, decoy);
  EXPECT_EQ(kestrune.close(), 0u);
}

// folder\pattern of exactly 260 characters, the first length the
// interpreter misreads, and a folder of 282 characters: each listed through
// its short form, its rows spelled under the long one, with and without
// subfolders; never the program's current folder.
TEST_F(UnsearchableTest, ALongFoldersRowsAreSpelledAsTyped) {
  const std::wstring app = root / L"app";
  const std::wstring decoy = putFile(app, L"decoy.txt", "a hit here");
  Kestrune kestrune(app);
  ASSERT_TRUE(kestrune.window());
  for (const std::size_t folderLength : {260u - std::wstring(L"\\*.txt").size(), 282u}) {
    SCOPED_TRACE(folderLength);
    const std::size_t below = data.size() + 1;
    const std::wstring deep = makeNestedFolders(data, {100, folderLength - below - 101});
    ASSERT_EQ(deep.size(), folderLength) << "made to the length";
    ASSERT_FALSE(shortFormOf(deep).empty());
    const std::wstring file = putFile(deep, L"a.txt", "a hit here");
    for (const bool subfolders : {false, true}) {
      kestrune.search(L"hit", L"*.txt", deep, false, subfolders);
      EXPECT_EQ(kestrune.rows(), Rows{file}) << (subfolders ? "with subfolders" : "without subfolders");
    }
    removeTree(deep.substr(0, below + 100));
  }
  EXPECT_EQ(kestrune.close(), 0u);
}

// A folder typed in the extended-length or the device form, or with "." or
// ".." names, is the folder it names: DIR answers "File not found" for the
// first two, and the folder check would take the last two as names.
TEST_F(UnsearchableTest, EveryFormOfAFolderIsListedAsItsPlainForm) {
  const std::wstring plain = data + L"\\plain";
  const std::wstring file = putFile(plain, L"a.txt", "a hit here");
  makeFolder(plain + L"\\sub");
  Kestrune app(root / L"app");
  ASSERT_TRUE(app.window());
  for (const std::wstring& typed :
       {L"\\\\?\\" + plain, L"\\\\.\\" + plain, plain + L"\\.", plain + L"\\sub\\..", plain + L"\\.\\sub\\..\\"}) {
    for (const bool subfolders : {false, true}) {
      SCOPED_TRACE(fromWide(typed) + (subfolders ? " with subfolders" : ""));
      app.search(L"hit", L"*.txt", typed, false, subfolders);
      EXPECT_EQ(app.rows(), Rows{file});
    }
  }
  EXPECT_EQ(app.text(IDC_FOLDER), plain + L"\\.\\sub\\..\\") << "the box keeps the text as typed";
  // A form that names no drive or share is said, not listed as nothing.
  const std::wstring volume = L"\\\\?\\Volume{00000000-0000-0000-0000-000000000000}";
  expectRefused(app, L"hit", volume,
                volume + L"\" cannot be searched: the command interpreter lists no folder in this form", IDC_FOLDER);
  EXPECT_EQ(app.close(), 0u);
}

// A folder typed with a trailing dot where only the one without it exists
// is not there as spelled, as a trailing blank is not: the folder check
// takes every name as it is spelled, in the extended-length form.
TEST_F(UnsearchableTest, AFolderTypedWithATrailingDotIsNotTheOneWithout) {
  Kestrune app(root / L"app");
  ASSERT_TRUE(app.window());
  for (const std::wstring& typed : {data + L".", data + L" "}) {
    const DWORD error =
        GetFileAttributesW((L"\\\\?\\" + typed).c_str()) == INVALID_FILE_ATTRIBUTES ? GetLastError() : 0;
    ASSERT_NE(error, 0u) << "no such folder";
    wchar_t why[512] = {};
    FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0, why, 512, nullptr);
    std::wstring reason = why;
    while (!reason.empty() && (reason.back() == L'\n' || reason.back() == L'\r')) reason.pop_back();
    expectRefused(app, L"hit", typed, reason, IDC_FOLDER);
  }
  EXPECT_EQ(app.close(), 0u);
}

}  // namespace
