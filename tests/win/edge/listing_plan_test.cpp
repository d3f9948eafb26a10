// What the listing plans for a folder on the file system: where it is at
// fault, and how a subfolder whose name ends in a dot is listed as itself.
#include <gtest/gtest.h>

#include <windows.h>

#include <vector>

#include "engine/listing/folder_forms.h"
#include "engine/listing/listing.h"
#include "engine/listing/search_request.h"
#include "harness/files.h"
#include "harness/temp_folder.h"
#include "platform/environment_variable.h"
#include "platform/utf16.h"

namespace {

SearchRequest requestIn(const std::wstring& folder) {
  return requestFrom(
      {.caseSensitive = 0, .subfolders = 0, .searchText = u"hit", .filePatterns = u"*.txt", .folder = toUtf16(folder)});
}

std::vector<RefusalReason> folderFaultsOf(const std::wstring& folder) {
  std::vector<RefusalReason> reasons;
  for (const SearchRefusal& refusal : folderRefusals(folderFormsOf(requestIn(folder)), isEnvironmentVariable))
    reasons.push_back(refusal.reason);
  return reasons;
}

// A folder of 258 characters leaves no room for a name of one: folder\x
// has 260, which the interpreter cannot open. The folder is at fault, not
// the pattern; one of 257 is sound. Spelled in its short form throughout,
// so that no shorter form of it can be listed instead.
TEST(ListingPlanTest, AFolderThatLeavesNoRoomForANameIsAtFault) {
  const TempFolder root;
  const std::wstring base = shortFormOf(root.path());
  ASSERT_FALSE(base.empty());
  for (const std::size_t length : {257u, 258u}) {
    SCOPED_TRACE(length);
    std::vector<std::size_t> names;
    std::size_t reached = base.size();
    while (reached + 9 < length) {
      names.push_back(8);
      reached += 9;
    }
    names.push_back(length - reached - 1);
    const std::wstring deep = makeNestedFolders(base, names);
    ASSERT_EQ(deep.size(), length) << "made to the length";
    ASSERT_EQ(shortFormOf(deep), deep) << "no shorter form";
    if (length == 258u)
      EXPECT_EQ(folderFaultsOf(deep), std::vector{RefusalReason::FolderTooLong});
    else
      EXPECT_TRUE(folderFaultsOf(deep).empty());
    removeTree(base + L"\\" + deep.substr(base.size() + 1, names.front()));
  }
}

// A dotted subfolder that has no short form (here, none at all: it went
// while the listing ran) is passed over as the pattern of its own path,
// with the pattern's entry pattern; the others are listed.
TEST(ListingPlanTest, ADottedSubfolderWithoutAShortFormIsNamedByItsPath) {
  const TempFolder root;
  const std::u16string gone = toUtf16(root / L"gone.");
  const std::u16string sub = toUtf16(root.path());  // no dot, but a folder that is there
  const ListingCommand found{
      .commandLine = {}, .listedFolder = {}, .pattern = u"docs\\*.txt", .patternIndex = 2, .entryPattern = u"*.txt"};
  const ListingPlan plan = dottedSubfolderListings({gone, sub}, found, RecursiveSwitches, root / L"kestrune_dir.txt");
  ASSERT_EQ(plan.skipped.size(), 1u);
  EXPECT_EQ(plan.skipped[0].pattern, gone + u"\\*.txt");
  EXPECT_EQ(plan.skipped[0].problem, PatternProblem::FolderUnspellable);
  ASSERT_EQ(plan.commands.size(), 1u);
  EXPECT_EQ(plan.commands[0].pattern, u"docs\\*.txt") << "the pattern as typed, for what is told of it";
  EXPECT_EQ(plan.commands[0].patternIndex, 2u);
  EXPECT_EQ(plan.commands[0].entryPattern, u"*.txt");
  EXPECT_EQ(plan.commands[0].listedFolder.spelled, sub);
}

}  // namespace
