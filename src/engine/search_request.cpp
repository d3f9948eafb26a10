#include "engine/search_request.h"

#include <algorithm>

#include "engine/listing_rules.h"

namespace {

// One flag per pattern: whether no stand-in falls within it.
std::vector<bool> spelledPatterns(std::string_view filePatterns, const std::vector<std::size_t>& standIns) {
  std::vector<bool> spelled;
  std::size_t start = 0;
  for (const std::string& pattern : splitPatterns(filePatterns)) {
    const std::size_t end = start + pattern.size();
    spelled.push_back(
        std::none_of(standIns.begin(), standIns.end(), [&](std::size_t at) { return at >= start && at < end; }));
    start = end + 1;  // past the separating space
  }
  return spelled;
}

}  // namespace

SearchRequest requestFrom(const SearchInputs& inputs, const CodePageFacts& facts) {
  SearchRequest request;
  request.caseSensitive = inputs.caseSensitive;
  request.subfolders = inputs.subfolders;
  request.listingSwitches = listingSwitchesFor(inputs.subfolders);
  request.searchText = inputs.searchText;
  request.filePatterns = inputs.filePatterns;
  request.folder = normalizeFolder(inputs.folder, facts);
  request.searchTextSpelled = inputs.searchTextStandIns.empty();
  request.folderSpelled = inputs.folderStandIns.empty();
  if (!inputs.filePatternsStandIns.empty())
    request.patternsSpelled = spelledPatterns(inputs.filePatterns, inputs.filePatternsStandIns);
  return request;
}

bool patternSpelled(const SearchRequest& request, std::size_t index) {
  return index >= request.patternsSpelled.size() || request.patternsSpelled[index];
}
