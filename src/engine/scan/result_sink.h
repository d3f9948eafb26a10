#pragma once
// Where a search puts its rows: the window's result list, or a test's vector.
// It also hears from the search while it runs, may ask it to stop, and is
// told why a search could not run.
#include <string>
#include <vector>

#include "engine/listing/search_refusal.h"

class ResultSink {
 public:
  // Empties the rows; called before the listing starts.
  virtual void clearResults() = 0;
  // Appends one found path as the new last row.
  virtual void addResult(const std::wstring& path) = 0;
  // Called often while the search runs, between candidates, while it waits
  // for the listing and while it reads a large candidate: a chance to show
  // the rows added so far.
  virtual void showProgress() {}
  // Asked as often: whether the search should end now, keeping its rows.
  virtual bool stopRequested() { return false; }
  // The search did not run: nothing was listed and there are no rows. Told
  // once for each of its faults, in order: the search text's, the folder's,
  // then the list file's place and the interpreter's; the patterns that could
  // not have been listed either follow through patternsSkipped.
  virtual void searchRefused(const SearchRefusal&) {}
  // The search ran to its end without these patterns, in pattern order; or,
  // after searchRefused or alone, these are patterns of a search that did not
  // run (alone: no pattern could be listed).
  virtual void patternsSkipped(const std::vector<SkippedPattern>&) {}

 protected:
  ~ResultSink() = default;
};
