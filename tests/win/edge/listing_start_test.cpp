// How the listing commands are started: detached, with no console, and
// writing the same list file as a console start writes.
#include <gtest/gtest.h>

#include <windows.h>

#include "engine/listing/listing.h"
#include "engine/listing/listing_rules.h"
#include "engine/scan/search.h"
#include "harness/console_start.h"
#include "harness/files.h"
#include "harness/row_collector.h"
#include "harness/temp_folder.h"
#include "platform/ansi_text.h"
#include "platform/utf16.h"

namespace {

// What the probe, run by the interpreter, says of the interpreter's console.
std::string interpretersConsole(const TempFolder& root, bool (*run)(const std::wstring&)) {
  const std::wstring answer = root / L"answer.txt";
  DeleteFileW(answer.c_str());
  // Two quoted words: the interpreter keeps the inner quotes when the whole
  // line after /C is quoted once more.
  run(L"cmd /C \"\"" + programFolder() + L"console_probe.exe\" \"" + answer + L"\"\"");
  // The interpreter need not wait for a GUI program.
  const DWORD deadline = GetTickCount() + 20000;
  for (;;) {
    if (const auto text = readFile(answer); text && !text->empty()) return *text;
    if (static_cast<int>(deadline - GetTickCount()) <= 0) return "no answer";
    Sleep(10);
  }
}

bool detached(const std::wstring& command) {
  runHiddenAndWait(command);
  return true;
}

TEST(ListingStartTest, TheInterpreterRunsWithoutAConsole) {
  const TempFolder root;
  EXPECT_EQ(interpretersConsole(root, runWithConsoleAndWait), "console") << "the probe tells a console apart";
  EXPECT_EQ(interpretersConsole(root, detached), "no console");
}

struct ListingCase {
  const char* name;
  const wchar_t* folder;  // under the test's tree; empty: the tree itself
  const char* patterns;
  int subfolders;
  const char* holds;  // bytes the list holds, or null when it holds no line
};

class ListingBytesTest : public testing::TestWithParam<ListingCase> {};

// Names with blanks, shell characters and letters of the ANSI code page
// beyond ASCII (cp1252 here: the euro sign is 0x80, e acute 0xE9).
const wchar_t* const TreeNames[] = {
    L"plain.txt",
    L"caf\u00e9 cr\u00e8me.txt",
    L"\u00dcbersicht & Plan.txt",
    L"\u20ac rates (2);^=,.txt",
    L"my & data\\na\u00efve \u00df.txt",
    L"my & data\\deeper %OS% folder\\\u00e5 & \u00f8.txt",
    L"my & data\\deeper %OS% folder\\notes.dat",
};

TEST_P(ListingBytesTest, TheListFileIsTheOneAConsoleStartWrites) {
  const TempFolder root;
  const std::wstring tree = root / L"tree & more";
  for (const wchar_t* name : TreeNames) putFile(tree, name, "x");
  const ListingCase& listing = GetParam();
  SearchInputs inputs;
  inputs.folder = toUtf16(*listing.folder ? tree + L"\\" + listing.folder : tree);
  inputs.filePatterns = toUtf16(toWide(listing.patterns));
  inputs.subfolders = listing.subfolders;
  const SearchRequest request = capturedRequest(inputs);

  const std::wstring program = root / L"program.txt";
  const std::wstring console = root / L"console.txt";
  runListingCommands(listingCommands(request, program));
  // The same commands as the program builds them, started with a console.
  for (const ListingCommand& command : listingCommands(request, console))
    ASSERT_TRUE(runWithConsoleAndWait(command.commandLine));
  ASSERT_EQ(fileExists(program), fileExists(console));
  EXPECT_EQ(readFile(program), readFile(console));
  const std::string lines = readFile(program).value_or("");
  if (listing.holds) {
    EXPECT_NE(lines.find(listFileBytes(listing.holds)), std::string::npos) << lines;
  } else {
    EXPECT_EQ(lines, "");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Trees, ListingBytesTest,
    testing::Values(ListingCase{"Recursive", L"", "*.txt", 1, "\\my & data\\deeper %OS% folder\\\xE5 & \xF8.txt\r\n"},
                    ListingCase{"RecursiveTwoPatterns", L"", "* *.dat", 1, "\\\x80 rates (2);^=,.txt\r\n"},
                    ListingCase{"BareTwoPatterns", L"", "*.txt caf*", 0, "\r\ncaf\xE9 cr\xE8me.txt\r\n"},
                    ListingCase{"BareInASubfolder", L"my & data", "*", 0, "na\xEFve \xDF.txt\r\n"},
                    ListingCase{"MissingFolder", L"missing", "*.txt", 1, nullptr},
                    ListingCase{"RecursiveMatchingNothing", L"", "*.none", 1, nullptr},
                    ListingCase{"BareMatchingNothing", L"", "*.none", 0, nullptr}),
    [](const testing::TestParamInfo<ListingCase>& info) { return std::string(info.param.name); });

}  // namespace
