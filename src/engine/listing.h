#pragma once
// The listing phase: the command interpreter's DIR writes the list file.
#include <cstdint>
#include <string>

#include "engine/search_request.h"

// The list file "kestrune_dir.txt" in the executable folder.
std::string listFilePath();

// Removes the previous search's list file, attributes and all. Returns the
// offset at which this search's lines will begin: 0, or the old file's size
// when it could not be removed (held open elsewhere), so that none of its
// names is taken for a result of this search.
std::uint64_t removeStaleListFile(const std::string& listFile);

// Where this search's list file is, and the offset at which its lines begin.
struct ListFilePlace {
  std::string path;
  std::uint64_t freshLinesFrom = 0;
};

// Removes the previous search's list file and makes sure the commands can
// write a new one: in the executable folder, or, where that folder refuses
// it (a read-only medium, Program Files for a standard user, a folder at the
// list file's path), in "%LOCALAPPDATA%\Kestrune\", else in the temporary
// folder, with the same rules for a stale file there. A search that showed
// nothing because its list could not be written would read as "no file
// holds the text".
ListFilePlace prepareListFile();

// Runs one command hidden and waits for it to end; failures pass silently.
void runHiddenAndWait(const std::string& command);

// Runs one listing command per pattern, in pattern order, each to its end
// before the next starts; a pattern that builds no command is passed over.
void runListingCommands(const SearchRequest& request, const std::string& listFile);
