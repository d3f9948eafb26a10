#include "engine/listing_rules.h"

#include <gtest/gtest.h>

namespace {

SearchRequest request(std::string folder, std::int32_t subfolders) {
  SearchRequest r;
  r.folder = std::move(folder);
  r.subfolders = subfolders;
  r.listingSwitches = std::string(listingSwitchesFor(subfolders));
  return r;
}

TEST(NormalizeFolder, DropsTrailingBackslashesOnly) {
  const struct {
    const char* typed;
    const char* normalised;
  } cases[] = {
      {"", ""},
      {"\\", ""},
      {"\\\\\\", ""},
      {"C:\\", "C:"},
      {"C:\\data\\\\", "C:\\data"},
      {"C:\\data", "C:\\data"},
      {"\\\\server\\share\\docs\\", "\\\\server\\share\\docs"},  // a network path keeps its leading pair
      {"\\data", "\\data"},                                      // root-relative stays root-relative
      {"C:\\data\\ ", "C:\\data\\ "},                            // a blank after the backslash stops it
      {"C:/data/", "C:/data/"},                                  // forward slashes are not backslashes
      {"a\\\\b\\", "a\\\\b"},
  };
  for (const auto& c : cases) EXPECT_EQ(normalizeFolder(c.typed), c.normalised) << '"' << c.typed << '"';
}

TEST(SplitPatterns, EverySpaceSeparatesAndEmptyFieldsStay) {
  using List = std::vector<std::string>;
  const struct {
    const char* text;
    List patterns;
  } cases[] = {
      {"*.bas *.txt", {"*.bas", "*.txt"}},
      {"*.txt", {"*.txt"}},
      {"", {""}},
      {" ", {"", ""}},
      {"a  b", {"a", "", "b"}},
      {" a", {"", "a"}},
      {"a ", {"a", ""}},
      {"a\tb", {"a\tb"}},  // a tab does not separate
  };
  for (const auto& c : cases) EXPECT_EQ(splitPatterns(c.text), c.patterns) << '"' << c.text << '"';
}

TEST(ListingSwitches, AreExactTexts) {
  EXPECT_EQ(listingSwitchesFor(0), " /b ");
  EXPECT_EQ(listingSwitchesFor(1), " /b  /s ");
  EXPECT_EQ(listingSwitchesFor(-7), " /b  /s ");  // any non-zero value means set
}

TEST(BuildListingCommand, ComposesTheExactCommand) {
  const char* list = "Z:\\k\\kestrune_dir.txt";
  const struct {
    const char* folder;
    int subfolders;
    const char* pattern;
    const char* command;
  } cases[] = {
      {"C:\\data", 0, "*.txt", "cmd /C Dir \"C:\\data\\*.txt\" /b  >> \"Z:\\k\\kestrune_dir.txt\""},
      {"C:\\data", 1, "*.txt", "cmd /C Dir \"C:\\data\\*.txt\" /b  /s  >> \"Z:\\k\\kestrune_dir.txt\""},
      {"", 0, "*.txt", "cmd /C Dir \"\\*.txt\" /b  >> \"Z:\\k\\kestrune_dir.txt\""},
      {"C:\\data", 0, "", "cmd /C Dir \"C:\\data\\\" /b  >> \"Z:\\k\\kestrune_dir.txt\""},
      {"C:\\a & b|c<d>", 0, "x&y", "cmd /C Dir \"C:\\a & b|c<d>\\x&y\" /b  >> \"Z:\\k\\kestrune_dir.txt\""},
  };
  for (const auto& c : cases) {
    const auto command = buildListingCommand(request(c.folder, c.subfolders), c.pattern, list);
    ASSERT_TRUE(command.has_value()) << c.folder;
    EXPECT_EQ(*command, c.command);
  }
}

TEST(BuildListingCommand, RefusesADoubleQuoteInFolderOrPattern) {
  const char* list = "Z:\\k\\kestrune_dir.txt";
  EXPECT_FALSE(buildListingCommand(request("C:\\da\"ta", 0), "*.txt", list).has_value());
  EXPECT_FALSE(buildListingCommand(request("C:\\data", 1), "\"&calc&\"", list).has_value());
  EXPECT_FALSE(buildListingCommand(request("\"", 0), "", list).has_value());
}

TEST(ComposeCandidatePath, BareNamesJoinTheFolderFullPathsStayAsTheyAre) {
  EXPECT_EQ(composeCandidatePath(request("C:\\data", 0), "a.txt"), "C:\\data\\a.txt");
  EXPECT_EQ(composeCandidatePath(request("C:\\data", 0), ""), "C:\\data\\");
  EXPECT_EQ(composeCandidatePath(request("", 0), "a.txt"), "\\a.txt");
  EXPECT_EQ(composeCandidatePath(request("C:\\data", 1), "C:\\data\\sub\\a.txt"), "C:\\data\\sub\\a.txt");
  EXPECT_EQ(composeCandidatePath(request("C:\\data", 1), ""), "");
  // Only the exact bare switch text joins; anything else is taken as full paths.
  SearchRequest odd = request("C:\\data", 0);
  odd.listingSwitches = " /B ";
  EXPECT_EQ(composeCandidatePath(odd, "a.txt"), "a.txt");
}

}  // namespace
