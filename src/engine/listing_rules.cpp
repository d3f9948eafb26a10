#include "engine/listing_rules.h"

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

std::optional<std::string> buildListingCommand(const SearchRequest& request, std::string_view pattern,
                                               std::string_view listFile) {
  if (request.folder.find('"') != std::string::npos || pattern.find('"') != std::string_view::npos) return std::nullopt;
  if (!request.folderSpelled) return std::nullopt;
  std::string command = "cmd /C Dir \"";
  command += request.folder;
  command += '\\';
  command += pattern;
  command += '"';
  command += request.listingSwitches;
  command += " >> \"";
  command += listFile;
  command += '"';
  return command;
}

std::string composeCandidatePath(const SearchRequest& request, std::string_view line) {
  if (request.listingSwitches != BareSwitches) return std::string(line);
  std::string path = request.folder;
  path += '\\';
  path += line;
  return path;
}
