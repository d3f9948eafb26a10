#include "engine/listing/search_request.h"

#include <algorithm>
#include <utility>

#include "engine/listing/listing_rules.h"

SearchRequest requestFrom(const SearchInputs& inputs) {
  std::u16string typedFolder = normalizeFolder(inputs.folder);
  // From the text the settings keep, so that the next run searches the same.
  std::u16string folder = searchedFolder(typedFolder);
  return {.typedSearchText = inputs.searchText,
          .searchText = {},
          .unspelledCharacters = {},
          .filePatterns = inputs.filePatterns,
          .folder = std::move(folder),
          .typedFolder = std::move(typedFolder),
          .caseSensitive = inputs.caseSensitive,
          .subfolders = inputs.subfolders,
          .listingSwitches = std::string(listingSwitchesFor(inputs.subfolders))};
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
