#pragma once
// Why a search could not run, or ran without some of its patterns: told to
// the window, so that an empty list never stands for a search that did not
// happen.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/listing/listing_rules.h"

enum class RefusalReason {
  FolderUnusable,          // the system's `systemError` for the folder: missing, a file, unreadable
  FolderHasDoubleQuote,    // it would end the command's quoted path early
  FolderHasVariable,       // the interpreter would replace `variable` in it
  FolderTooLong,           // folder\pattern reaches `limit` characters for every pattern
  FolderWithoutPlainForm,  // an extended-length or device form that names no drive or share
  FolderUnspellable,       // a name of it ends in a dot, which DIR drops, and it has no short form
  NoListFilePlace,         // none of `places` takes the list file
  InterpreterNotStarted,   // `interpreter` could not be started: `systemError`
};

struct SearchRefusal {
  SearchRefusal(RefusalReason why, std::u16string typedFolder) : reason(why), folder(std::move(typedFolder)) {}

  RefusalReason reason;
  std::u16string folder;  // as typed
  std::uint32_t systemError = 0;
  std::u16string variable;
  std::size_t limit = 0;
  std::vector<std::u16string> places;
  std::u16string interpreter;
};

struct SkippedPattern {
  std::u16string pattern;
  PatternProblem problem = PatternProblem::None;
  std::u16string variable;     // PatternProblem::Variable
  std::size_t limit = 0;       // PatternProblem::SearchPathTooLong: the shortest path the interpreter misreads
  std::uint32_t exitCode = 0;  // PatternProblem::ListingUnfinished: how the interpreter ended
};
