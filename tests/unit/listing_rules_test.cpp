#include "engine/listing_rules.h"

#include <gtest/gtest.h>

#include "engine/search_request.h"
#include "support/code_pages.h"

namespace {

// The rules must answer alike for ASCII text in every kind of code page.
const CodePageFacts AllKinds[] = {CodePageFacts{}, shiftJisFacts(), utf8Facts()};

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
  for (const CodePageFacts& facts : AllKinds)
    for (const auto& c : cases) EXPECT_EQ(normalizeFolder(c.typed, facts), c.normalised) << '"' << c.typed << '"';
}

// Shift-JIS folder names whose last byte is 0x5C (U+767A U+8868, katakana
// SO, U+5341, U+80FD, U+4E88).
TEST(NormalizeFolder, ADoubleByteCharacterEndingIn0x5CIsNoBackslash) {
  const CodePageFacts sjis = shiftJisFacts();
  const struct {
    std::string typed;
    std::string normalised;
  } cases[] = {
      {"C:\\\x94\xAD\x95\x5C", "C:\\\x94\xAD\x95\x5C"},
      {"C:\\\x94\xAD\x95\x5C\\", "C:\\\x94\xAD\x95\x5C"},
      {"C:\\\x94\xAD\x95\x5C\\\\\\", "C:\\\x94\xAD\x95\x5C"},
      {"C:\\\x83\x5C", "C:\\\x83\x5C"},
      {"\x8F\x5C\x94\x5C\x97\x5C", "\x8F\x5C\x94\x5C\x97\x5C"},
      {"\x95\x5C", "\x95\x5C"},
      {"\\\\server\\\x95\x5C\\", "\\\\server\\\x95\x5C"},
      // A full-width equals sign is two lead-byte values: the backslash after it is one of its own.
      {"C:\\\x81\x81\\", "C:\\\x81\x81"},
      {"C:\\\x81\x81\x95\x5C", "C:\\\x81\x81\x95\x5C"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(normalizeFolder(c.typed, sjis), c.normalised) << testing::PrintToString(c.typed);
  // In a single-byte code page 0x95 is a character of its own (a bullet in
  // cp1252), and the backslash after it goes.
  EXPECT_EQ(normalizeFolder("C:\\\x95\x5C", CodePageFacts{}), "C:\\\x95");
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
  for (const CodePageFacts& facts : AllKinds)
    for (const auto& c : cases) {
      const auto command = buildListingCommand(request(c.folder, c.subfolders), c.pattern, list, facts);
      ASSERT_TRUE(command.has_value()) << c.folder;
      EXPECT_EQ(*command, c.command);
    }
}

TEST(BuildListingCommand, RefusesADoubleQuoteInFolderOrPattern) {
  const char* list = "Z:\\k\\kestrune_dir.txt";
  for (const CodePageFacts& facts : AllKinds) {
    EXPECT_FALSE(buildListingCommand(request("C:\\da\"ta", 0), "*.txt", list, facts).has_value());
    EXPECT_FALSE(buildListingCommand(request("C:\\data", 1), "\"&calc&\"", list, facts).has_value());
    EXPECT_FALSE(buildListingCommand(request("\"", 0), "", list, facts).has_value());
  }
}

TEST(BuildListingCommand, DoubleByteTextKeepsItsSecondBytesAndStillRefusesEveryQuote) {
  const char* list = "Z:\\k\\kestrune_dir.txt";
  const CodePageFacts sjis = shiftJisFacts();
  // U+8868 ends in 0x5C, katakana A in "A": the path is passed on byte for byte.
  EXPECT_EQ(buildListingCommand(request("C:\\\x95\x5C", 0), "\x83\x41*.txt", list, sjis),
            "cmd /C Dir \"C:\\\x95\x5C\\\x83\x41*.txt\" /b  >> \"Z:\\k\\kestrune_dir.txt\"");
  // No double-byte character has a quote for its second byte: after a lead
  // byte, a quote still ends the quoted path.
  EXPECT_FALSE(buildListingCommand(request("C:\\\x95\"", 0), "*.txt", list, sjis).has_value());
  EXPECT_FALSE(buildListingCommand(request("C:\\data", 0), "\x81\"&calc&\"", list, sjis).has_value());
  EXPECT_FALSE(buildListingCommand(request("C:\\\x95\x5C", 0), "\x95\x5C\"", list, sjis).has_value());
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

TEST(ComposeCandidatePath, AFolderEndingInADoubleByteCharacterKeepsIt) {
  const CodePageFacts sjis = shiftJisFacts();
  SearchInputs inputs;
  inputs.folder = "C:\\\x94\xAD\x95\x5C\\";  // U+767A U+8868, typed with a backslash
  const SearchRequest bare = requestFrom(inputs, sjis);
  EXPECT_EQ(bare.folder, "C:\\\x94\xAD\x95\x5C");
  EXPECT_EQ(composeCandidatePath(bare, "a.txt"), "C:\\\x94\xAD\x95\x5C\\a.txt");
  EXPECT_EQ(composeCandidatePath(bare, "\x83\x5C.txt"), "C:\\\x94\xAD\x95\x5C\\\x83\x5C.txt");
  inputs.folder = "C:\\\x94\xAD\x95\x5C";
  EXPECT_EQ(composeCandidatePath(requestFrom(inputs, sjis), "a.txt"), "C:\\\x94\xAD\x95\x5C\\a.txt");
  inputs.subfolders = 1;
  EXPECT_EQ(composeCandidatePath(requestFrom(inputs, sjis), "C:\\\x94\xAD\x95\x5C\\a.txt"),
            "C:\\\x94\xAD\x95\x5C\\a.txt");
}

}  // namespace
