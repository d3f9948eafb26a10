#include "engine/listing_rules.h"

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

bool mayNameFolder(std::u16string_view pattern) {
  return pattern.find_first_of(u"*?<>") == std::u16string_view::npos;
}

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

bool hasListFileName(std::u16string_view path) {
  const std::size_t separator = path.find_last_of(u"\\/");
  const std::u16string_view name = separator == std::u16string_view::npos ? path : path.substr(separator + 1);
  return name.size() == ListFileName.size() &&
         std::equal(name.begin(), name.end(), ListFileName.begin(), [](char16_t a, char16_t b) {
           return (a >= u'A' && a <= u'Z' ? static_cast<char16_t>(a - u'A' + u'a') : a) == b;
         });
}
