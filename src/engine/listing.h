#pragma once
// The listing phase: the command interpreter's DIR writes the list file.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/search_request.h"
#include "platform/code_page_facts.h"
#include "platform/held_mutex.h"

// The list file "kestrune_dir.txt" in the executable folder.
std::string listFilePath();

// Removes the previous search's list file, attributes and all. Returns the
// offset at which this search's lines will begin: 0, or the old file's size
// when it is still there afterwards (held open elsewhere, or a delete that
// reported success for a file that stayed), so that none of its names is
// taken for a result of this search.
std::uint64_t removeStaleListFile(const std::string& listFile);

// Where this search's list file is, the offset at which its lines begin, and
// the hold on it that keeps other copies' searches out until this one ends.
struct ListFilePlace {
  std::string path;
  std::uint64_t freshLinesFrom = 0;
  HeldMutex inUse;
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

// The name of the mutex that the searches of every copy sharing this list
// file hold from the removal of the old file to the end of the scan: the
// same for every spelling of the file's path.
std::wstring listFileMutexName(const std::string& listFile);
