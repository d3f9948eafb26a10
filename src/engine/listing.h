#pragma once
// The listing phase: the command interpreter's DIR writes the list file.
#include <cstdint>
#include <string>

#include "engine/search_request.h"
#include "platform/code_page_facts.h"

// The list file "kestrune_dir.txt" in the executable folder.
std::string listFilePath();

// Removes the previous search's list file, attributes and all. Returns the
// offset at which this search's lines will begin: 0, or the old file's size
// when it could not be removed (held open elsewhere), so that none of its
// names is taken for a result of this search.
std::uint64_t removeStaleListFile(const std::string& listFile);

// Runs one command hidden and waits for it to end; failures pass silently.
void runHiddenAndWait(const std::string& command);

// Runs one listing command per pattern, in pattern order, each to its end
// before the next starts; a pattern that builds no command is passed over.
// `facts` are the system code page's.
void runListingCommands(const SearchRequest& request, const std::string& listFile, const CodePageFacts& facts);
