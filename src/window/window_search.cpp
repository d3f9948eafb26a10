#include "window/window_search.h"

#include "engine/search.h"
#include "window/controls.h"
#include "window/results.h"
#include "window/wait_cursor.h"

SearchInputs readSearchInputs() {
  SearchInputs inputs;
  inputs.caseSensitive = checkState(IDC_CASE_SENSITIVE);
  inputs.subfolders = checkState(IDC_SUBFOLDERS);
  inputs.searchText = controlText(IDC_SEARCH_TEXT);
  inputs.filePatterns = controlText(IDC_FILE_PATTERNS);
  inputs.folder = controlText(IDC_FOLDER);
  return inputs;
}

void searchFromWindow() {
  const WaitCursor wait;
  ResultListSink results;
  runSearch(readSearchInputs(), results);
}
