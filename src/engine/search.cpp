#include "engine/search.h"

#include "engine/listing.h"
#include "engine/scan.h"
#include "platform/system_code_page.h"

SearchRequest TheSearchRequest;

void captureRequest(const SearchInputs& inputs) { TheSearchRequest = requestFrom(inputs, systemCodePageFacts()); }

void runSearch(const SearchInputs& inputs, ResultSink& results) {
  const CodePageFacts facts = systemCodePageFacts();
  TheSearchRequest = requestFrom(inputs, facts);
  const SearchRequest& request = TheSearchRequest;
  const std::string needle = makeNeedle(request);
  const std::string listFile = listFilePath();
  results.clearResults();
  const std::uint64_t freshLinesFrom = removeStaleListFile(listFile);
  runListingCommands(request, listFile, facts);
  scanListFile(request, needle, listFile, freshLinesFrom, facts,
               [&results](const std::string& path) { results.addResult(path); });
}
