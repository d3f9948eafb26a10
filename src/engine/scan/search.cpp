#include "engine/scan/search.h"

#include <windows.h>

#include <optional>
#include <utility>

#include "engine/listing/list_file.h"
#include "engine/listing/listing.h"
#include "engine/listing/listing_rules.h"
#include "engine/scan/scan.h"
#include "platform/ansi_text.h"
#include "platform/environment_variable.h"
#include "platform/file_path.h"
#include "platform/system_code_page.h"
#include "platform/utf16.h"

SearchRequest TheSearchRequest;

namespace {

SearchRefusal interpreterRefusal(std::uint32_t error) {
  SearchRefusal refusal{RefusalReason::InterpreterNotStarted, TheSearchRequest.typedFolder};
  refusal.interpreter = toUtf16(systemCommandInterpreter());
  refusal.systemError = error;
  return refusal;
}

// Tells every fault of a search that cannot run, in the order of the boxes
// they are mended in, the patterns' after the folder's.
void tellRefused(ResultSink& results, const std::vector<SearchRefusal>& refusals,
                 const std::vector<SkippedPattern>& patterns) {
  for (const SearchRefusal& refusal : refusals) results.searchRefused(refusal);
  if (!patterns.empty()) results.patternsSkipped(patterns);
}

// The patterns passed over before the listing and what was passed over
// while it ran, in the order of the patterns: every pattern has a command
// or was passed over, and only a command's listing passes over more.
std::vector<SkippedPattern> inPatternOrder(const SearchRequest& request, const ListingPlan& plan,
                                           const std::vector<SkippedWhileListing>& whileListing) {
  std::vector<SkippedPattern> all;
  auto skipped = plan.skipped.begin();
  auto command = plan.commands.begin();
  auto late = whileListing.begin();
  const std::size_t patterns = splitPatterns(request.filePatterns).size();
  for (std::size_t index = 0; index < patterns; ++index) {
    if (command != plan.commands.end() && command->patternIndex == index) {
      for (; late != whileListing.end() && late->patternIndex == index; ++late) all.push_back(late->skipped);
      ++command;
    } else if (skipped != plan.skipped.end()) {
      all.push_back(*skipped++);
    }
  }
  return all;
}

}  // namespace

SearchRequest capturedRequest(const SearchInputs& inputs) {
  SearchRequest request = requestFrom(inputs);
  AnsiSpelling spelled = spellInAnsi(toSystemWide(request.typedSearchText));
  request.searchText = std::move(spelled.text);
  request.unspelledCharacters = toUtf16(spelled.unspelled);
  return request;
}

void captureRequest(const SearchInputs& inputs) { TheSearchRequest = capturedRequest(inputs); }

void runSearch(const SearchInputs& inputs, ResultSink& results) {
  const CodePageFacts facts = systemCodePageFacts();
  captureRequest(inputs);
  const SearchRequest& request = TheSearchRequest;
  const SearchNeedle needle = makeNeedle(request);
  results.clearResults();
  // Every fault is looked for, so that one message names them all.
  std::vector<SearchRefusal> refusals;
  const FolderForms folder = folderFormsOf(request);
  std::vector<SearchRefusal> folderFaults = folderRefusals(folder, isEnvironmentVariable);
  const bool folderSound = folderFaults.empty();
  for (SearchRefusal& fault : folderFaults) refusals.push_back(std::move(fault));
  const std::vector<SkippedPattern> patternFaults = unlistablePatterns(request, folder, folderSound);
  const bool aPatternLeft = patternFaults.size() < splitPatterns(request.filePatterns).size();
  const bool interpreterThere = !systemCommandInterpreter().empty();
  const bool runs = refusals.empty() && aPatternLeft && interpreterThere;
  // The list file's place is looked for only where nothing else keeps the
  // search from running: looking takes the place, and the last search's list
  // file goes. Escape also ends the waiting for another copy's search.
  const auto stopWaiting = [&results] {
    results.showProgress();
    return results.stopRequested();
  };
  std::vector<std::wstring> refusedPlaces;
  const std::optional<ListFilePlace> list = runs ? prepareListFile(stopWaiting, &refusedPlaces) : std::nullopt;
  if (runs && !list && refusedPlaces.empty()) return;  // stopped while it waited
  if (!refusedPlaces.empty()) {
    SearchRefusal noPlace{RefusalReason::NoListFilePlace, request.typedFolder};
    for (const std::wstring& place : refusedPlaces) noPlace.places.push_back(toUtf16(place));
    refusals.push_back(std::move(noPlace));
  }
  if (!interpreterThere) refusals.push_back(interpreterRefusal(ERROR_FILE_NOT_FOUND));
  if (!refusals.empty() || !aPatternLeft) {
    tellRefused(results, refusals, patternFaults);
    return;
  }
  const ListingPlan plan = planListing(request, folder, list->path);
  if (plan.commands.empty()) {
    tellRefused(results, {}, plan.skipped);
    return;
  }
  const ListAndScanEnd end =
      listAndScan(request, needle, list->path, list->freshLinesFrom, plan.commands, facts, results);
  if (end.startError)
    results.searchRefused(interpreterRefusal(end.startError));
  else if (!end.stopped && (!plan.skipped.empty() || !end.skipped.empty()))
    results.patternsSkipped(inPatternOrder(request, plan, end.skipped));
}
