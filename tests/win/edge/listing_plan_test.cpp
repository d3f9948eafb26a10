// What the listing plans for a folder on the file system: how a subfolder
// whose name ends in a dot is listed as itself.
#include <gtest/gtest.h>

#include <windows.h>

#include <vector>

#include "engine/listing/listing.h"
#include "harness/temp_folder.h"
#include "platform/utf16.h"

namespace {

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
