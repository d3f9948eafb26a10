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

// The window's conversion put the code page's default character "?" where
// it could not spell a character: "D:\?ód?" for "D:\Łódź". A "?" typed as
// such is a wildcard and stays one.
TEST(BuildListingCommand, RefusesAFolderOrPatternTheCodePageCouldNotSpell) {
  const char* list = "Z:\\k\\kestrune_dir.txt";
  using Listed = std::vector<std::string>;
  const struct {
    const char* name;
    std::string folder;
    std::vector<std::size_t> folderStandIns;
    std::string patterns;
    std::vector<std::size_t> patternStandIns;
    Listed listed;  // the patterns that build a command
  } cases[] = {
      {"all spelled", "D:\\?d?", {}, "*.txt a?.bas", {}, {"*.txt", "a?.bas"}},
      {"a stand-in in the folder", "D:\\?\xF3\x64?", {3, 6}, "*.txt *.bas", {}, {}},
      {"a stand-in after the folder's last backslash", "D:\\data\\?\\", {8}, "*.txt", {}, {}},
      {"a stand-in in the second pattern", "D:\\data", {}, "*.txt a?b.txt *.bas", {7}, {"*.txt", "*.bas"}},
      {"stand-ins in the first and last patterns", "D:\\data", {}, "?.txt *.bas x?", {0, 13}, {"*.bas"}},
      {"a typed ? beside a stand-in", "D:\\data", {}, "?.txt ?.txt", {6}, {"?.txt"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SearchInputs inputs;
    inputs.folder = c.folder;
    inputs.folderStandIns = c.folderStandIns;
    inputs.filePatterns = c.patterns;
    inputs.filePatternsStandIns = c.patternStandIns;
    const SearchRequest r = requestFrom(inputs);
    Listed listed;
    const std::vector<std::string> patterns = splitPatterns(r.filePatterns);
    for (std::size_t i = 0; i < patterns.size(); ++i)
      if (patternSpelled(r, i) && buildListingCommand(r, patterns[i], list)) listed.push_back(patterns[i]);
    EXPECT_EQ(listed, c.listed);
  }
}

TEST(RequestFrom, TellsWhetherTheSearchTextWasSpelled) {
  SearchInputs inputs;
  inputs.searchText = "L?d?";
  EXPECT_TRUE(requestFrom(inputs).searchTextSpelled) << "a typed ? is a ?";
  inputs.searchTextStandIns = {0, 3};
  EXPECT_FALSE(requestFrom(inputs).searchTextSpelled);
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
