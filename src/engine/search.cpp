#include "engine/search.h"

#include "engine/listing.h"
#include "engine/scan.h"
#include "platform/system_code_page.h"

SearchRequest TheSearchRequest;

void captureRequest(const SearchInputs& inputs) { TheSearchRequest = requestFrom(inputs); }

void runSearch(const SearchInputs& inputs, ResultSink& results) {
  captureRequest(inputs);
  const SearchRequest& request = TheSearchRequest;
  const std::string needle = makeNeedle(request);
  const std::string listFile = listFilePath();
  results.clearResults();
  const std::uint64_t freshLinesFrom = removeStaleListFile(listFile);
  runListingCommands(request, listFile);
  // A text with a character that the code page cannot spell is in no file as
  // typed; its stand-in would match other text.
  if (!request.searchTextSpelled) return;
  scanListFile(request, needle, listFile, freshLinesFrom, systemCodePageFacts(),
               [&results](const std::string& path) { results.addResult(path); });
}
