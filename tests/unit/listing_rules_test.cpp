#include "engine/listing_rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include "engine/search_request.h"
#include "support/code_pages.h"

namespace {

// The rules must answer alike for ASCII text in every kind of code page.
const CodePageFacts AllKinds[] = {CodePageFacts{}, shiftJisFacts(), utf8Facts()};
// ASCII text as UTF-16.
std::u16string u16(std::string_view ascii) { return std::u16string(ascii.begin(), ascii.end()); }

// The environment of these tests: OS and Path are set, nothing else.
bool definedHere(std::u16string_view name) {
  auto same = [name](std::string_view set) {
    return name.size() == set.size() && std::equal(set.begin(), set.end(), name.begin(), [](char a, char16_t b) {
             return b < 0x80 && std::toupper(static_cast<unsigned char>(a)) == std::toupper(static_cast<int>(b));
           });
  };
  return same("OS") || same("Path");
}

// The whole command line for an ASCII request, as the program composes it.
std::optional<std::u16string> commandLine(const SearchRequest& request, std::string_view pattern,
                                          std::string_view listFile,
                                          const IsVariableDefinedFn& isDefined = definedHere) {
  const std::optional<std::string> head = listingCommandHead(request, pattern, CodePageFacts{});
  if (!head) return std::nullopt;
  return listingCommandLine(u16(*head), u16(listFile), isDefined);
}

// The request a capture makes of these inputs, in code page 932 so that a
// folder ending in a double-byte character keeps it.
SearchRequest request(std::string folder, std::int32_t subfolders) {
  SearchInputs inputs;
  inputs.folder = std::move(folder);
  inputs.subfolders = subfolders;
  return requestFrom(inputs, shiftJisFacts());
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

TEST(SplitPatterns, SpacesSeparateAndOnlyABlankBoxGivesAnEmptyPattern) {
  using List = std::vector<std::string>;
  const struct {
    const char* text;
    List patterns;
  } cases[] = {
      {"*.bas *.txt", {"*.bas", "*.txt"}},
      {"*.txt", {"*.txt"}},
      {"", {""}},
      {" ", {""}},
      {"   ", {""}},
      {"a  b", {"a", "b"}},
      {"*.txt  *.log", {"*.txt", "*.log"}},
      {" a", {"a"}},
      {"a ", {"a"}},
      {"*.txt ", {"*.txt"}},
      {"  a   b  ", {"a", "b"}},
      {"a\tb", {"a\tb"}},  // a tab does not separate
      {"\t", {"\t"}},      // nor is it a blank
  };
  for (const auto& c : cases) EXPECT_EQ(splitPatterns(c.text), c.patterns) << '"' << c.text << '"';
}

TEST(ListingSwitches, AreExactTexts) {
  EXPECT_EQ(listingSwitchesFor(0), " /b ");
  EXPECT_EQ(listingSwitchesFor(1), " /b  /s ");
  EXPECT_EQ(listingSwitchesFor(-7), " /b  /s ");  // any non-zero value means set
}

TEST(ListingCommandHead, ComposesTheExactCommand) {
  const struct {
    const char* folder;
    int subfolders;
    const char* pattern;
    const char* head;
  } cases[] = {
      {"C:\\data", 0, "*.txt", "cmd /U /D /V:OFF /C Dir \"C:\\data\\*.txt\" /b  >> "},
      {"C:\\data", 1, "*.txt", "cmd /U /D /V:OFF /C Dir \"C:\\data\\*.txt\" /b  /s  >> "},
      {"", 0, "*.txt", "cmd /U /D /V:OFF /C Dir \"\\*.txt\" /b  >> "},
      {"C:\\data", 0, "", "cmd /U /D /V:OFF /C Dir \"C:\\data\\\" /b  >> "},
      {"C:\\a & b|c<d>", 0, "x&y", "cmd /U /D /V:OFF /C Dir \"C:\\a & b|c<d>\\x&y\" /b  >> "},
      {"C:\\wow!", 0, "!OS!.txt", "cmd /U /D /V:OFF /C Dir \"C:\\wow!\\!OS!.txt\" /b  >> "},
  };
  for (const CodePageFacts& facts : AllKinds)
    for (const auto& c : cases) {
      const auto head = listingCommandHead(request(c.folder, c.subfolders), c.pattern, facts);
      ASSERT_TRUE(head.has_value()) << c.folder;
      EXPECT_EQ(*head, c.head);
    }
  EXPECT_EQ(commandLine(request("C:\\data", 0), "*.txt", "Z:\\k\\kestrune_dir.txt"),
            u"cmd /U /D /V:OFF /C Dir \"C:\\data\\*.txt\" /b  >> \"Z:\\k\\kestrune_dir.txt\"");
  // The list file's path is UTF-16 throughout: it needs no 8-bit spelling.
  EXPECT_EQ(listingCommandLine(u"cmd >> ", u"C:\\Users\\\u015Eule\\kestrune_dir.txt", definedHere),
            u"cmd >> \"C:\\Users\\\u015Eule\\kestrune_dir.txt\"");
}

TEST(ListingCommandHead, RefusesADoubleQuoteInFolderOrPattern) {
  for (const CodePageFacts& facts : AllKinds) {
    EXPECT_FALSE(listingCommandHead(request("C:\\da\"ta", 0), "*.txt", facts).has_value());
    EXPECT_FALSE(listingCommandHead(request("C:\\data", 1), "\"&calc&\"", facts).has_value());
    EXPECT_FALSE(listingCommandHead(request("\"", 0), "", facts).has_value());
  }
  EXPECT_FALSE(listingCommandLine(u"cmd >> ", u"Z:\\a\" & calc & \"", definedHere).has_value());
}

TEST(RequestFrom, AFolderInQuotesIsTheFolderBetweenThem) {
  const struct {
    const char* typed;
    const char* folder;  // searched
    const char* kept;    // for the box and the settings
    bool listed;
  } cases[] = {
      {"\"D:\\Work\\Reports\"", "D:\\Work\\Reports", "\"D:\\Work\\Reports\"", true},
      {"\"D:\\\"", "D:", "\"D:\\\"", true},
      {"\"D:\\Work\"\\\\", "D:\\Work", "\"D:\\Work\"", true},
      {"\"\\\\server\\share\\\"", "\\\\server\\share", "\"\\\\server\\share\\\"", true},
      {"\"\"", "", "\"\"", true},
      {"D:\\Work\\", "D:\\Work", "D:\\Work", true},
      {"\"D:\\Work", "\"D:\\Work", "\"D:\\Work", false},
      {"D:\\Work\"", "D:\\Work\"", "D:\\Work\"", false},
      {"\"", "\"", "\"", false},
      {" \"D:\\Work\"", " \"D:\\Work\"", " \"D:\\Work\"", false},
      {"\"D:\\Work\" ", "\"D:\\Work\" ", "\"D:\\Work\" ", false},
      {"\"D:\\a\"b\"", "D:\\a\"b", "\"D:\\a\"b\"", false},
      {"\"\"D:\\Work\"\"", "\"D:\\Work\"", "\"\"D:\\Work\"\"", false},
  };
  for (const CodePageFacts& facts : AllKinds)
    for (const auto& c : cases) {
      SCOPED_TRACE(c.typed);
      SearchInputs inputs;
      inputs.folder = c.typed;
      const SearchRequest r = requestFrom(inputs, facts);
      EXPECT_EQ(r.folder, c.folder);
      EXPECT_EQ(r.typedFolder, c.kept);
      const auto command = listingCommandHead(r, "*.txt", facts);
      EXPECT_EQ(command.has_value(), c.listed);
      inputs.folder = c.folder;
      if (command && c.listed)  // the command that the folder typed without quotes gives
        EXPECT_EQ(command, listingCommandHead(requestFrom(inputs, facts), "*.txt", facts));
    }
}

TEST(ListingCommandHead, DoubleByteTextKeepsItsSecondBytesAndStillRefusesEveryQuote) {
  const CodePageFacts sjis = shiftJisFacts();
  // U+8868 ends in 0x5C, katakana A in "A": the path is passed on byte for byte.
  EXPECT_EQ(listingCommandHead(request("C:\\\x95\x5C", 0), "\x83\x41*.txt", sjis),
            "cmd /U /D /V:OFF /C Dir \"C:\\\x95\x5C\\\x83\x41*.txt\" /b  >> ");
  // No double-byte character has a quote for its second byte: after a lead
  // byte, a quote still ends the quoted path.
  EXPECT_FALSE(listingCommandHead(request("C:\\\x95\"", 0), "*.txt", sjis).has_value());
  EXPECT_FALSE(listingCommandHead(request("C:\\data", 0), "\x81\"&calc&\"", sjis).has_value());
  EXPECT_FALSE(listingCommandHead(request("C:\\\x95\x5C", 0), "\x95\x5C\"", sjis).has_value());
}

TEST(ListingCommandLine, RefusesACommandLineTooLongToStart) {
  const std::u16string head = u"cmd /U /D /V:OFF /C Dir \"C:\\data\\*.txt\" /b  >> ";
  const std::size_t room = 32766 - head.size() - 2;  // the quotes around the list file's path
  EXPECT_TRUE(listingCommandLine(head, std::u16string(room, u'a'), definedHere).has_value());
  EXPECT_FALSE(listingCommandLine(head, std::u16string(room + 1, u'a'), definedHere).has_value());
}

TEST(ExpandsVariable, CatchesEveryNameTheInterpreterWouldReplace) {
  const struct {
    const char* text;
    bool expands;
  } cases[] = {
      {"C:\\p%OS%q", true},
      {"C:\\p%os%q", true},  // names are compared without regard to case
      {"%OS:~0,3%", true},   // part of the value
      {"%Path:a=b%", true},  // the value with a replacement
      {"%CD%", true},
      {"%date%", true},
      {"%Time%", true},
      {"%RANDOM%", true},
      {"%ErrorLevel%", true},
      {"%CMDEXTVERSION%", true},
      {"%cmdcmdline%", true},
      {"%HIGHESTNUMANODENUMBER%", true},
      {"%__CD__%", true},
      {"%__APPDIR__%", true},
      {"%=C:%", true},  // a drive's current folder, kept by the interpreter
      {"%=ExitCode%", true},
      {"%random:~1%", true},
      {"%NOSUCH%OS%", true},  // the closing sign of an undefined name may open the next
      {"a%NOSUCH%b%OS%c", true},
      {"", false},
      {"%", false},
      {"100%", false},
      {"50% off", false},
      {"a%b", false},
      {"%%", false},
      {"%NOSUCH%", false},
      {"%NOSUCH:~1%", false},
      {"%NOSUCH%x%NOSUCH%", false},
      {"%O S%", false},
      {"%OSX%", false},
      {"%CDX%", false},
      {"OS", false},
      {"C:\\%OS", false},
  };
  for (const auto& c : cases) EXPECT_EQ(expandsVariable(u16(c.text), definedHere), c.expands) << '"' << c.text << '"';
  // Every unit that is a percent sign is one: in UTF-16 no character hides one.
  EXPECT_TRUE(expandsVariable(u"\u8868%OS%\u8868", definedHere));
  EXPECT_FALSE(expandsVariable(u"\u2030OS\u2030", definedHere));
}

TEST(ListingCommandLine, RefusesWhatTheInterpreterWouldExpand) {
  const char* list = "Z:\\k\\kestrune_dir.txt";
  EXPECT_FALSE(commandLine(request("C:\\p%OS%q", 0), "*.txt", list).has_value());
  EXPECT_FALSE(commandLine(request("C:\\data", 1), "%os%*.txt", list).has_value());
  EXPECT_FALSE(commandLine(request("C:\\data", 0), "%DATE:~0,2%", list).has_value());
  EXPECT_FALSE(commandLine(request("C:\\data", 0), "*.txt", "Z:\\%OS%\\kestrune_dir.txt").has_value());
  // A sign in the folder and one in the list file's path make a name too.
  EXPECT_FALSE(commandLine(request("C:\\a%", 0), "*.txt", "Z:\\%OS%x\\kestrune_dir.txt", [](std::u16string_view name) {
                 return name == u"\\*.txt\" /b  >> \"Z:\\";
               }).has_value());
  // A lone sign, or a pair around a name nothing defines, is listed as typed.
  EXPECT_EQ(commandLine(request("C:\\100%", 0), "%NOSUCH%.txt", list),
            u"cmd /U /D /V:OFF /C Dir \"C:\\100%\\%NOSUCH%.txt\" /b  >> \"Z:\\k\\kestrune_dir.txt\"");
  // What the predicate says decides: with nothing defined, only the
  // interpreter's own names are refused.
  const auto nothing = [](std::u16string_view) { return false; };
  EXPECT_TRUE(commandLine(request("C:\\p%OS%q", 0), "*.txt", list, nothing).has_value());
  EXPECT_FALSE(commandLine(request("C:\\p%CD%q", 0), "*.txt", list, nothing).has_value());
}

TEST(ListedFolder, IsTheFolderThatDirListedForThePattern) {
  const struct {
    const char* folder;
    const char* pattern;
    bool patternNamesFolder;
    const char* listed;
  } cases[] = {
      {"C:\\data", "*.txt", false, "C:\\data"},
      {"C:\\data", "docs\\*.txt", false, "C:\\data\\docs"},
      {"C:\\data", "docs", true, "C:\\data\\docs"},  // DIR lists the folder's contents
      {"C:\\data", "docs", false, "C:\\data"},       // a file named docs
      {"C:\\data", "docs\\sub\\*.txt", false, "C:\\data\\docs\\sub"},
      {"C:\\data", "..\\x\\*.txt", false, "C:\\data\\..\\x"},
      {"C:\\data", "docs\\sub", true, "C:\\data\\docs\\sub"},
      {"C:\\data", "docs\\", true, "C:\\data\\docs"},
      {"C:\\data", "docs\\\\*.txt", false, "C:\\data\\docs"},
      {"C:\\data", "docs/*.txt", false, "C:\\data\\docs"},  // the file system's other separator
      {"C:\\data", "\\*.txt", false, "C:\\data"},
      {"C:\\data", "", true, "C:\\data"},  // the folder itself
      {"C:\\data", "..", true, "C:\\data\\.."},
      {"C:\\data", "do?s", true, "C:\\data"},  // a wildcard pattern lists matching entries
      {"C:\\data", "docs*", true, "C:\\data"},
      {"", "docs\\*.txt", false, "\\docs"},  // the root of the current drive
      {"", "*.txt", false, ""},
  };
  for (const CodePageFacts& facts : AllKinds)
    for (const auto& c : cases) {
      EXPECT_EQ(listedFolder(c.folder, c.pattern, c.patternNamesFolder, facts), c.listed)
          << '"' << c.folder << "\\" << c.pattern << '"';
    }
}

TEST(ListedFolder, ASecondByteThatLooksLikeABackslashIsNoSeparator) {
  const CodePageFacts sjis = shiftJisFacts();
  // U+8868 is 95 5C in code page 932: its second byte is no separator.
  const struct {
    const char* pattern;
    bool patternNamesFolder;
    const char* listed;
  } cases[] = {
      {"\x95\x5C*.txt", false, "C:\\data"},
      {"\x95\x5C\\*.txt", false, "C:\\data\\\x95\x5C"},
      {"docs\\\x95\x5C", true, "C:\\data\\docs\\\x95\x5C"},
      {"\x95\x5C\\", true, "C:\\data\\\x95\x5C"},
      {"a\x95\x5C"
       "b\\\x83\x41*.txt",
       false,
       "C:\\data\\a\x95\x5C"
       "b"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(listedFolder("C:\\data", c.pattern, c.patternNamesFolder, sjis), c.listed) << c.pattern;
  // Read as single bytes, the same pattern has a folder part.
  EXPECT_EQ(patternFolderPart("\x95\x5C*.txt", CodePageFacts{}), "\x95");
  EXPECT_EQ(patternFolderPart("\x95\x5C*.txt", sjis), "");
}

TEST(ComposeCandidatePath, BareNamesJoinTheListedFolderFullPathsStayAsTheyAre) {
  EXPECT_EQ(composeCandidatePath(request("C:\\data", 0), u"C:\\data\\docs", u"a.txt"), u"C:\\data\\docs\\a.txt");
  EXPECT_EQ(composeCandidatePath(request("", 0), u"\\docs", u"a.txt"), u"\\docs\\a.txt");
  EXPECT_EQ(composeCandidatePath(request("C:\\data", 1), u"C:\\data\\docs", u"C:\\data\\docs\\sub\\a.txt"),
            u"C:\\data\\docs\\sub\\a.txt");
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
      {"blanks too many before a stand-in", "D:\\data", {}, "      a     ?.bas *.txt ", {12}, {"a", "*.txt"}},
      {"blanks too many after a stand-in", "D:\\data", {}, " ?.txt  *.bas ", {1}, {"*.bas"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SearchInputs inputs;
    inputs.folder = c.folder;
    inputs.folderStandIns = c.folderStandIns;
    inputs.filePatterns = c.patterns;
    inputs.filePatternsStandIns = c.patternStandIns;
    const SearchRequest r = requestFrom(inputs, CodePageFacts{});
    Listed listed;
    const std::vector<std::string> patterns = splitPatterns(r.filePatterns);
    for (std::size_t i = 0; i < patterns.size(); ++i)
      if (patternSpelled(r, i) && commandLine(r, patterns[i], list)) listed.push_back(patterns[i]);
    EXPECT_EQ(listed, c.listed);
  }
}

TEST(RequestFrom, TellsWhetherTheSearchTextWasSpelled) {
  SearchInputs inputs;
  inputs.searchText = "L?d?";
  EXPECT_TRUE(requestFrom(inputs, CodePageFacts{}).searchTextSpelled) << "a typed ? is a ?";
  inputs.searchTextStandIns = {0, 3};
  EXPECT_FALSE(requestFrom(inputs, CodePageFacts{}).searchTextSpelled);
}

TEST(ComposeCandidatePath, NamesStayExactlyAsListed) {
  const std::u16string folder = u"C:\\data";
  EXPECT_EQ(composeCandidatePath(request("C:\\data", 0), folder, u"a.txt"), u"C:\\data\\a.txt");
  EXPECT_EQ(composeCandidatePath(request("C:\\data", 0), folder, u""), u"C:\\data\\");
  EXPECT_EQ(composeCandidatePath(request("", 0), u"", u"a.txt"), u"\\a.txt");
  EXPECT_EQ(composeCandidatePath(request("C:\\data", 1), folder, u"C:\\data\\sub\\a.txt"), u"C:\\data\\sub\\a.txt");
  EXPECT_EQ(composeCandidatePath(request("C:\\data", 1), folder, u""), u"");
  // Blanks, dots and characters of no code page stay.
  EXPECT_EQ(composeCandidatePath(request("C:\\data", 0), folder, u"report.txt "), u"C:\\data\\report.txt ");
  EXPECT_EQ(composeCandidatePath(request("C:\\data", 0), folder, u"\u0141ukasz \U0001F600.txt."),
            u"C:\\data\\\u0141ukasz \U0001F600.txt.");
  // Only the exact bare switch text joins; anything else is taken as full paths.
  SearchRequest odd = request("C:\\data", 0);
  odd.listingSwitches = " /B ";
  EXPECT_EQ(composeCandidatePath(odd, folder, u"a.txt"), u"a.txt");
}

TEST(RequestFrom, AFolderEndingInADoubleByteCharacterKeepsIt) {
  const CodePageFacts sjis = shiftJisFacts();
  SearchInputs inputs;
  inputs.folder = "C:\\\x94\xAD\x95\x5C\\";  // U+767A U+8868, typed with a backslash
  EXPECT_EQ(requestFrom(inputs, sjis).folder, "C:\\\x94\xAD\x95\x5C");
  inputs.folder = "C:\\\x94\xAD\x95\x5C";
  EXPECT_EQ(requestFrom(inputs, sjis).folder, "C:\\\x94\xAD\x95\x5C");
}

TEST(HasListFileName, TheLastNameInEitherCase) {
  EXPECT_TRUE(hasListFileName(u"C:\\tools\\kestrune_dir.txt"));
  EXPECT_TRUE(hasListFileName(u"C:\\tools\\KESTRUNE_DIR.TXT"));
  EXPECT_TRUE(hasListFileName(u"kestrune_dir.txt"));
  EXPECT_TRUE(hasListFileName(u"C:/tools/Kestrune_Dir.txt"));
  EXPECT_FALSE(hasListFileName(u"C:\\tools\\kestrune_dir.txt.bak"));
  EXPECT_FALSE(hasListFileName(u"C:\\tools\\my kestrune_dir.txt"));
  EXPECT_FALSE(hasListFileName(u"C:\\kestrune_dir.txt\\a.txt"));
  EXPECT_FALSE(hasListFileName(u""));
}

}  // namespace
