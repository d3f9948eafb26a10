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
  results.clearResults();
  const ListFilePlace list = prepareListFile();
  runListingCommands(request, list.path);
  // A text with a character that the code page cannot spell is in no file as
  // typed; its stand-in would match other text.
  if (!request.searchTextSpelled) return;
  scanListFile(request, needle, list.path, list.freshLinesFrom, systemCodePageFacts(),
               [&results](const std::string& path) { results.addResult(path); });
}
