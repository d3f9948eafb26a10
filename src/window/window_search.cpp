/*
 * Reads the window's controls into the engine's inputs, then runs the search on the caller's
 * thread, with a result sink that also yields the report.
 */
#include "window/window_search.h"

#include "engine/scan/search.h"
#include "platform/utf16.h"
#include "window/controls.h"
#include "window/results.h"
#include "window/wait_cursor.h"

SearchInputs readSearchInputs() {
  SearchInputs inputs;
  inputs.caseSensitive = checkState(IDC_CASE_SENSITIVE);
  inputs.subfolders = checkState(IDC_SUBFOLDERS);
  inputs.searchText = toUtf16(controlText(IDC_SEARCH_TEXT));
  inputs.filePatterns = toUtf16(controlText(IDC_FILE_PATTERNS));
  inputs.folder = toUtf16(controlText(IDC_FOLDER));
  return inputs;
}

SearchReport searchFromWindow(StopInput& stop) {
  // Declared first, so destroyed last: the cursor stays until the report is taken.
  const WaitCursor wait;
  ResultListSink results(stop);
  runSearch(readSearchInputs(), results);
  return results.report();
}
