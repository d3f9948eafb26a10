// Damaged and hostile list files, scanned in-process with the real file
// functions: no result that names no real match, no hang, no device read.
#include <gtest/gtest.h>

#include <windows.h>

#include "engine/scan.h"
#include "harness/files.h"
#include "harness/temp_folder.h"
#include "platform/system_code_page.h"
#include "platform/unique_handle.h"

namespace {

using Rows = std::vector<std::string>;

Rows scan(const std::wstring& listFile, const std::string& needle, const std::string& folder = "",
          bool recursive = true) {
  SearchInputs inputs;
  inputs.folder = folder;
  inputs.subfolders = recursive ? 1 : 0;
  inputs.searchText = needle;
  const SearchRequest request = requestFrom(inputs, systemCodePageFacts());
  Rows rows;
  scanListFile(request, makeNeedle(request), toAnsi(listFile), 0, systemCodePageFacts(),
               [&](const std::string& p) { rows.push_back(p); });
  return rows;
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
    writeFile(list, c.bytes);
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
  writeFile(list, "CON\r\nNUL\r\nCOM1\r\nCONIN$\r\n" + toAnsi(root / L"NUL") + "\r\n\\\\.\\PIPE\\x\r\n" +
                      toAnsi(pipeName) + "\r\n" + matchLine());
  EXPECT_EQ(scan(list, "x"), Rows{toAnsi(match)});
  // With an empty text nothing is opened, and every line is a row.
  EXPECT_EQ(scan(list, "").size(), 8u);
}

TEST_F(HostileListTest, LinesInTheOemCodePageNameTheRealFiles) {
  if (GetACP() == GetOEMCP()) GTEST_SKIP() << "the two code pages are the same here";
  const std::wstring name = L"caf\u00e9 \u00fcber.txt";
  writeFile(root / name, "x");
  writeFile(root / L"plain.txt", "x");
  // What Windows' DIR writes when redirected: the names in OEM bytes.
  auto oem = [](const std::wstring& text) {
    std::string bytes(text.size() * 2, '\0');
    bytes.resize(
        static_cast<std::size_t>(WideCharToMultiByte(CP_OEMCP, 0, text.data(), static_cast<int>(text.size()),
                                                     bytes.data(), static_cast<int>(bytes.size()), nullptr, nullptr)));
    return bytes;
  };
  ASSERT_NE(oem(name), toAnsi(name)) << "the test needs a name whose bytes differ";
  const std::string expected = toAnsi(root / name);
  for (const bool recursive : {true, false}) {
    SCOPED_TRACE(recursive ? "recursive" : "bare");
    const std::wstring prefix = recursive ? root.path() + L"\\" : L"";
    writeFile(list, oem(prefix + name) + "\r\n" + oem(prefix + L"plain.txt") + "\r\n");
    const std::string folder = recursive ? "" : toAnsi(root.path());
    EXPECT_EQ(scan(list, "x", folder, recursive), (Rows{expected, toAnsi(root / L"plain.txt")}));
    EXPECT_EQ(scan(list, "", folder, recursive), (Rows{expected, toAnsi(root / L"plain.txt")}));
  }
  // A name that really is in ANSI stays as it is.
  writeFile(list, toAnsi(root / name) + "\r\n");
  EXPECT_EQ(scan(list, "x"), Rows{expected});
}

TEST_F(HostileListTest, AnOemReadingIsTakenOnlyWhenItConvertsExactly) {
  if (GetACP() != 1252 || GetOEMCP() != 437) GTEST_SKIP() << "needs code pages 1252 and 437";
  // The OEM byte 0xEA is an omega, which code page 1252 cannot spell; best
  // fit would read it as the name of another file, which holds the text.
  char lookAlike[8] = {};
  WideCharToMultiByte(CP_ACP, 0, L"\u03a9", 1, lookAlike, sizeof lookAlike, nullptr, nullptr);
  ASSERT_NE(std::string(lookAlike), "?") << "the test needs a code page with a best fit for it";
  const std::wstring decoy = root / (toWide(lookAlike) + L".txt");
  writeFile(decoy, "x");
  const std::string line = toAnsi(root.path()) + "\\\xEA.txt";
  writeFile(list, line + "\r\n");
  EXPECT_TRUE(scan(list, "x").empty());
  EXPECT_EQ(scan(list, ""), Rows{line}) << "the line as it stands";
}

}  // namespace
