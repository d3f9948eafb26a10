#include "engine/listing/search_request.h"

#include <algorithm>

#include "engine/listing/listing_rules.h"

SearchRequest requestFrom(const SearchInputs& inputs) {
  SearchRequest request;
  request.caseSensitive = inputs.caseSensitive;
  request.subfolders = inputs.subfolders;
  request.listingSwitches = listingSwitchesFor(inputs.subfolders);
  request.typedSearchText = inputs.searchText;
  request.filePatterns = inputs.filePatterns;
  request.typedFolder = normalizeFolder(inputs.folder);
  // From the text the settings keep, so that the next run searches the same.
  request.folder = searchedFolder(request.typedFolder);
  return request;
}

std::u16string searchedFolder(std::u16string_view typed) {
  std::u16string folder(folderBetweenQuotes(normalizeFolder(std::u16string(typed))));
  std::replace(folder.begin(), folder.end(), u'/', u'\\');
  // DIR answers "File not found" for the extended-length and device forms,
  // and the folder check would take "." and ".." as names.
  folder = plainFolderForm(normalizeFolder(std::move(folder)));
  if (hasNoPlainForm(folder)) return folder;
  return withDotNamesResolved(std::move(folder));
}

std::u16string_view folderBetweenQuotes(std::u16string_view text) {
  if (text.size() < 2 || text.front() != u'"' || text.back() != u'"') return text;
  return text.substr(1, text.size() - 2);
}
