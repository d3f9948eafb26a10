// Damaged and hostile list files, scanned in-process with the real file
// functions: no result that names no real match, no hang, no device read.
#include <gtest/gtest.h>

#include <windows.h>

#include "engine/scan/scan.h"
#include "engine/scan/search.h"
#include "harness/files.h"
#include "harness/row_collector.h"
#include "harness/temp_folder.h"
#include "platform/ansi_text.h"
#include "platform/system_code_page.h"
#include "platform/unique_handle.h"
#include "platform/utf16.h"

namespace {

using Rows = std::vector<std::string>;

Rows scan(const std::wstring& listFile, const std::string& needle, const std::string& folder = "",
          bool recursive = true) {
  SearchInputs inputs;
  inputs.folder = toUtf16(toWide(folder));
  inputs.subfolders = recursive ? 1 : 0;
  inputs.searchText = toUtf16(toWide(needle));
  const SearchRequest request = capturedRequest(inputs);
  RowCollector rows;
  scanListFile(request, makeNeedle(request), listFile, 0, systemCodePageFacts(), rows);
  return rows.ansiRows();
}

class HostileListTest : public testing::Test {
 protected:
  void SetUp() override {
    list = root / L"kestrune_dir.txt";
    match = root / L"match.txt";
    writeFile(match, "x marks the spot");
  }
  std::string matchLine() const { return toAnsi(match) + "\r\n"; }

  TempFolder root;
  std::wstring list;
  std::wstring match;
};

TEST_F(HostileListTest, DamagedListsGiveNoInventedResults) {
  const std::string hugeLine(1 << 20, 'a');
  std::string emptyLines;
  for (int i = 0; i < 100000; ++i) emptyLines += "\r\n";
  const struct {
    const char* name;
    std::string bytes;
    Rows rows;
  } cases[] = {
      {"NULs", std::string(4096, '\0'), {}},
      {"NULs then a match", std::string(10, '\0') + "\r\n" + matchLine(), {toAnsi(match)}},
      {"Ctrl-Z first", std::string("\x1A").append(matchLine()), {}},
      {"Ctrl-Z after a match", matchLine() + "\x1A" + matchLine(), {toAnsi(match)}},
      {"100,000 empty lines", emptyLines + matchLine(), {toAnsi(match)}},
      {"a 1 MB line", hugeLine + "\r\n" + matchLine(), {toAnsi(match)}},
      {"wildcards and LF",
       toAnsi(root / L"*.txt") + "\r\n" + toAnsi(root / L"match.tx?") + "\r\n" + toAnsi(root.path()) +
           "\\match\n.txt\r\n",
       {}},
      {"binary garbage", std::string("\xff\xfe\x80\x81\r\x90\x00\x1b[2J", 11), {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    writeFile(list, listFileBytes(c.bytes));
    EXPECT_EQ(scan(list, "x"), c.rows);
  }
  // Nothing that was listed was created.
  EXPECT_FALSE(fileExists(root / L"*.txt"));
}

TEST_F(HostileListTest, DeviceNamesAreNeverRead) {
  // A pipe server that would hand out "x" to anyone who reads it.
  const wchar_t* pipeName = L"\\\\.\\pipe\\kestrune-test-device";
  const UniqueHandle pipe(CreateNamedPipeW(pipeName, PIPE_ACCESS_DUPLEX, PIPE_TYPE_BYTE, 1, 4096, 4096, 0, nullptr));
  ASSERT_TRUE(pipe);
  writeFile(list, listFileBytes("CON\r\nNUL\r\nCOM1\r\nCONIN$\r\n" + toAnsi(root / L"NUL") + "\r\n\\\\.\\PIPE\\x\r\n" +
                                toAnsi(pipeName) + "\r\n" + matchLine()));
  EXPECT_EQ(scan(list, "x"), Rows{toAnsi(match)});
  // With an empty text nothing is opened, and every line is a row.
  EXPECT_EQ(scan(list, "").size(), 8u);
}

TEST_F(HostileListTest, AListedNameIsNeverReadAsALookAlike) {
  if (GetACP() != 1252) GTEST_SKIP() << "needs code page 1252";
  // The omega, which code page 1252 cannot spell, beside the file that best
  // fit would take it for, which holds the text.
  char lookAlike[8] = {};
  WideCharToMultiByte(CP_ACP, 0, L"\u03a9", 1, lookAlike, sizeof lookAlike, nullptr, nullptr);
  ASSERT_NE(std::string(lookAlike), "?") << "the test needs a code page with a best fit for it";
  const std::wstring decoy = root / (toWide(lookAlike) + L".txt");
  writeFile(decoy, "x");
  const std::wstring line = root.path() + L"\\\u03a9.txt";
  writeFile(list, utf16Bytes(line + L"\r\n"));
  EXPECT_TRUE(scan(list, "x").empty());
  SearchInputs inputs;
  inputs.subfolders = 1;
  RowCollector rows;
  scanListFile(capturedRequest(inputs), SearchNeedle{}, list, 0, systemCodePageFacts(), rows);
  EXPECT_EQ(rows.rows, std::vector<std::wstring>{line}) << "the line as it stands";
}

}  // namespace
