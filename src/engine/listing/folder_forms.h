#pragma once
// A folder's forms as the listing needs them, worked out once per folder, and
// what keeps it from being listed, composed from them. Plain values: the
// file system is asked in listing.cpp, which fills them.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/listing/listing_rules.h"
#include "engine/listing/search_refusal.h"

struct FolderForms {
  std::u16string typed;  // as the box held it, without trailing backslashes: what a refusal names
  std::u16string plain;  // the folder searched: no quotes, backslashes only, "." and ".." resolved
  // From its root, as DIR writes it at the head of a recursive listing's
  // paths, a relative folder's too; the plain form where it cannot be had.
  std::u16string resolved;
  // The short form the file system keeps, which DIR can be given where the
  // plain form would list another folder or is too long for it; nothing
  // where there is none, or where it still has a name ending in a dot.
  std::optional<std::u16string> shortForm;
  bool dotted = false;      // a name of it ends in a dot, which DIR drops ("x." lists "x")
  std::uint32_t error = 0;  // why it cannot be listed as spelled, as the system says it; 0 when it can
  PatternProblem nameRoom = PatternProblem::None;  // what a pattern of one character meets in it
};

// Everything about the folder that keeps every pattern from being listed as
// typed, in this order: a form the interpreter lists nothing in (told
// alone), a double quote, a variable the interpreter would expand, a folder
// that is not there as spelled, is no folder or cannot be listed (not
// looked for with a quote, which no name holds), and one that leaves no
// room for a name of one character, or has no spelling that DIR lists as
// itself (looked for only in a folder that is otherwise sound; a longer
// pattern that makes the path too long is at fault itself). Empty when the
// folder is sound.
std::vector<SearchRefusal> folderRefusals(const FolderForms& folder, const IsVariableDefinedFn& isDefined);
