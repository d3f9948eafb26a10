#pragma once
// The listing phase: the command interpreter's DIR writes the list file.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/search_request.h"
#include "platform/code_page_facts.h"

// Runs one command hidden and waits for it to end; failures pass silently.
void runHiddenAndWait(const std::string& command);

// What one listing command appended to the list file: the bytes from the
// previous part's end (or the listing's start) up to `end`, and the folder
// that its bare names are relative to.
struct ListedPart {
  std::uint64_t end = 0;
  std::string listedFolder;
};

// Where this search's lines begin in the list file, and what each command
// that ran appended, in order.
struct Listing {
  std::uint64_t start = 0;
  std::vector<ListedPart> parts;
};

// Runs one listing command per pattern, in pattern order, each to its end
// before the next starts; a pattern that builds no command is passed over,
// and without the system's command interpreter nothing runs at all.
// `freshLinesFrom` is where this search's lines begin.
// `facts` are the system code page's.
Listing runListingCommands(const SearchRequest& request, const std::string& listFile, const CodePageFacts& facts,
                           std::uint64_t freshLinesFrom = 0);
