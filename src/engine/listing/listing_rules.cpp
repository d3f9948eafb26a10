#include "engine/listing/listing_rules.h"

#include <algorithm>
#include <array>

namespace {

// ASCII letters alike in either case; the interpreter's own names are ASCII.
bool sameLetters(std::u16string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char16_t x, char y) {
           auto upper = [](char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c; };
           return upper(x) == static_cast<char16_t>(static_cast<unsigned char>(y));
         });
}

// Names the interpreter answers itself, whatever the environment holds. The
// hidden names beginning with "=" (each drive's current folder, =ExitCode)
// are kept by the interpreter too.
bool isInterpreterName(std::u16string_view name) {
  static constexpr std::array<std::string_view, 10> Dynamic = {
      "CD",     "DATE",      "TIME", "RANDOM", "ERRORLEVEL", "CMDEXTVERSION", "CMDCMDLINE", "HIGHESTNUMANODENUMBER",
      "__CD__", "__APPDIR__"};
  if (!name.empty() && name.front() == u'=') return true;
  return std::any_of(Dynamic.begin(), Dynamic.end(), [name](std::string_view d) { return sameLetters(name, d); });
}

bool namesVariable(std::u16string_view name, const IsVariableDefinedFn& isDefined) {
  return !name.empty() && (isInterpreterName(name) || isDefined(name));
}

// The longest command line a process can be started with, its terminator
// not counted.
constexpr std::size_t CommandLineLimit = 32766;

}  // namespace

std::u16string normalizeFolder(std::u16string text) {
  while (!text.empty() && text.back() == u'\\') text.pop_back();
  return text;
}

std::vector<std::u16string> splitPatterns(std::u16string_view filePatterns) {
  std::vector<std::u16string> patterns;
  for (std::size_t start = 0; start <= filePatterns.size();) {
    const std::size_t space = std::min(filePatterns.find(u' ', start), filePatterns.size());
    if (space > start) patterns.emplace_back(filePatterns.substr(start, space - start));
    start = space + 1;
  }
  // Nothing but blanks: one empty pattern, which lists every entry.
  if (patterns.empty()) patterns.emplace_back();
  return patterns;
}

std::string_view listingSwitchesFor(std::int32_t subfolders) {
  return subfolders != 0 ? RecursiveSwitches : BareSwitches;
}

std::optional<std::u16string> expandedVariable(std::u16string_view text, const IsVariableDefinedFn& isDefined) {
  // Every percent sign is tried as an opening one, also one that closed an
  // undefined name: whichever way the interpreter goes on after such a
  // name, no name it could expand is missed.
  for (std::size_t open = text.find(u'%'); open != std::u16string_view::npos;) {
    const std::size_t close = text.find(u'%', open + 1);
    if (close == std::u16string_view::npos) return std::nullopt;
    const std::u16string_view inside = text.substr(open + 1, close - open - 1);
    // %NAME:~1,2% and %NAME:a=b% take parts of NAME's value.
    const std::u16string_view name = inside.substr(0, inside.find(u':'));
    if (namesVariable(inside, isDefined) || namesVariable(name, isDefined))
      return std::u16string(text.substr(open, close - open + 1));
    open = close;
  }
  return std::nullopt;
}

bool expandsVariable(std::u16string_view text, const IsVariableDefinedFn& isDefined) {
  return expandedVariable(text, isDefined).has_value();
}

std::u16string searchPath(std::u16string_view folder, std::u16string_view pattern) {
  std::u16string path(folder);
  path += u'\\';
  path += pattern;
  return path;
}

ListingCommandText listingCommandText(std::u16string_view folder, std::u16string_view pattern,
                                      std::string_view listingSwitches, std::u16string_view listFile,
                                      const IsVariableDefinedFn& isDefined) {
  if (pattern.find(u'"') != std::u16string_view::npos || listFile.find(u'"') != std::u16string_view::npos)
    return {{}, PatternProblem::DoubleQuote, {}};
  // /U: the listing in UTF-16, every name exactly as the file system spells
  // it; an 8-bit one spells what its code page lacks by a look-alike, which
  // names another file. /D: the user's AutoRun command must not run first
  // and change what DIR writes. /V:OFF: where the registry turns delayed
  // expansion on, "!" in a name would be eaten and !NAME! expanded.
  std::u16string command = u"cmd /U /D /V:OFF /C Dir \"";
  command += searchPath(folder, pattern);
  command += u'"';
  command.append(listingSwitches.begin(), listingSwitches.end());
  command += u" >> \"";
  command += listFile;
  command += u'"';
  // A variable may also span the folder and the pattern, or reach into the
  // list file's path, so the whole command is looked at.
  if (std::optional<std::u16string> variable = expandedVariable(command, isDefined))
    return {{}, PatternProblem::Variable, std::move(*variable)};
  if (command.size() > CommandLineLimit) return {{}, PatternProblem::CommandTooLong, {}};
  return {std::move(command), PatternProblem::None, {}};
}

bool mayNameFolder(std::u16string_view pattern) { return pattern.find_first_of(u"*?<>") == std::u16string_view::npos; }

namespace {

bool isSeparator(char16_t c) { return c == u'\\' || c == u'/'; }

std::u16string_view withoutTrailingSeparators(std::u16string_view text) {
  while (!text.empty() && isSeparator(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace

std::u16string_view patternFolderPart(std::u16string_view pattern) {
  const std::size_t separator = pattern.find_last_of(u"\\/");
  if (separator == std::u16string_view::npos) return {};
  return withoutTrailingSeparators(pattern.substr(0, separator + 1));
}

std::u16string listedFolder(std::u16string_view folder, std::u16string_view pattern, bool patternNamesFolder) {
  const std::u16string_view part =
      withoutTrailingSeparators(patternNamesFolder && mayNameFolder(pattern) ? pattern : patternFolderPart(pattern));
  std::u16string listed(folder);
  if (!part.empty()) {
    listed += u'\\';
    listed += part;
  }
  return listed;
}

std::u16string composeCandidatePath(const SearchRequest& request, std::u16string_view listedFolder,
                                    std::u16string_view line) {
  if (request.listingSwitches != BareSwitches) return std::u16string(line);
  std::u16string path(listedFolder);
  path += u'\\';
  path += line;
  return path;
}

namespace {

char16_t asciiUpper(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c; }

// Whether `path` is `folder` or begins with it and a separator, ASCII
// letters alike in either case (DIR may write a drive letter or a short
// name in either).
bool isUnderFolder(std::u16string_view path, std::u16string_view folder) {
  if (path.size() < folder.size() || (path.size() > folder.size() && !isSeparator(path[folder.size()]))) return false;
  return std::equal(folder.begin(), folder.end(), path.begin(),
                    [](char16_t a, char16_t b) { return asciiUpper(a) == asciiUpper(b); });
}

bool isDottedName(std::u16string_view name) {
  if (name.empty() || name.back() != u'.') return false;
  if (name.find_first_not_of(u'.') == std::u16string_view::npos) return false;  // ".", "..", "..."
  return !name.ends_with(u":.");                                                // a drive's current folder
}

bool isDriveLetter(char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }

// Whether `text` begins with "C:" followed by its end or a backslash.
bool beginsWithDrive(std::u16string_view text) {
  return text.size() >= 2 && isDriveLetter(text[0]) && text[1] == u':' && (text.size() == 2 || text[2] == u'\\');
}

constexpr std::u16string_view ExtendedPrefix = u"\\\\?\\";
constexpr std::u16string_view DevicePrefix = u"\\\\.\\";
constexpr std::u16string_view ExtendedUncPrefix = u"\\\\?\\UNC\\";

}  // namespace

ListedFolder recursiveListedFolder(std::u16string_view given, std::u16string givenResolved,
                                   std::u16string_view spelled) {
  std::u16string rowsUnder = given == spelled ? givenResolved : std::u16string(spelled);
  return {.folder = {}, .givenAs = std::move(givenResolved), .spelled = std::move(rowsUnder)};
}

namespace {

// A recursive listing's line spelled under the folder as typed, and where
// the names below the listed folder begin in it.
struct SpelledLine {
  std::u16string path;
  std::size_t belowFrom = 0;
};

SpelledLine spelledLine(const ListedFolder& listed, std::u16string_view line) {
  if (listed.givenAs.empty() || !isUnderFolder(line, listed.givenAs)) return {.path = std::u16string(line)};
  std::u16string path = listed.spelled;
  path += line.substr(listed.givenAs.size());
  return {.path = std::move(path), .belowFrom = listed.spelled.size()};
}

// The end of the first name ending in a dot among the folders of `path`
// from `from` on (the last name, the entry's own, is none of them); npos
// where there is none.
std::size_t dottedFolderEnd(std::u16string_view path, std::size_t from) {
  const std::size_t lastSeparator = path.find_last_of(u"\\/");
  if (lastSeparator == std::u16string_view::npos || lastSeparator < from) return std::u16string_view::npos;
  for (std::size_t start = from; start < lastSeparator;) {
    const std::size_t end = std::min(path.find_first_of(u"\\/", start), lastSeparator);
    if (isDottedName(path.substr(start, end - start))) return end;
    start = end + 1;
  }
  return std::u16string_view::npos;
}

}  // namespace

std::optional<std::u16string> candidatePath(const SearchRequest& request, const ListedFolder& listed,
                                            std::u16string_view line) {
  if (request.listingSwitches == BareSwitches) return composeCandidatePath(request, listed.folder, line);
  SpelledLine spelled = spelledLine(listed, line);
  if (dottedFolderEnd(spelled.path, spelled.belowFrom) != std::u16string_view::npos) return std::nullopt;
  return std::move(spelled.path);
}

std::optional<std::u16string> dottedSubfolderOf(const SearchRequest& request, const ListedFolder& listed,
                                                std::u16string_view line) {
  if (request.listingSwitches == BareSwitches) return std::nullopt;
  SpelledLine spelled = spelledLine(listed, line);
  const std::size_t end = dottedFolderEnd(spelled.path, spelled.belowFrom);
  if (end == std::u16string_view::npos) return std::nullopt;
  spelled.path.resize(end);
  return std::move(spelled.path);
}

bool hasNameEndingInDot(std::u16string_view path) {
  for (std::size_t start = 0; start <= path.size();) {
    const std::size_t end = std::min(path.find_first_of(u"\\/", start), path.size());
    if (isDottedName(path.substr(start, end - start))) return true;
    start = end + 1;
  }
  return false;
}

std::u16string plainFolderForm(std::u16string folder) {
  if (folder.starts_with(ExtendedUncPrefix)) return u"\\\\" + folder.substr(ExtendedUncPrefix.size());
  const bool extended = folder.starts_with(ExtendedPrefix);
  if ((extended || folder.starts_with(DevicePrefix)) && beginsWithDrive(std::u16string_view(folder).substr(4)))
    return folder.substr(4);
  return folder;
}

bool hasNoPlainForm(std::u16string_view folder) {
  return folder.starts_with(ExtendedPrefix) || folder.starts_with(DevicePrefix);
}

std::u16string withDotNamesResolved(std::u16string folder) {
  // The part that ".." never climbs above: "\\server\share", "C:\", "C:",
  // "\"; none for a relative folder.
  std::size_t rootEnd = 0;  // the root's length
  std::size_t namesFrom = 0;
  bool rooted = true;
  if (folder.starts_with(u"\\\\")) {
    rootEnd = folder.find(u'\\', 2);
    if (rootEnd != std::u16string::npos) rootEnd = folder.find(u'\\', rootEnd + 1);
    if (rootEnd == std::u16string::npos) return folder;
    namesFrom = rootEnd + 1;
  } else if (folder.size() >= 2 && isDriveLetter(folder[0]) && folder[1] == u':') {
    rootEnd = namesFrom = folder.size() > 2 && folder[2] == u'\\' ? 3 : 2;
    rooted = rootEnd == 3;
  } else if (folder.starts_with(u'\\')) {
    rootEnd = namesFrom = 1;
  } else {
    rooted = false;
  }
  const std::u16string root = folder.substr(0, rootEnd);
  std::vector<std::u16string> names;
  bool changed = false;
  for (std::size_t start = namesFrom; start <= folder.size();) {
    const std::size_t end = std::min(folder.find(u'\\', start), folder.size());
    const std::u16string name = folder.substr(start, end - start);
    start = end + 1;
    if (name == u".") {
      changed = true;
    } else if (name == u"..") {
      changed = true;
      if (!names.empty() && names.back() != u"..")
        names.pop_back();
      else if (!rooted)
        names.push_back(name);  // above the current folder, as DIR takes it
    } else if (!name.empty() || start <= folder.size()) {
      names.push_back(name);
    }
  }
  if (!changed) return folder;
  std::u16string resolved = root;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0 || (!resolved.empty() && resolved.back() != u'\\' && resolved.back() != u':')) resolved += u'\\';
    resolved += names[i];
  }
  if (resolved.empty()) return u".";  // the current folder
  if (resolved.size() == 2 && resolved[1] == u':' && !rooted) return resolved + u'.';
  return normalizeFolder(std::move(resolved));
}

bool hasListFileName(std::u16string_view path) {
  const std::size_t separator = path.find_last_of(u"\\/");
  const std::u16string_view name = separator == std::u16string_view::npos ? path : path.substr(separator + 1);
  return name.size() == ListFileName.size() &&
         std::equal(name.begin(), name.end(), ListFileName.begin(), [](char16_t a, char16_t b) {
           return (a >= u'A' && a <= u'Z' ? static_cast<char16_t>(a - u'A' + u'a') : a) == b;
         });
}
