// Names exactly as the file system spells them, from the listing to the
// rows: names the ANSI code page cannot spell, names ending in a blank or a
// dot, and a program folder that the ANSI code page cannot spell.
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

// A file at the exact name given: the extended-length form keeps a trailing
// blank or dot, which the plain form would drop.
std::wstring putExactly(const std::wstring& folder, const std::wstring& name, const std::string& bytes) {
  const std::wstring path = folder + L"\\" + name;
  writeFile(L"\\\\?\\" + path, bytes);
  EXPECT_TRUE(fileExists(L"\\\\?\\" + path)) << "cannot make " << toAnsi(path);
  return path;
}

class NamesTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(GetACP(), 1252u) << "the names below are chosen for code page 1252";
    data = root / L"data";
    makeFolder(data);
  }

  TempFolder root;
  std::wstring data;
};

// Code page 1252 spells L but not the L with stroke: an 8-bit listing would
// name Lukasz.txt twice, and the real file would never be read.
TEST_F(NamesTest, ANameTheCodePageCannotSpellIsNotTakenForItsLookAlike) {
  const std::wstring stroke = putFile(data, L"\u0141ukasz.txt", "invoice 2024 paid");
  const std::wstring plain = putFile(data, L"Lukasz.txt", "unrelated");
  Kestrune app(root / L"app");
  ASSERT_TRUE(app.window());
  for (const bool recursive : {false, true}) {
    SCOPED_TRACE(recursive ? "recursive" : "bare");
    app.search(L"invoice", L"*.txt", data, false, recursive);
    EXPECT_EQ(app.rows(), Rows{stroke});
    app.search(L"unrelated", L"*.txt", data, false, recursive);
    EXPECT_EQ(app.rows(), Rows{plain});
    app.search(L"", L"*.txt", data, false, recursive);
    EXPECT_EQ(sorted(app.rows()), sorted({stroke, plain})) << "each row once";
  }
  EXPECT_EQ(app.close(), 0u);
}

TEST_F(NamesTest, NamesWithEmojiOrChineseCharactersAreFound) {
  const std::wstring emoji = putFile(data, L"\U0001F600 notes.txt", "the needle");
  const std::wstring chinese = putFile(data, L"sub\\\u62A5\u544A.txt", "a needle too");
  putFile(data, L"sub\\\u62A5.txt", "nothing");
  Kestrune app(root / L"app");
  ASSERT_TRUE(app.window());
  app.search(L"needle", L"*.txt", data, false, true);
  EXPECT_EQ(sorted(app.rows()), sorted({emoji, chinese}));
  app.search(L"needle", L"*.txt", data + L"\\sub");
  EXPECT_EQ(app.rows(), Rows{chinese});
  EXPECT_EQ(app.close(), 0u);
}

// Such names come from network shares, WSL and macOS.
TEST_F(NamesTest, ANameEndingInABlankOrADotIsReadByItsOwnName) {
  const std::wstring blank = putExactly(data, L"report.txt ", "secret needle");
  const std::wstring plain = putExactly(data, L"report.txt", "nothing");
  const std::wstring dot = putExactly(data, L"draft.txt.", "needle");
  Kestrune app(root / L"app");
  ASSERT_TRUE(app.window());
  for (const bool recursive : {false, true}) {
    SCOPED_TRACE(recursive ? "recursive" : "bare");
    app.search(L"needle", L"*", data, false, recursive);
    EXPECT_EQ(sorted(app.rows()), sorted({blank, dot}));
    app.search(L"nothing", L"*", data, false, recursive);
    EXPECT_EQ(app.rows(), Rows{plain});
  }
  EXPECT_EQ(app.close(), 0u);
}

// A user folder named with a letter that code page 1252 lacks holds the
// executable, %LOCALAPPDATA% and %TEMP%: the list file needs no 8-bit
// spelling, so it goes to the first of them.
TEST_F(NamesTest, AProfileTheCodePageCannotSpellStillGetsAListFile) {
  const std::wstring profile = root / L"\u015Eule";
  makeFolder(profile + L"\\AppData\\Local\\Temp");
  const std::wstring hit = putFile(data, L"hit.txt", "hit");
  SetEnvironmentVariableW(L"LOCALAPPDATA", (profile + L"\\AppData\\Local").c_str());
  SetEnvironmentVariableW(L"TEMP", (profile + L"\\AppData\\Local\\Temp").c_str());
  SetEnvironmentVariableW(L"TMP", (profile + L"\\AppData\\Local\\Temp").c_str());
  Kestrune app(profile + L"\\Tools");
  // What the program inherited stays with it; this test's own go back.
  SetEnvironmentVariableW(L"LOCALAPPDATA", nullptr);
  SetEnvironmentVariableW(L"TEMP", nullptr);
  SetEnvironmentVariableW(L"TMP", nullptr);
  ASSERT_TRUE(app.window());
  app.search(L"hit", L"*.txt", data);
  EXPECT_EQ(app.rows(), Rows{hit});
  EXPECT_TRUE(fileExists(app.listFile())) << "in the executable folder, the first place";
  EXPECT_EQ(app.close(), 0u);
}

// The list file names the other candidates, so a search of a folder that
// holds it would find it for any word in a file name.
TEST_F(NamesTest, TheListFileItselfIsNeverACandidate) {
  const std::wstring tools = root / L"projects\\tools";
  const std::wstring readme = putFile(tools, L"readme.txt", "Installation notes.");
  Kestrune app(tools);
  ASSERT_TRUE(app.window());
  app.search(L"readme", L"*.bas *.txt", tools);
  EXPECT_TRUE(app.rows().empty()) << toAnsi(app.rows().empty() ? L"" : app.rows()[0]);
  app.search(L"", L"*.txt", tools);
  EXPECT_EQ(app.rows(), Rows{readme}) << "not even with an empty text";
  app.search(L"readme", L"*.txt", root / L"projects", false, true);
  EXPECT_TRUE(app.rows().empty()) << "nor from a folder above it";
  // Another file of its name is a candidate like any other.
  const std::wstring namesake = putFile(root / L"projects\\other", L"KESTRUNE_DIR.TXT", "readme");
  app.search(L"readme", L"*.txt", root / L"projects", false, true);
  EXPECT_EQ(app.rows(), Rows{namesake});
  EXPECT_EQ(app.close(), 0u);
}

}  // namespace
