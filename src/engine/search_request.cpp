#include "engine/search_request.h"

#include <algorithm>

#include "engine/listing_rules.h"

namespace {

// One flag per pattern: whether no stand-in falls within it.
std::vector<bool> spelledPatterns(std::string_view filePatterns, const std::vector<std::size_t>& standIns) {
  std::vector<bool> spelled;
  for (const std::string_view pattern : patternFields(filePatterns)) {
    const auto start = static_cast<std::size_t>(pattern.data() - filePatterns.data());
    const std::size_t end = start + pattern.size();
    spelled.push_back(
        std::none_of(standIns.begin(), standIns.end(), [&](std::size_t at) { return at >= start && at < end; }));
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
  request.typedFolder = normalizeFolder(inputs.folder, facts);
  // From the text the settings keep, so that the next run searches the same.
  request.folder = normalizeFolder(std::string(folderBetweenQuotes(request.typedFolder)), facts);
  request.searchTextSpelled = inputs.searchTextStandIns.empty();
  request.folderSpelled = inputs.folderStandIns.empty();
  if (!inputs.filePatternsStandIns.empty())
    request.patternsSpelled = spelledPatterns(inputs.filePatterns, inputs.filePatternsStandIns);
  return request;
}

bool patternSpelled(const SearchRequest& request, std::size_t index) {
  return index >= request.patternsSpelled.size() || request.patternsSpelled[index];
}

std::string_view folderBetweenQuotes(std::string_view text) {
  // A double quote is below every second byte of a double-byte character, so
  // a first or last byte 0x22 is always a quote of its own.
  if (text.size() < 2 || text.front() != '"' || text.back() != '"') return text;
  return text.substr(1, text.size() - 2);
}
