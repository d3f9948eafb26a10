#include "engine/search.h"

#include <windows.h>

#include "engine/listing.h"
#include "engine/listing_rules.h"
#include "engine/scan.h"
#include "engine/search_request.h"
#include "window/controls.h"
#include "window/results.h"

void captureRequest() {
  SearchRequest& request = TheSearchRequest;
  request.caseSensitive = checkState(IDC_CASE_SENSITIVE);
  request.subfolders = checkState(IDC_SUBFOLDERS);
  request.listingSwitches = listingSwitchesFor(request.subfolders);
  request.searchText = controlText(IDC_SEARCH_TEXT);
  request.filePatterns = controlText(IDC_FILE_PATTERNS);
  request.folder = normalizeFolder(controlText(IDC_FOLDER));
}

void runSearch() {
  SetCursor(static_cast<HCURSOR>(LoadImageW(nullptr, IDC_WAIT, IMAGE_CURSOR, 0, 0, LR_SHARED | LR_DEFAULTSIZE)));
  captureRequest();
  const SearchRequest& request = TheSearchRequest;
  const std::string needle = makeNeedle(request);
  const std::string listFile = listFilePath();
  clearResults();
  const std::uint64_t freshLinesFrom = removeStaleListFile(listFile);
  for (const std::string& pattern : splitPatterns(request.filePatterns)) {
    if (const auto command = buildListingCommand(request, pattern, listFile)) runHiddenAndWait(*command);
  }
  {
    const ResultsBatch batch;
    scanListFile(request, needle, listFile, freshLinesFrom, addResult);
  }
  SetCursor(nullptr);
}
