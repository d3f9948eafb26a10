#include "engine/search.h"

#include "engine/listing.h"
#include "engine/scan.h"
#include "platform/held_mutex.h"
#include "platform/system_code_page.h"

SearchRequest TheSearchRequest;

namespace {

void captureRequest(const SearchInputs& inputs, const CodePageFacts& facts) {
  TheSearchRequest = requestFrom(inputs, facts);
}

}  // namespace

void captureRequest(const SearchInputs& inputs) { captureRequest(inputs, systemCodePageFacts()); }

void runSearch(const SearchInputs& inputs, ResultSink& results) {
  const CodePageFacts facts = systemCodePageFacts();
  captureRequest(inputs, facts);
  const SearchRequest& request = TheSearchRequest;
  const std::string needle = makeNeedle(request);
  const std::string listFile = listFilePath();
  results.clearResults();
  // Copies started from the same folder share the list file: one search at a
  // time may remove, write and read it.
  const HeldMutex listFileInUse(listFileMutexName(listFile));
  const std::uint64_t freshLinesFrom = removeStaleListFile(listFile);
  const Listing listing = runListingCommands(request, listFile, facts, freshLinesFrom);
  scanListFile(request, needle, listFile, listing, facts,
               [&results](const std::string& path) { results.addResult(path); });
}
