#pragma once
// What a search had to tell the user, kept until its wait is over.
#include <vector>

#include "engine/listing/search_refusal.h"

struct SearchReport {
  std::vector<SearchRefusal> refusals;  // the search did not run, for each of these
  std::vector<SkippedPattern> skipped;  // it ran, or would have run, without these patterns
};

// Says it, if there is anything to say, in one message box owned by the main
// window, every fault named; then the box whose text was the first at fault
// has the focus, its text selected, so that it can be mended at once.
void tellSearchReport(const SearchReport& report);
