// The listing and the scan at once: the list file read while the
// interpreter still appends to it, each command's part, and a stop.
#include <gtest/gtest.h>

#include <windows.h>

#include "engine/listing/list_file.h"
#include "engine/listing/listing.h"
#include "engine/scan/scan.h"
#include "engine/scan/search.h"
#include "harness/child_process.h"
#include "harness/files.h"
#include "harness/row_collector.h"
#include "harness/temp_folder.h"
#include "platform/ansi_text.h"
#include "platform/system_code_page.h"
#include "platform/utf16.h"

namespace {

using Rows = std::vector<std::wstring>;

// Runs listAndScan with real child processes and looks at the rows that reach its sink. One test
// lists a tree of 3000 files; the others use writerCommand, whose helper program appends chosen
// pieces with pauses between, so a test decides where a line is split and when the interpreter
// falls silent. Some sinks also note the moment of a row or ask for a stop. A recursive request
// takes the lines as full paths, while a non-recursive one joins them to the folder held by their
// command.
SearchRequest requestOf(bool recursive, const std::string& text = "") {
  SearchInputs inputs;
  inputs.subfolders = recursive ? 1 : 0;
  inputs.searchText = toUtf16(toWide(text));
  return capturedRequest(inputs);
}

// A command that appends `pieces` to the list file, a pause between two.
ListingCommand writerCommand(const std::wstring& listFile, std::initializer_list<const wchar_t*> pieces,
                             const std::wstring& listedFolder = L"") {
  std::wstring line = L"cmd /D /C \"\"" + programFolder() + L"list_writer.exe\" \"" + listFile + L"\"";
  for (const wchar_t* piece : pieces) line += L" \"" + std::wstring(piece) + L"\"";
  line += L"\"";
  return {.commandLine = line,
          .listedFolder = {.folder = std::u16string(listedFolder.begin(), listedFolder.end()),
                           .givenAs = {},
                           .spelled = {}},
          .pattern = {},
          .patternIndex = 0,
          .entryPattern = {}};
}

// A sink that is no RowCollector gives an empty result rather than an error, so its caller has to
// look into the sink itself.
Rows listAndScanWith(const SearchRequest& request, const std::wstring& listFile,
                     const std::vector<ListingCommand>& commands, ResultSink& sink, std::uint64_t from = 0) {
  RowCollector* rows = dynamic_cast<RowCollector*>(&sink);
  listAndScan(request, makeNeedle(request), listFile, from, commands, systemCodePageFacts(), sink);
  return rows ? rows->rows : Rows{};
}

class ListAndScanTest : public testing::Test {
 protected:
  void SetUp() override {
    list = root / L"kestrune_dir.txt";
    // The list exists and is empty, so offset 0 is where this search's lines begin.
    writeFile(list, "");
  }
  TempFolder root;
  std::wstring list;
};

// Whether the interpreter still ran when the first row came.
struct FirstRowWatch final : ResultSink {
  void clearResults() override {}
  void addResult(const std::wstring& path) override {
    // Asked before the row is stored, so this runs for the first row alone, while the scan is
    // still inside the callback.
    if (rows.empty()) listingRanAtFirstRow = runningChildren(GetCurrentProcessId()) > 0;
    rows.push_back(path);
  }
  Rows rows;
  bool listingRanAtFirstRow = false;
};

TEST_F(ListAndScanTest, ACandidateIsTestedWhileItsListingStillRuns) {
  const std::wstring tree = root / L"tree";
  for (int i = 0; i < 3000; ++i) putFile(tree, L"f" + std::to_wstring(i) + L".txt", i == 0 ? "hit" : "miss");
  SearchInputs inputs;
  inputs.folder = toUtf16(tree);
  inputs.filePatterns = u"*.txt";
  inputs.subfolders = 1;
  inputs.searchText = u"hit";
  const SearchRequest request = capturedRequest(inputs);
  const std::vector<ListingCommand> commands = listingCommands(request, list);
  ASSERT_EQ(commands.size(), 1u);
  for (const bool emptyText : {true, false}) {
    SCOPED_TRACE(emptyText ? "empty text" : "a text");
    SearchRequest asked = request;
    if (emptyText) {
      asked.searchText.clear();
      asked.typedSearchText.clear();
    }
    writeFile(list, "");
    FirstRowWatch watch;
    listAndScan(asked, makeNeedle(asked), list, 0, commands, systemCodePageFacts(), watch);
    EXPECT_EQ(watch.rows.size(), emptyText ? 3000u : 1u);
    EXPECT_TRUE(watch.listingRanAtFirstRow) << "the first row waited for the whole listing";
  }
  EXPECT_EQ(runningChildren(GetCurrentProcessId()), 0);
}

TEST_F(ListAndScanTest, ALineWrittenInTwoPiecesIsOneCandidate) {
  RowCollector rows;
  // The first break falls inside a name: a reader that took the unfinished end for a line would
  // report C:\da.
  const Rows got =
      listAndScanWith(requestOf(true), list, {writerCommand(list, {L"C:\\da", L"ta\\a.txt\\n", L"C:\\b.txt"})}, rows);
  EXPECT_EQ(got, (Rows{L"C:\\data\\a.txt", L"C:\\b.txt"})) << "a last line without a line break counts";
}

TEST_F(ListAndScanTest, EachCommandsPartJoinsItsOwnFolder) {
  RowCollector rows;
  // The second command ends without a line break. Its last line must be closed at the end of its
  // part, or it would run into the next as c.txtd.txt and lose its folder.
  const Rows got =
      listAndScanWith(requestOf(false), list,
                      {writerCommand(list, {L"a.txt\\nb", L".txt\\n"}, L"C:\\one"),
                       writerCommand(list, {L"c.txt"}, L"C:\\two"), writerCommand(list, {L"d.txt\\n"}, L"C:\\three")},
                      rows);
  EXPECT_EQ(got, (Rows{L"C:\\one\\a.txt", L"C:\\one\\b.txt", L"C:\\two\\c.txt", L"C:\\three\\d.txt"}));
}

TEST_F(ListAndScanTest, OnlyThisSearchsLinesAreRead) {
  writeFile(list, listFileBytes("C:\\stale.txt\r\n"));
  // The offset counts bytes, not characters: the 14 characters of the stale line take 28.
  const std::uint64_t from = readFile(list)->size();
  RowCollector rows;
  EXPECT_EQ(listAndScanWith(requestOf(true), list, {writerCommand(list, {L"C:\\fresh.txt\\n"})}, rows, from),
            Rows{L"C:\\fresh.txt"});
}

// The UTF-16 list has no end-of-file mark: U+001A is a character of a name,
// and ends neither its line nor any part.
TEST_F(ListAndScanTest, ACtrlZInTheListEndsNoPart) {
  RowCollector rows;
  EXPECT_EQ(listAndScanWith(
                requestOf(true), list,
                {writerCommand(list, {L"C:\\a.txt\\n^ZC:\\b.txt\\n"}), writerCommand(list, {L"C:\\c.txt\\n"})}, rows),
            (Rows{L"C:\\a.txt", L"\u001AC:\\b.txt", L"C:\\c.txt"}));
}

// Asks to stop once the first row is in.
struct StopAtFirstRow final : ResultSink {
  void clearResults() override {}
  void addResult(const std::wstring& path) override { rows.push_back(path); }
  bool stopRequested() override { return !rows.empty(); }
  Rows rows;
};

TEST_F(ListAndScanTest, AStopEndsTheRunningCommandAndStartsNoOther) {
  const std::wstring marker = root / L"second.txt";
  SetEnvironmentVariableW(L"KESTRUNE_PIECE_PAUSE", L"20000");
  StopAtFirstRow sink;
  const ULONGLONG start = GetTickCount64();
  listAndScan(requestOf(true), SearchNeedle{}, list, 0,
              {writerCommand(list, {L"C:\\first.txt\\n", L"C:\\late.txt\\n"}), writerCommand(marker, {L"started"})},
              systemCodePageFacts(), sink);
  SetEnvironmentVariableW(L"KESTRUNE_PIECE_PAUSE", nullptr);
  EXPECT_EQ(sink.rows, Rows{L"C:\\first.txt"});
  EXPECT_LT(GetTickCount64() - start, 20000u) << "the running command was waited out";
  EXPECT_EQ(runningChildren(GetCurrentProcessId()), 0) << "no interpreter is left running";
  EXPECT_FALSE(fileExists(marker)) << "no further command started";
}

// Asks to stop a while after the first row, whether or not a line has come
// since.
struct StopSoonAfterTheFirstRow final : ResultSink {
  void clearResults() override {}
  void addResult(const std::wstring& path) override {
    if (rows.empty()) firstRowAt = GetTickCount64();
    rows.push_back(path);
  }
  // The row test comes first because firstRowAt is still 0 until then, which would make the
  // elapsed time huge. With a pause of 20000 ms, the 300 ms run out while no new line is coming.
  bool stopRequested() override { return !rows.empty() && GetTickCount64() - firstRowAt >= 300; }
  Rows rows;
  ULONGLONG firstRowAt = 0;
};

TEST_F(ListAndScanTest, AStopWhileTheInterpreterIsSilentEndsItAtOnce) {
  SetEnvironmentVariableW(L"KESTRUNE_PIECE_PAUSE", L"20000");
  StopSoonAfterTheFirstRow sink;
  listAndScan(requestOf(true), SearchNeedle{}, list, 0,
              {writerCommand(list, {L"C:\\first.txt\\n", L"C:\\late.txt\\n"})}, systemCodePageFacts(), sink);
  const ULONGLONG stoppedAfter = GetTickCount64() - sink.firstRowAt;
  SetEnvironmentVariableW(L"KESTRUNE_PIECE_PAUSE", nullptr);
  EXPECT_EQ(sink.rows, Rows{L"C:\\first.txt"});
  EXPECT_LT(stoppedAfter, 5000u) << "the stop waited for the interpreter's next line";
  EXPECT_EQ(runningChildren(GetCurrentProcessId()), 0) << "no interpreter is left running";
}

}  // namespace
