#include "engine/listing_rules.h"

#include <algorithm>
#include <array>

namespace {

bool sameLetters(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
           return upper(x) == upper(y);
         });
}

// Names the interpreter answers itself, whatever the environment holds. The
// hidden names beginning with "=" (each drive's current folder, =ExitCode)
// are kept by the interpreter too.
bool isInterpreterName(std::string_view name) {
  static constexpr std::array<std::string_view, 10> Dynamic = {
      "CD",     "DATE",      "TIME", "RANDOM", "ERRORLEVEL", "CMDEXTVERSION", "CMDCMDLINE", "HIGHESTNUMANODENUMBER",
      "__CD__", "__APPDIR__"};
  if (!name.empty() && name.front() == '=') return true;
  return std::any_of(Dynamic.begin(), Dynamic.end(), [name](std::string_view d) { return sameLetters(d, name); });
}

bool namesVariable(std::string_view name, const IsVariableDefinedFn& isDefined) {
  return !name.empty() && (isInterpreterName(name) || isDefined(name));
}

bool isPathSeparator(char c) { return c == '\\' || c == '/'; }

}  // namespace

std::string normalizeFolder(std::string text) {
  while (!text.empty() && text.back() == '\\') text.pop_back();
  return text;
}

std::vector<std::string> splitPatterns(std::string_view filePatterns) {
  std::vector<std::string> patterns;
  for (;;) {
    const auto space = filePatterns.find(' ');
    patterns.emplace_back(filePatterns.substr(0, space));
    if (space == std::string_view::npos) return patterns;
    filePatterns.remove_prefix(space + 1);
  }
}

std::string_view listingSwitchesFor(std::int32_t subfolders) {
  return subfolders != 0 ? RecursiveSwitches : BareSwitches;
}

bool expandsVariable(std::string_view text, const IsVariableDefinedFn& isDefined) {
  // Every percent sign is tried as an opening one, also one that closed an
  // undefined name: whichever way the interpreter goes on after such a
  // name, no name it could expand is missed.
  for (std::size_t open = text.find('%'); open != std::string_view::npos;) {
    const std::size_t close = text.find('%', open + 1);
    if (close == std::string_view::npos) return false;
    const std::string_view inside = text.substr(open + 1, close - open - 1);
    // %NAME:~1,2% and %NAME:a=b% take parts of NAME's value.
    const std::string_view name = inside.substr(0, inside.find(':'));
    if (namesVariable(inside, isDefined) || namesVariable(name, isDefined)) return true;
    open = close;
  }
  return false;
}

std::optional<std::string> buildListingCommand(const SearchRequest& request, std::string_view pattern,
                                               std::string_view listFile, const IsVariableDefinedFn& isDefined) {
  if (request.folder.find('"') != std::string::npos || pattern.find('"') != std::string_view::npos) return std::nullopt;
  // /D: the user's AutoRun command must not run first and change what DIR
  // writes (its code page, its folder, text of its own).
  std::string command = "cmd /D /C Dir \"";
  command += request.folder;
  command += '\\';
  command += pattern;
  command += '"';
  command += request.listingSwitches;
  command += " >> \"";
  command += listFile;
  command += '"';
  // A variable may also span the folder and the pattern, or reach into the
  // list file's path, so the whole command is looked at.
  if (expandsVariable(command, isDefined)) return std::nullopt;
  return command;
}

bool mayNameFolder(std::string_view pattern) { return pattern.find_first_of("*?<>") == std::string_view::npos; }

std::string_view patternFolderPart(std::string_view pattern) {
  std::size_t end = 0;  // just past the last separator seen
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (isPathSeparator(pattern[i])) end = i + 1;
  }
  std::string_view part = pattern.substr(0, end);
  while (!part.empty() && isPathSeparator(part.back())) part.remove_suffix(1);
  return part;
}

std::string listedFolder(std::string_view folder, std::string_view pattern, bool patternNamesFolder) {
  std::string_view part = patternNamesFolder && mayNameFolder(pattern) ? pattern : patternFolderPart(pattern);
  while (!part.empty() && isPathSeparator(part.back())) part.remove_suffix(1);
  std::string listed(folder);
  if (!part.empty()) {
    listed += '\\';
    listed += part;
  }
  return listed;
}

std::string composeCandidatePath(const SearchRequest& request, std::string_view listedFolder, std::string_view line) {
  if (request.listingSwitches != BareSwitches) return std::string(line);
  std::string path(listedFolder);
  path += '\\';
  path += line;
  return path;
}

std::string composeCandidatePath(const SearchRequest& request, std::string_view line) {
  return composeCandidatePath(request, request.folder, line);
}
