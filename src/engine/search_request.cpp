#include "engine/search_request.h"

#include "engine/listing_rules.h"

SearchRequest requestFrom(const SearchInputs& inputs, const CodePageFacts& facts) {
  SearchRequest request;
  request.caseSensitive = inputs.caseSensitive;
  request.subfolders = inputs.subfolders;
  request.listingSwitches = listingSwitchesFor(inputs.subfolders);
  request.searchText = inputs.searchText;
  request.filePatterns = inputs.filePatterns;
  request.folder = normalizeFolder(inputs.folder, facts);
  return request;
}
