#pragma once
// What a search had to tell the user, kept until its wait is over.
#include <optional>
#include <vector>

#include "engine/search_refusal.h"

struct SearchReport {
  std::optional<SearchRefusal> refusal;  // the search did not run
  std::vector<SkippedPattern> skipped;   // it ran without these patterns
};

// Says it, if there is anything to say, in one message box owned by the main
// window; then the box whose text was at fault has the focus, its text
// selected, so that it can be mended at once.
void tellSearchReport(const SearchReport& report);
