// The list file's life cycle against the real file functions.
#include <gtest/gtest.h>

#include <windows.h>

#include "engine/listing.h"
#include "engine/scan.h"
#include "harness/files.h"
#include "harness/temp_folder.h"
#include "platform/system_code_page.h"
#include "platform/unique_handle.h"

namespace {

using Rows = std::vector<std::string>;

Rows scan(const std::string& listFile, std::uint64_t from, const std::string& needle = "") {
  SearchRequest request;
  request.listingSwitches = " /b  /s ";
  request.caseSensitive = 1;
  Rows rows;
  scanListFile(request, needle, listFile, from, systemCodePageFacts(),
               [&](const std::string& path) { rows.push_back(path); });
  return rows;
}

TEST(ListFileTest, AStaleFileIsRemovedWhateverItsAttributes) {
  TempFolder root;
  const std::wstring list = root / L"kestrune_dir.txt";
  writeFile(list, "old\r\n");
  SetFileAttributesW(list.c_str(), FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
  EXPECT_EQ(removeStaleListFile(toAnsi(list)), 0u);
  EXPECT_FALSE(fileExists(list));
}

TEST(ListFileTest, AFileThatCannotBeRemovedIsReadOnlyFromItsOldEnd) {
  TempFolder root;
  const std::wstring list = root / L"kestrune_dir.txt";
  writeFile(list, "old-1\r\nold-2\r\n");
  std::uint64_t from = 0;
  {
    // Held open by another program that lets others read and write, not delete.
    const UniqueHandle holder(CreateFileW(list.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                          OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(holder);
    from = removeStaleListFile(toAnsi(list));
    EXPECT_EQ(from, 14u);
    ASSERT_TRUE(fileExists(list));
  }
  writeFile(list, readFile(list).value() + "new\r\n");
  EXPECT_EQ(scan(toAnsi(list), from), Rows{"new"});
  EXPECT_EQ(scan(toAnsi(list), 0), (Rows{"old-1", "old-2", "new"}));
}

TEST(ListFileTest, AFolderAtTheListPathGivesNoLines) {
  TempFolder root;
  const std::wstring list = root / L"kestrune_dir.txt";
  makeFolder(list);
  EXPECT_EQ(removeStaleListFile(toAnsi(list)), 0u);
  EXPECT_TRUE(fileExists(list)) << "a folder is never deleted";
  EXPECT_TRUE(scan(toAnsi(list), 0).empty());
}

TEST(ListFileTest, CandidatesAreReadWholeAndNothingIsCreated) {
  TempFolder root;
  const std::wstring list = root / L"kestrune_dir.txt";
  const std::wstring big = root / L"big.bin";
  // The needle straddles two reading pieces, behind NULs and binary bytes.
  std::string bytes(CandidatePieceSize - 3, '\0');
  bytes[7] = '\xff';
  bytes += "needle";
  writeFile(big, bytes);
  writeFile(root / L"near.bin", std::string(CandidatePieceSize * 2, 'n') + "needl");
  writeFile(list, toAnsi(big) + "\r\n" + toAnsi(root / L"near.bin") + "\r\n" + toAnsi(root / L"missing.bin") + "\r\n" +
                      toAnsi(root.path()) + "\r\n");
  EXPECT_EQ(scan(toAnsi(list), 0, "needle"), Rows{toAnsi(big)});
  EXPECT_FALSE(fileExists(root / L"missing.bin"));
}

}  // namespace
