#include "window/window_search.h"

#include <utility>

#include "engine/search.h"
#include "window/controls.h"
#include "window/results.h"
#include "window/wait_cursor.h"

SearchInputs readSearchInputs() {
  SearchInputs inputs;
  inputs.caseSensitive = checkState(IDC_CASE_SENSITIVE);
  inputs.subfolders = checkState(IDC_SUBFOLDERS);
  AnsiSpelling searchText = spelledControlText(IDC_SEARCH_TEXT);
  AnsiSpelling filePatterns = spelledControlText(IDC_FILE_PATTERNS);
  AnsiSpelling folder = spelledControlText(IDC_FOLDER);
  inputs.searchText = std::move(searchText.text);
  inputs.searchTextStandIns = std::move(searchText.standIns);
  inputs.filePatterns = std::move(filePatterns.text);
  inputs.filePatternsStandIns = std::move(filePatterns.standIns);
  inputs.folder = std::move(folder.text);
  inputs.folderStandIns = std::move(folder.standIns);
  return inputs;
}

void searchFromWindow(StopInput& stop) {
  const WaitCursor wait;
  ResultListSink results(stop);
  runSearch(readSearchInputs(), results);
}
