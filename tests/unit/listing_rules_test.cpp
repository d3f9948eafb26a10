#include "engine/listing/listing_rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <optional>

#include "engine/listing/folder_forms.h"
#include "engine/listing/search_request.h"

namespace {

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

constexpr std::u16string_view List = u"Z:\\k\\kestrune_dir.txt";

// The request a capture makes of these inputs.
SearchRequest request(std::u16string folder, std::int32_t subfolders = 0, std::u16string patterns = u"*.txt") {
  SearchInputs inputs;
  inputs.folder = std::move(folder);
  inputs.filePatterns = std::move(patterns);
  inputs.subfolders = subfolders;
  return requestFrom(inputs);
}

// The command of one pattern for a request, as the program composes it.
ListingCommandText command(const SearchRequest& r, std::u16string_view pattern, std::u16string_view listFile = List,
                           const IsVariableDefinedFn& isDefined = definedHere) {
  return listingCommandText(r.folder, pattern, r.listingSwitches, listFile, isDefined);
}

TEST(NormalizeFolder, DropsTrailingBackslashesOnly) {
  const struct {
    const char16_t* typed;
    const char16_t* normalised;
  } cases[] = {
      {u"", u""},
      {u"\\", u""},
      {u"\\\\\\", u""},
      {u"C:\\", u"C:"},
      {u"C:\\data\\\\", u"C:\\data"},
      {u"C:\\data", u"C:\\data"},
      {u"\\\\server\\share\\docs\\", u"\\\\server\\share\\docs"},  // a network path keeps its leading pair
      {u"\\data", u"\\data"},                                      // root-relative stays root-relative
      {u"C:\\data\\ ", u"C:\\data\\ "},                            // a blank after the backslash stops it
      {u"C:/data/", u"C:/data/"},                                  // forward slashes are not backslashes
      {u"a\\\\b\\", u"a\\\\b"},
      // U+8868 is 95 5C in code page 932: in UTF-16 no character hides a backslash.
      {u"C:\\\u767a\u8868\\", u"C:\\\u767a\u8868"},
      {u"C:\\\u0141\u00f3d\u017a\\\\", u"C:\\\u0141\u00f3d\u017a"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(normalizeFolder(c.typed), c.normalised) << testing::PrintToString(std::u16string(c.typed));
}

TEST(SplitPatterns, SpacesSeparateAndOnlyABlankBoxGivesAnEmptyPattern) {
  using List = std::vector<std::u16string>;
  const struct {
    const char16_t* text;
    List patterns;
  } cases[] = {
      {u"*.bas *.txt", {u"*.bas", u"*.txt"}},
      {u"*.txt", {u"*.txt"}},
      {u"", {u""}},
      {u" ", {u""}},
      {u"   ", {u""}},
      {u"a  b", {u"a", u"b"}},
      {u"*.txt  *.log", {u"*.txt", u"*.log"}},
      {u" a", {u"a"}},
      {u"a ", {u"a"}},
      {u"*.txt ", {u"*.txt"}},
      {u"  a   b  ", {u"a", u"b"}},
      {u"a\tb", {u"a\tb"}},  // a tab does not separate
      {u"\t", {u"\t"}},      // nor is it a blank
      {u"\u0141\u00f3d\u017a*.txt \U0001F600?.md", {u"\u0141\u00f3d\u017a*.txt", u"\U0001F600?.md"}},
      {u"a\u00a0b", {u"a\u00a0b"}},  // a no-break space is part of its pattern
  };
  for (const auto& c : cases)
    EXPECT_EQ(splitPatterns(c.text), c.patterns) << testing::PrintToString(std::u16string(c.text));
}

TEST(ListingSwitches, AreExactTexts) {
  EXPECT_EQ(listingSwitchesFor(0), " /b ");
  EXPECT_EQ(listingSwitchesFor(1), " /b  /s ");
  EXPECT_EQ(listingSwitchesFor(-7), " /b  /s ");  // any non-zero value means set
}

TEST(ListingCommandText, ComposesTheExactCommand) {
  const struct {
    const char16_t* folder;
    int subfolders;
    const char16_t* pattern;
    const char16_t* line;
  } cases[] = {
      {u"C:\\data", 0, u"*.txt", u"cmd /U /D /V:OFF /C Dir \"C:\\data\\*.txt\" /b  >> \"Z:\\k\\kestrune_dir.txt\""},
      {u"C:\\data", 1, u"*.txt", u"cmd /U /D /V:OFF /C Dir \"C:\\data\\*.txt\" /b  /s  >> \"Z:\\k\\kestrune_dir.txt\""},
      {u"", 0, u"*.txt", u"cmd /U /D /V:OFF /C Dir \"\\*.txt\" /b  >> \"Z:\\k\\kestrune_dir.txt\""},
      {u"C:\\data", 0, u"", u"cmd /U /D /V:OFF /C Dir \"C:\\data\\\" /b  >> \"Z:\\k\\kestrune_dir.txt\""},
      {u"C:\\a & b|c<d>", 0, u"x&y",
       u"cmd /U /D /V:OFF /C Dir \"C:\\a & b|c<d>\\x&y\" /b  >> \"Z:\\k\\kestrune_dir.txt\""},
      {u"C:\\wow!", 0, u"!OS!.txt",
       u"cmd /U /D /V:OFF /C Dir \"C:\\wow!\\!OS!.txt\" /b  >> \"Z:\\k\\kestrune_dir.txt\""},
      // Characters of no 8-bit code page reach the interpreter as typed.
      {u"C:\\Projekty\\\u0141\u00f3d\u017a", 1, u"\u0141\u00f3d\u017a*.txt",
       u"cmd /U /D /V:OFF /C Dir \"C:\\Projekty\\\u0141\u00f3d\u017a\\\u0141\u00f3d\u017a*.txt\" /b  /s  >> "
       u"\"Z:\\k\\kestrune_dir.txt\""},
      {u"D:\\\u767a\u8868", 0, u"\U0001F600*",
       u"cmd /U /D /V:OFF /C Dir \"D:\\\u767a\u8868\\\U0001F600*\" /b  >> \"Z:\\k\\kestrune_dir.txt\""},
  };
  for (const auto& c : cases) {
    const ListingCommandText text = command(request(c.folder, c.subfolders), c.pattern);
    EXPECT_EQ(text.problem, PatternProblem::None);
    EXPECT_EQ(text.line, c.line);
  }
  // The list file's path is UTF-16 throughout: it needs no 8-bit spelling.
  EXPECT_EQ(command(request(u"C:\\data"), u"*.txt", u"C:\\Users\\\u015Eule\\kestrune_dir.txt").line,
            u"cmd /U /D /V:OFF /C Dir \"C:\\data\\*.txt\" /b  >> \"C:\\Users\\\u015Eule\\kestrune_dir.txt\"");
}

TEST(ListingCommandText, RefusesADoubleQuoteInThePatternOrTheListFile) {
  EXPECT_EQ(command(request(u"C:\\data", 1), u"\"&calc&\"").problem, PatternProblem::DoubleQuote);
  EXPECT_EQ(command(request(u"C:\\data"), u"a\"").problem, PatternProblem::DoubleQuote);
  EXPECT_EQ(command(request(u"C:\\data"), u"*.txt", u"Z:\\a\" & calc & \"").problem, PatternProblem::DoubleQuote);
  EXPECT_TRUE(command(request(u"C:\\data"), u"a\"").line.empty());
}

TEST(RequestFrom, TheFolderSearchedAndTheFolderKept) {
  const struct {
    const char16_t* typed;
    const char16_t* folder;  // searched
    const char16_t* kept;    // for the box and the settings
  } cases[] = {
      {u"\"D:\\Work\\Reports\"", u"D:\\Work\\Reports", u"\"D:\\Work\\Reports\""},
      {u"\"D:\\\"", u"D:", u"\"D:\\\""},
      {u"\"D:\\Work\"\\\\", u"D:\\Work", u"\"D:\\Work\""},
      {u"\"\\\\server\\share\\\"", u"\\\\server\\share", u"\"\\\\server\\share\\\""},
      {u"\"\"", u"", u"\"\""},
      {u"D:\\Work\\", u"D:\\Work", u"D:\\Work"},
      {u"\"D:\\Work", u"\"D:\\Work", u"\"D:\\Work"},  // one quote alone stays: the folder check names it
      {u"D:\\Work\"", u"D:\\Work\"", u"D:\\Work\""},
      {u"\"", u"\"", u"\""},
      {u" \"D:\\Work\"", u" \"D:\\Work\"", u" \"D:\\Work\""},
      {u"\"D:\\a\"b\"", u"D:\\a\"b", u"\"D:\\a\"b\""},
      // Forward slashes are searched as backslashes and kept as typed.
      {u"D:/Work/src", u"D:\\Work\\src", u"D:/Work/src"},
      {u"D:/Work/src/", u"D:\\Work\\src", u"D:/Work/src/"},
      {u"\"D:/Work/\"", u"D:\\Work", u"\"D:/Work/\""},
      {u"//server/share/x", u"\\\\server\\share\\x", u"//server/share/x"},
      {u"C:\\Projekty\\\u0141\u00f3d\u017a\\", u"C:\\Projekty\\\u0141\u00f3d\u017a",
       u"C:\\Projekty\\\u0141\u00f3d\u017a"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::u16string(c.typed)));
    const SearchRequest r = request(c.typed);
    EXPECT_EQ(r.folder, c.folder);
    EXPECT_EQ(r.typedFolder, c.kept);
    EXPECT_EQ(searchedFolder(c.typed), c.folder);
  }
}

TEST(RequestFrom, KeepsEveryTextAsTyped) {
  SearchInputs inputs;
  inputs.searchText = u"\u0141\u00f3d\u017a \\ ";
  inputs.filePatterns = u"  \u0141*.txt  ";
  inputs.folder = u"C:\\\u0141\u00f3d\u017a ";
  inputs.caseSensitive = 1;
  inputs.subfolders = 1;
  const SearchRequest r = requestFrom(inputs);
  EXPECT_EQ(r.typedSearchText, inputs.searchText);
  EXPECT_EQ(r.filePatterns, inputs.filePatterns);
  EXPECT_EQ(r.typedFolder, inputs.folder);  // a trailing blank is no backslash
  EXPECT_EQ(r.folder, inputs.folder);
  EXPECT_EQ(r.caseSensitive, 1);
  EXPECT_EQ(r.listingSwitches, " /b  /s ");
}

TEST(ListingCommandText, RefusesACommandLineTooLongToStart) {
  const std::u16string line = command(request(u"C:\\data"), u"*.txt", u"").line;
  const std::size_t room = 32766 - line.size();
  EXPECT_EQ(command(request(u"C:\\data"), u"*.txt", std::u16string(room, u'a')).problem, PatternProblem::None);
  EXPECT_EQ(command(request(u"C:\\data"), u"*.txt", std::u16string(room + 1, u'a')).problem,
            PatternProblem::CommandTooLong);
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

TEST(ExpandedVariable, IsThePieceTheInterpreterWouldReplace) {
  EXPECT_EQ(expandedVariable(u"C:\\p%PATH%q", definedHere), u"%PATH%");
  EXPECT_EQ(expandedVariable(u"a%NOSUCH%b%os:~1%c", definedHere), u"%os:~1%");
  EXPECT_EQ(expandedVariable(u"%CD%", definedHere), u"%CD%");
  EXPECT_FALSE(expandedVariable(u"100% %NOSUCH%", definedHere).has_value());
}

TEST(ListingCommandText, RefusesWhatTheInterpreterWouldExpand) {
  const ListingCommandText inPattern = command(request(u"C:\\data", 1), u"%os%*.txt");
  EXPECT_EQ(inPattern.problem, PatternProblem::Variable);
  EXPECT_EQ(inPattern.variable, u"%os%");
  EXPECT_TRUE(inPattern.line.empty());
  EXPECT_EQ(command(request(u"C:\\data"), u"%DATE:~0,2%").problem, PatternProblem::Variable);
  EXPECT_EQ(command(request(u"C:\\data"), u"*.txt", u"Z:\\%OS%\\kestrune_dir.txt").problem, PatternProblem::Variable);
  // A sign in the folder and one in the pattern make a name too.
  const ListingCommandText spanning =
      command(request(u"C:\\a%O"), u"S%.txt", List, [](std::u16string_view name) { return name == u"O\\S"; });
  EXPECT_EQ(spanning.problem, PatternProblem::Variable);
  EXPECT_EQ(spanning.variable, u"%O\\S%");
  // A lone sign, or a pair around a name nothing defines, is listed as typed.
  EXPECT_EQ(command(request(u"C:\\100%"), u"%NOSUCH%.txt").line,
            u"cmd /U /D /V:OFF /C Dir \"C:\\100%\\%NOSUCH%.txt\" /b  >> \"Z:\\k\\kestrune_dir.txt\"");
  // What the predicate says decides: with nothing defined, only the
  // interpreter's own names are refused.
  const auto nothing = [](std::u16string_view) { return false; };
  EXPECT_EQ(command(request(u"C:\\data"), u"p%OS%q", List, nothing).problem, PatternProblem::None);
  EXPECT_EQ(command(request(u"C:\\data"), u"p%CD%q", List, nothing).problem, PatternProblem::Variable);
}

TEST(SearchPath, IsTheFolderABackslashAndThePattern) {
  EXPECT_EQ(searchPath(u"C:\\data", u"*.txt"), u"C:\\data\\*.txt");
  EXPECT_EQ(searchPath(u"", u"*.txt"), u"\\*.txt");  // the root of the current drive
  EXPECT_EQ(searchPath(u"C:\\data", u""), u"C:\\data\\");
  EXPECT_EQ(searchPath(u"C:", u"*"), u"C:\\*");
}

TEST(ListedFolder, IsTheFolderThatDirListedForThePattern) {
  const struct {
    const char16_t* folder;
    const char16_t* pattern;
    bool patternNamesFolder;
    const char16_t* listed;
  } cases[] = {
      {u"C:\\data", u"*.txt", false, u"C:\\data"},
      {u"C:\\data", u"docs\\*.txt", false, u"C:\\data\\docs"},
      {u"C:\\data", u"docs", true, u"C:\\data\\docs"},  // DIR lists the folder's contents
      {u"C:\\data", u"docs", false, u"C:\\data"},       // a file named docs
      {u"C:\\data", u"docs\\sub\\*.txt", false, u"C:\\data\\docs\\sub"},
      {u"C:\\data", u"..\\x\\*.txt", false, u"C:\\data\\..\\x"},
      {u"C:\\data", u"docs\\sub", true, u"C:\\data\\docs\\sub"},
      {u"C:\\data", u"docs\\", true, u"C:\\data\\docs"},
      {u"C:\\data", u"docs\\\\*.txt", false, u"C:\\data\\docs"},
      {u"C:\\data", u"docs/*.txt", false, u"C:\\data\\docs"},  // the file system's other separator
      {u"C:\\data", u"\\*.txt", false, u"C:\\data"},
      {u"C:\\data", u"", true, u"C:\\data"},  // the folder itself
      {u"C:\\data", u"..", true, u"C:\\data\\.."},
      {u"C:\\data", u"do?s", true, u"C:\\data"},  // a wildcard pattern lists matching entries
      {u"C:\\data", u"docs*", true, u"C:\\data"},
      {u"", u"docs\\*.txt", false, u"\\docs"},  // the root of the current drive
      {u"", u"*.txt", false, u""},
      // U+8868 is 95 5C in code page 932; in UTF-16 it is no separator.
      {u"C:\\data", u"\u8868*.txt", false, u"C:\\data"},
      {u"C:\\data", u"\u8868\\*.txt", false, u"C:\\data\\\u8868"},
      {u"C:\\\u0141\u00f3d\u017a", u"\u0141\\*.txt", false, u"C:\\\u0141\u00f3d\u017a\\\u0141"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(listedFolder(c.folder, c.pattern, c.patternNamesFolder), c.listed)
        << testing::PrintToString(searchPath(c.folder, c.pattern));
  EXPECT_EQ(patternFolderPart(u"docs\\sub\\*.txt"), u"docs\\sub");
  EXPECT_EQ(patternFolderPart(u"*.txt"), u"");
}

TEST(ComposeCandidatePath, BareNamesJoinTheListedFolderFullPathsStayAsTheyAre) {
  EXPECT_EQ(composeCandidatePath(request(u"C:\\data"), u"C:\\data\\docs", u"a.txt"), u"C:\\data\\docs\\a.txt");
  EXPECT_EQ(composeCandidatePath(request(u""), u"\\docs", u"a.txt"), u"\\docs\\a.txt");
  EXPECT_EQ(composeCandidatePath(request(u"C:\\data", 1), u"C:\\data\\docs", u"C:\\data\\docs\\sub\\a.txt"),
            u"C:\\data\\docs\\sub\\a.txt");
}

TEST(ComposeCandidatePath, NamesStayExactlyAsListed) {
  const std::u16string folder = u"C:\\data";
  EXPECT_EQ(composeCandidatePath(request(u"C:\\data"), folder, u"a.txt"), u"C:\\data\\a.txt");
  EXPECT_EQ(composeCandidatePath(request(u"C:\\data"), folder, u""), u"C:\\data\\");
  EXPECT_EQ(composeCandidatePath(request(u""), u"", u"a.txt"), u"\\a.txt");
  EXPECT_EQ(composeCandidatePath(request(u"C:\\data", 1), folder, u"C:\\data\\sub\\a.txt"), u"C:\\data\\sub\\a.txt");
  EXPECT_EQ(composeCandidatePath(request(u"C:\\data", 1), folder, u""), u"");
  // Blanks, dots and characters of no code page stay.
  EXPECT_EQ(composeCandidatePath(request(u"C:\\data"), folder, u"report.txt "), u"C:\\data\\report.txt ");
  EXPECT_EQ(composeCandidatePath(request(u"C:\\data"), folder, u"\u0141ukasz \U0001F600.txt."),
            u"C:\\data\\\u0141ukasz \U0001F600.txt.");
  // Only the exact bare switch text joins; anything else is taken as full paths.
  SearchRequest odd = request(u"C:\\data");
  odd.listingSwitches = " /B ";
  EXPECT_EQ(composeCandidatePath(odd, folder, u"a.txt"), u"a.txt");
}

// A recursive listing's paths under the short form DIR was given are spelled
// under the folder as typed; one under a subfolder whose name ends in a dot
// names the files of the folder without the dot, and is passed over.
TEST(CandidatePath, SpellsRowsUnderTheFolderAsTypedAndPassesOverDottedSubfolders) {
  const SearchRequest bare = request(u"C:\\data");
  const SearchRequest recursive = request(u"C:\\data", 1);
  const ListedFolder shortened{{}, u"C:\\LONGNA~1", u"C:\\long name."};
  const ListedFolder asTyped{{}, u"C:\\data", u"C:\\data"};
  const struct {
    const SearchRequest& request;
    ListedFolder listed;
    const char16_t* line;
    std::optional<std::u16string> candidate;
  } cases[] = {
      {bare, {u"C:\\long name.", {}, {}}, u"a.txt", u"C:\\long name.\\a.txt"},
      {bare, {u"C:\\data", {}, {}}, u"x.", u"C:\\data\\x."},  // an entry named so is listed as itself
      {recursive, shortened, u"C:\\LONGNA~1\\a.txt", u"C:\\long name.\\a.txt"},
      {recursive, shortened, u"c:\\longna~1\\sub\\a.txt", u"C:\\long name.\\sub\\a.txt"},
      {recursive, shortened, u"C:\\LONGNA~1X\\a.txt", u"C:\\LONGNA~1X\\a.txt"},  // another folder
      {recursive, shortened, u"C:\\LONGNA~1\\x.\\a.txt", std::nullopt},
      {recursive, asTyped, u"C:\\data\\x.\\other.txt", std::nullopt},
      {recursive, asTyped, u"C:\\data\\x\\y..\\other.txt", std::nullopt},
      {recursive, asTyped, u"C:\\data\\x\\report.txt.", u"C:\\data\\x\\report.txt."},  // the file's own name
      {recursive, asTyped, u"C:\\data\\x\\...\\a.txt", u"C:\\data\\x\\...\\a.txt"},
      {recursive, {}, u"C:\\data\\x.\\a.txt", std::nullopt},
      {recursive, {}, u"C:\\data\\a.txt", u"C:\\data\\a.txt"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(candidatePath(c.request, c.listed, c.line), c.candidate)
        << testing::PrintToString(std::u16string(c.line));
}

// The subfolder that a passed-over line is under, to be listed as itself:
// the first dotted one below the listed folder, spelled under the folder as
// typed; nothing for a line that is a candidate, or a bare listing's.
TEST(DottedSubfolderOf, TheFirstDottedFolderBelowTheListedOneAsTyped) {
  const SearchRequest recursive = request(u"C:\\data", 1);
  const ListedFolder shortened{.folder = {}, .givenAs = u"C:\\LONGNA~1", .spelled = u"C:\\long name."};
  const ListedFolder asTyped{.folder = {}, .givenAs = u"C:\\data", .spelled = u"C:\\data"};
  const struct {
    ListedFolder listed;
    const char16_t* line;
    std::optional<std::u16string> subfolder;
  } cases[] = {
      {asTyped, u"C:\\data\\x.\\other.txt", u"C:\\data\\x."},
      {asTyped, u"C:\\data\\x.\\sub\\y.\\other.txt", u"C:\\data\\x."},  // the first; "y." is found in it
      {asTyped, u"C:\\data\\a\\b..\\c.txt", u"C:\\data\\a\\b.."},
      {shortened, u"C:\\LONGNA~1\\x.\\a.txt", u"C:\\long name.\\x."},  // the listed folder's own dot is no subfolder's
      {shortened, u"C:\\LONGNA~1\\a.txt", std::nullopt},
      {asTyped, u"C:\\data\\x\\report.txt.", std::nullopt},  // the entry's own name
      {asTyped, u"C:\\data\\x\\...\\a.txt", std::nullopt},
      {{}, u"C:\\data\\x.\\a.txt", u"C:\\data\\x."},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(dottedSubfolderOf(recursive, c.listed, c.line), c.subfolder)
        << testing::PrintToString(std::u16string(c.line));
    EXPECT_EQ(candidatePath(recursive, c.listed, c.line).has_value(), !c.subfolder.has_value())
        << "passed over exactly when under one: " << testing::PrintToString(std::u16string(c.line));
  }
  EXPECT_EQ(dottedSubfolderOf(request(u"C:\\data"), {.folder = u"C:\\data", .givenAs = {}, .spelled = {}}, u"x.\\a"),
            std::nullopt);
}

// DIR writes the folder it was given from its root, a relative one too: rows
// given as typed are spelled so, in full; rows given through another form
// (the short one) are spelled under the folder as typed.
TEST(RecursiveListedFolder, RowsAreSpelledInFullUnderTheFolderAsTyped) {
  const SearchRequest recursive = request(u"sub", 1);
  const ListedFolder relative = recursiveListedFolder(u"sub", u"C:\\current\\sub", u"sub");
  EXPECT_EQ(relative.givenAs, u"C:\\current\\sub");
  EXPECT_EQ(candidatePath(recursive, relative, u"C:\\current\\sub\\a.txt"), u"C:\\current\\sub\\a.txt")
      << "not relative to the current folder";
  const ListedFolder shortened = recursiveListedFolder(u"C:\\LONGNA~1", u"C:\\LONGNA~1", u"C:\\long name.");
  EXPECT_EQ(candidatePath(recursive, shortened, u"C:\\LONGNA~1\\a.txt"), u"C:\\long name.\\a.txt");
}

// The forms of a folder that the file system found sound.
FolderForms soundFolder(std::u16string plain) {
  return {.typed = plain,
          .plain = plain,
          .resolved = plain,
          .shortForm = std::nullopt,
          .dotted = hasNameEndingInDot(plain),
          .error = 0,
          .nameRoom = PatternProblem::None};
}

std::vector<RefusalReason> reasonsOf(const std::vector<SearchRefusal>& refusals) {
  std::vector<RefusalReason> reasons;
  for (const SearchRefusal& refusal : refusals) reasons.push_back(refusal.reason);
  return reasons;
}

TEST(FolderRefusals, EveryFaultOfTheFolderInTheOrderOfTheirMending) {
  using enum RefusalReason;
  EXPECT_TRUE(folderRefusals(soundFolder(u"C:\\data"), definedHere).empty());
  const std::vector<SearchRefusal> both = folderRefusals(soundFolder(u"C:\\a\"b%OS%"), definedHere);
  EXPECT_EQ(reasonsOf(both), (std::vector{FolderHasDoubleQuote, FolderHasVariable})) << "each fault, not the first";
  ASSERT_EQ(both.size(), 2u);
  EXPECT_EQ(both[1].variable, u"%OS%");
  EXPECT_EQ(both[0].folder, u"C:\\a\"b%OS%") << "as typed";
  FolderForms missing = soundFolder(u"C:\\p%OS%q");
  missing.error = 3;
  const std::vector<SearchRefusal> variableAndMissing = folderRefusals(missing, definedHere);
  EXPECT_EQ(reasonsOf(variableAndMissing), (std::vector{FolderHasVariable, FolderUnusable}));
  ASSERT_EQ(variableAndMissing.size(), 2u);
  EXPECT_EQ(variableAndMissing[1].systemError, 3u);
}

// A form that names no drive or share is refused in words of its own, never
// with the system's error for it ("Bad device type"), and alone.
TEST(FolderRefusals, AFolderWithoutAPlainFormIsSaidSo) {
  FolderForms volume = soundFolder(u"\\\\?\\Volume{00000000-0000-0000-0000-000000000000}");
  volume.error = 66;
  const std::vector<SearchRefusal> refusals = folderRefusals(volume, definedHere);
  EXPECT_EQ(reasonsOf(refusals), std::vector{RefusalReason::FolderWithoutPlainForm});
}

// Where no name of one character fits below the folder, the folder is at
// fault: a dotted one without a short form, or any that is too long.
TEST(FolderRefusals, AFolderThatLeavesNoRoomForANameIsAtFault) {
  FolderForms tooLong = soundFolder(u"C:\\deep");
  tooLong.nameRoom = PatternProblem::SearchPathTooLong;
  const std::vector<SearchRefusal> refusals = folderRefusals(tooLong, definedHere);
  EXPECT_EQ(reasonsOf(refusals), std::vector{RefusalReason::FolderTooLong});
  ASSERT_EQ(refusals.size(), 1u);
  EXPECT_EQ(refusals[0].limit, 260u);
  FolderForms dotted = soundFolder(u"C:\\x.");
  dotted.nameRoom = PatternProblem::FolderUnspellable;
  EXPECT_EQ(reasonsOf(folderRefusals(dotted, definedHere)), std::vector{RefusalReason::FolderUnspellable});
}

TEST(HasNameEndingInDot, AnyNameButDotsAloneAndADrivesCurrentFolder) {
  for (const char16_t* dotted : {u"x.", u"C:\\dots\\x.", u"C:\\x.\\y", u"\\\\s\\sh\\a..\\b", u"a.txt."})
    EXPECT_TRUE(hasNameEndingInDot(dotted)) << testing::PrintToString(std::u16string(dotted));
  for (const char16_t* plain : {u"", u"C:\\x", u".", u"..\\x", u"C:\\...\\y", u"C:.", u"C:\\a.b", u"x. "})
    EXPECT_FALSE(hasNameEndingInDot(plain)) << testing::PrintToString(std::u16string(plain));
}

// The folder searched for the extended-length and device forms, and for
// "." and ".." names, which DIR resolves and the folder check must too.
TEST(SearchedFolder, ThePlainFormWithDotNamesResolved) {
  const struct {
    const char16_t* typed;
    const char16_t* folder;
  } cases[] = {
      {u"\\\\?\\C:\\data\\plain", u"C:\\data\\plain"},
      {u"\\\\.\\C:\\data\\plain\\", u"C:\\data\\plain"},
      {u"\\\\?\\UNC\\server\\share\\x", u"\\\\server\\share\\x"},
      {u"\\\\?\\C:\\", u"C:"},
      {u"\\\\?\\c:\\x.", u"c:\\x."},
      {u"\\\\?\\Volume{0d1a}\\x", u"\\\\?\\Volume{0d1a}\\x"},  // no plain form: refused
      {u"\\\\.\\PhysicalDrive0", u"\\\\.\\PhysicalDrive0"},
      {u"C:\\data\\.", u"C:\\data"},
      {u"C:\\data\\sub\\..", u"C:\\data"},
      {u"C:\\data\\.\\sub\\..\\..\\other", u"C:\\other"},
      {u"C:\\..", u"C:"},
      {u"C:\\..\\..\\data", u"C:\\data"},
      {u"\\\\server\\share\\x\\..\\..", u"\\\\server\\share"},
      {u"\\\\?\\C:\\data\\sub\\..", u"C:\\data"},
      {u"data\\..", u"."},
      {u"..\\data", u"..\\data"},
      {u"a\\..\\..\\b", u"..\\b"},
      {u"\\data\\..", u""},  // the root of the current drive
      {u"C:data\\..", u"C:."},
      {u"D:/Work/./src/", u"D:\\Work\\src"},
      {u"C:\\data \\.", u"C:\\data "},  // names stay as spelled
      {u"C:\\x.\\..\\y", u"C:\\y"},
      {u"C:\\x...\\y", u"C:\\x...\\y"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(searchedFolder(c.typed), c.folder) << testing::PrintToString(std::u16string(c.typed));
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
