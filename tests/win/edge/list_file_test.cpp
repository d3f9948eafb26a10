// The list file's life cycle against the real file functions.
#include <gtest/gtest.h>

#include <windows.h>

#include <thread>

#include "engine/listing/list_file.h"
#include "engine/listing/listing.h"
#include "engine/scan/candidate_check.h"
#include "engine/scan/scan.h"
#include "engine/scan/search.h"
#include "harness/files.h"
#include "harness/row_collector.h"
#include "harness/temp_folder.h"
#include "platform/held_file_lock.h"
#include "platform/system_code_page.h"
#include "platform/unique_handle.h"
#include "platform/utf16.h"

namespace {

using Rows = std::vector<std::string>;

Rows scan(const std::wstring& listFile, std::uint64_t from, const std::string& needle = "") {
  SearchInputs inputs;
  inputs.subfolders = 1;
  inputs.caseSensitive = 1;
  const SearchRequest request = capturedRequest(inputs);
  RowCollector rows;
  const SearchNeedle searched{toUtf16(toWide(needle)), needle, true};
  scanListFile(request, searched, listFile, from, systemCodePageFacts(), rows);
  return rows.ansiRows();
}

TEST(ListFileTest, AStaleFileIsRemovedWhateverItsAttributes) {
  TempFolder root;
  const std::wstring list = root / L"kestrune_dir.txt";
  writeFile(list, listFileBytes("old\r\n"));
  // DeleteFileW refuses a read-only file, so the removal has to deal with the attributes too.
  SetFileAttributesW(list.c_str(), FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
  EXPECT_EQ(removeStaleListFile(list), 0u);
  EXPECT_FALSE(fileExists(list));
}

TEST(ListFileTest, AFileThatCannotBeRemovedIsReadOnlyFromItsOldEnd) {
  TempFolder root;
  const std::wstring list = root / L"kestrune_dir.txt";
  writeFile(list, listFileBytes("old-1\r\nold-2\r\n"));
  std::uint64_t from = 0;
  {
    // Held open by another program that lets others read and write, not delete.
    const UniqueHandle holder(CreateFileW(list.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                          OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(holder);
    from = removeStaleListFile(list);
    // Two lines of 7 characters with their breaks, at two bytes each: 2 x 7 x 2 = 28.
    EXPECT_EQ(from, 28u);
    ASSERT_TRUE(fileExists(list));
  }
  // The old bytes are written back in front, so the new line starts exactly at the returned
  // offset.
  writeFile(list, readFile(list).value() + listFileBytes("new\r\n"));
  EXPECT_EQ(scan(list, from), Rows{"new"});
  // The old lines are still in the file; only the offset keeps them out of the scan above.
  EXPECT_EQ(scan(list, 0), (Rows{"old-1", "old-2", "new"}));
}

TEST(ListFileTest, AFileDeletedWhileHeldWithDeleteSharingIsReadOnlyPastItsOldEnd) {
  TempFolder root;
  const std::wstring list = root / L"kestrune_dir.txt";
  writeFile(list, listFileBytes("old-1\r\nold-2\r\n"));
  // Another program lets others read, write and delete it. Windows then only
  // marks it for deletion; Wine keeps it until that program lets go.
  const HANDLE holder = CreateFileW(list.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(holder, INVALID_HANDLE_VALUE);
  const std::uint64_t from = removeStaleListFile(list);
  // Still there, the old lines are not this search's; gone, or going, a fresh
  // file begins at 0.
  EXPECT_EQ(from, fileExists(list) ? 28u : 0u);
  // A deletion still pending completes when the last handle closes, so this comes before the
  // temporary folder is cleared away.
  CloseHandle(holder);
}

// A second holder, on a thread of its own with a handle of its own: says
// when it holds the lock, then holds it until told to let go.
struct SecondHolder {
  // First member, so that SecondHolder{path} sets it and leaves the rest at their defaults.
  std::wstring path;
  // Manual-reset, so the signal stays up even if it comes before anyone waits.
  HANDLE holding = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  HANDLE letGo = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  // Written before holding is signalled and to be read only after that wait, which orders the two
  // threads.
  bool held = false;

  static DWORD WINAPI run(void* data) {
    auto& self = *static_cast<SecondHolder*>(data);
    const HeldFileLock lock(self.path, {});
    self.held = lock.held();
    SetEvent(self.holding);
    // The limit lets the thread end even if the signal never comes.
    WaitForSingleObject(self.letGo, 10000);
    return 0;
  }
};

TEST(ListFileTest, ASecondHolderOfTheLockWaitsForTheFirst) {
  TempFolder root;
  SecondHolder second{root / L"kestrune_dir.lock"};
  HANDLE thread = nullptr;
  {
    const HeldFileLock first(second.path, {});
    ASSERT_TRUE(first.held());
    thread = CreateThread(nullptr, 0, &SecondHolder::run, &second, 0, nullptr);
    ASSERT_NE(thread, nullptr);
    // A timeout is the success here: the first lock is still held until the block ends.
    EXPECT_EQ(WaitForSingleObject(second.holding, 300), static_cast<DWORD>(WAIT_TIMEOUT)) << "it did not wait";
  }
  EXPECT_EQ(WaitForSingleObject(second.holding, 10000), WAIT_OBJECT_0) << "it holds it once the first lets go";
  EXPECT_TRUE(second.held);
  SetEvent(second.letGo);
  // The thread uses the struct and its events, so it must be finished before the handles are
  // closed.
  WaitForSingleObject(thread, 10000);
  CloseHandle(thread);
  CloseHandle(second.holding);
  CloseHandle(second.letGo);
}

TEST(ListFileTest, TheWaitForAnotherCopysHoldEndsWhenAskedTo) {
  TempFolder root;
  const std::wstring app = root / L"app";
  makeFolder(app);
  const HeldFileLock other(app + L"\\kestrune_dir.lock", {});
  ASSERT_TRUE(other.held());
  int asked = 0;
  // The third question answers yes: asked goes 1, 2, 3, and the wait ends without the lock.
  const HeldFileLock waiting(app + L"\\kestrune_dir.lock", [&asked] { return ++asked == 3; });
  EXPECT_FALSE(waiting.held());
  EXPECT_TRUE(waiting.stopped());
  EXPECT_EQ(asked, 3) << "asked again at each look";
}

TEST(ListFileTest, AFolderAtTheListPathGivesNoLines) {
  TempFolder root;
  const std::wstring list = root / L"kestrune_dir.txt";
  makeFolder(list);
  EXPECT_EQ(removeStaleListFile(list), 0u);
  EXPECT_TRUE(fileExists(list)) << "a folder is never deleted";
  EXPECT_TRUE(scan(list, 0).empty());
}

TEST(ListFileTest, CandidatesAreReadWholeAndNothingIsCreated) {
  TempFolder root;
  const std::wstring list = root / L"kestrune_dir.txt";
  const std::wstring big = root / L"big.bin";
  // The needle straddles two reading pieces, behind NULs and binary bytes.
  std::string bytes(CandidatePieceSize - 3, '\0');
  bytes[7] = '\xff';
  // The text starts 3 bytes before the end of the first piece, so "nee" lies in one and "dle" in
  // the next.
  bytes += "needle";
  writeFile(big, bytes);
  // A near miss: the file ends one letter short of the needle and must not match.
  writeFile(root / L"near.bin", std::string(CandidatePieceSize * 2, 'n') + "needl");
  // Besides the match and the near miss, the list names a missing file and a folder; neither may
  // give a row or stop the scan.
  writeFile(list, utf16Bytes(big + L"\r\n" + root / L"near.bin" + L"\r\n" + root / L"missing.bin" + L"\r\n" +
                             root.path() + L"\r\n"));
  EXPECT_EQ(scan(list, 0, "needle"), Rows{toAnsi(big)});
  EXPECT_FALSE(fileExists(root / L"missing.bin"));
}

// Indexers, sync clients and virus scanners open a fresh file for a moment.
TEST(ListFileTest, AListFileHeldOpenForAMomentIsStillRead) {
  TempFolder root;
  const std::wstring list = root / L"kestrune_dir.txt";
  writeFile(list, listFileBytes("a\r\nb\r\n"));
  constexpr DWORD All = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
  const struct {
    const char* name;
    DWORD access;
    DWORD share;
  } holders[] = {
      {"reading, sharing reading", GENERIC_READ, FILE_SHARE_READ},
      {"reading, sharing nothing", GENERIC_READ, 0},
      {"writing, sharing everything", GENERIC_WRITE, All},
  };
  for (const auto& h : holders) {
    SCOPED_TRACE(h.name);
    // Opened before the thread starts, so the scan is sure to meet the file held. The third holder
    // shares everything, yet its write access still shuts out a reader that does not share
    // writing.
    const HANDLE held = CreateFileW(list.c_str(), h.access, h.share, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    std::thread holder([held] {
      Sleep(300);  // how long the other program keeps it
      CloseHandle(held);
    });
    EXPECT_EQ(scan(list, 0), (Rows{"a", "b"}));
    // A thread still joinable when destroyed ends the program, and the next holder needs the file
    // free again.
    holder.join();
  }
}

TEST(ListFileTest, AListFileHeldOpenForGoodGivesNoLinesAndNoHang) {
  TempFolder root;
  const std::wstring list = root / L"kestrune_dir.txt";
  writeFile(list, listFileBytes("a\r\n"));
  // Sharing nothing for the whole scan: the retries that help with a short hold must come to an
  // end here.
  const HANDLE held = CreateFileW(list.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  EXPECT_TRUE(scan(list, 0).empty());
  CloseHandle(held);
}

}  // namespace
