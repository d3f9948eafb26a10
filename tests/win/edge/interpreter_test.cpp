// The command interpreter that the listing runs, and what happens without one.
#include <gtest/gtest.h>

#include <windows.h>

#include <optional>

#include "engine/listing/listing.h"
#include "engine/scan/search.h"
#include "harness/files.h"
#include "harness/import_patch.h"
#include "harness/row_collector.h"
#include "harness/temp_folder.h"
#include "platform/file_path.h"
#include "platform/system_code_page.h"
#include "platform/utf16.h"

namespace {

// Makes GetSystemDirectoryW fail through an import patch and checks that no listing command runs
// and that a search reports a refusal instead of rows. The patch lasts for the inner block; after
// it the same request must list its files. This sink turns a row into a test failure and keeps the
// refusal for the checks.
struct RefusalCollector final : ResultSink {
  void clearResults() override {}
  void addResult(const std::wstring&) override { ADD_FAILURE() << "no row without an interpreter"; }
  void searchRefused(const SearchRefusal& why) override { refusal = why; }
  std::optional<SearchRefusal> refusal;
};

// Zero is how GetSystemDirectoryW reports failure, with the cause left in the last error.
UINT WINAPI noSystemFolder(LPWSTR, UINT) {
  SetLastError(ERROR_ACCESS_DENIED);
  return 0;
}

TEST(InterpreterTest, WithoutTheSystemFolderNoListingRunsAtAll) {
  TempFolder root;
  const std::wstring data = root / L"data";
  makeFolder(data);
  writeFile(data + L"\\a.txt", "hit");
  const std::wstring list = root / L"kestrune_dir.txt";
  SearchInputs inputs;
  inputs.folder = toUtf16(data);
  // The pattern given twice makes two commands, so a.txt is expected twice in the list.
  inputs.filePatterns = u"*.txt *.txt";
  const SearchRequest request = capturedRequest(inputs);
  {
    const ImportPatch failing("GetSystemDirectoryW", reinterpret_cast<void*>(&noSystemFolder));
    ASSERT_TRUE(failing.applied());
    EXPECT_EQ(systemCommandInterpreter(), L"");
    runListingCommands(listingCommands(request, list));
    EXPECT_FALSE(fileExists(list)) << "no command may run, not even one lying at the root of the drive";
    // A search says why it did not run.
    RefusalCollector sink;
    runSearch(inputs, sink);
    // Must stop the test when empty, since the next lines dereference it.
    ASSERT_TRUE(sink.refusal);
    EXPECT_EQ(sink.refusal->reason, RefusalReason::InterpreterNotStarted);
    EXPECT_NE(sink.refusal->systemError, 0u);
  }
  // With the system folder back, the same request lists.
  const std::wstring interpreter = systemCommandInterpreter();
  // The size test keeps the subtraction from wrapping below zero. For a path of 27 characters the
  // cut starts at 19 and leaves the last 8.
  EXPECT_EQ(interpreter.size() > 8 ? interpreter.substr(interpreter.size() - 8) : L"", L"\\cmd.exe");
  EXPECT_NE(interpreter[0], L'\\');
  const std::vector<ListingCommand> commands = listingCommands(request, list);
  ASSERT_EQ(commands.size(), 2u);
  runListingCommands(commands);
  EXPECT_EQ(readFile(list).value_or(""), listFileBytes("a.txt\r\na.txt\r\n"));
}

}  // namespace
