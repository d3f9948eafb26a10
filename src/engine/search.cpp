#include "engine/search.h"

#include "engine/list_file.h"
#include "engine/listing.h"
#include "engine/scan.h"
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
  results.clearResults();
  // Escape also ends the waiting for another copy's search.
  const std::optional<ListFilePlace> list = prepareListFile([&results] {
    results.showProgress();
    return results.stopRequested();
  });
  if (!list) return;
  const std::vector<ListingCommand> commands = listingCommands(request, list->path, facts);
  // A text with a character that the code page cannot spell is in no file as
  // typed; its stand-in would match other text.
  if (!request.searchTextSpelled) {
    runListingCommands(commands);
    return;
  }
  listAndScan(request, needle, list->path, list->freshLinesFrom, commands, facts, results);
}
