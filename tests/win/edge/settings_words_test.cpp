// The settings routine in-process: only the exact action words act.
#include <gtest/gtest.h>

#include <windows.h>

#include <sstream>

#include "engine/listing/search_request.h"
#include "harness/files.h"
#include "harness/temp_folder.h"
#include "platform/ansi_text.h"
#include "platform/file_path.h"
#include "platform/utf16.h"
#include "window/settings_routine.h"

namespace {

SearchRequest requestOf(std::string text, std::string patterns, std::string folder, std::int32_t caseSensitive,
                        std::int32_t subfolders, std::string switches) {
  SearchRequest request;
  request.typedSearchText = toUtf16(toWide(text));
  request.searchText = std::move(text);
  request.filePatterns = toUtf16(toWide(patterns));
  request.typedFolder = toUtf16(toWide(folder));
  request.folder = request.typedFolder;
  request.caseSensitive = caseSensitive;
  request.subfolders = subfolders;
  request.listingSwitches = std::move(switches);
  return request;
}

std::string describe(const SearchRequest& r) {
  std::ostringstream text;
  const auto ansi = [](const std::u16string& t) { return toAnsi(toSystemWide(t)); };
  text << '"' << r.searchText << "\" \"" << ansi(r.filePatterns) << "\" \"" << ansi(r.folder) << "\" \""
       << ansi(r.typedFolder) << "\" " << r.caseSensitive << ' ' << r.subfolders << " \"" << r.listingSwitches << '"';
  return text.str();
}

// The settings file of this test program: next to it, as for Kestrune.
class SettingsWordsTest : public testing::Test {
 protected:
  void SetUp() override { removeTree(path); }
  void TearDown() override {
    removeTree(path);
    TheSearchRequest = SearchRequest{};
  }
  const std::wstring path = executableFolder() + L"kestrune_dir.ini";
};

TEST_F(SettingsWordsTest, OnlyTheExactWordsAct) {
  const char* const others[] = {"Save", "SAVE", "save ", "", "Get", "GET", "load", "get ", "gets"};
  for (const char* word : others) {
    settingsRoutine(word);
    EXPECT_FALSE(fileExists(path)) << word;
  }

  // A request and a file that differ in every input, so that a load or a
  // save under any of the other words would show in one or the other.
  const std::string stored =
      "[All]\r\nsearchstring=from the file\r\nfilespec=*.ini\r\nparentfolder=C:\\stored\r\n"
      "CaseSensitive=1\r\nSubFolders=1\r\n";
  const SearchRequest sentinel = requestOf("sentinel text", "*.sentinel", "C:\\sentinel", 0, 0, " /b ");
  writeFile(path, stored);
  for (const char* word : others) {
    TheSearchRequest = sentinel;
    settingsRoutine(word);
    EXPECT_EQ(describe(TheSearchRequest), describe(sentinel)) << '"' << word << '"';
    EXPECT_EQ(readFile(path), stored) << '"' << word << '"';
  }

  // The exact words act on the same request and file; the load leaves the
  // listing switches to the next capture.
  TheSearchRequest = sentinel;
  settingsRoutine("get");
  EXPECT_EQ(describe(TheSearchRequest), describe(requestOf("from the file", "*.ini", "C:\\stored", 1, 1, " /b ")));
  TheSearchRequest = sentinel;
  settingsRoutine("save");
  const std::string saved = readFile(path).value_or("");
  EXPECT_NE(saved.find("searchstring=sentinel text"), std::string::npos) << saved;
  EXPECT_EQ(saved.find("*.ini"), std::string::npos) << saved;
}

}  // namespace
