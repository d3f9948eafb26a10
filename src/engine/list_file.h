#pragma once
// The list file: where a search's listing commands write, its stale copy
// from the last search, and the hold that keeps copies of the program that
// share it from searching at once.
#include <cstdint>
#include <string>

#include "platform/held_mutex.h"

// The list file "kestrune_dir.txt" in the executable folder.
std::wstring listFilePath();

// Removes the previous search's list file, attributes and all. Returns the
// offset at which this search's lines will begin: 0, or the old file's size
// when it is still there afterwards (held open elsewhere, or a delete that
// reported success for a file that stayed), so that none of its names is
// taken for a result of this search.
std::uint64_t removeStaleListFile(const std::wstring& listFile);

// Where this search's list file is, the offset at which its lines begin, and
// the hold on it that keeps other copies' searches out until this one ends.
struct ListFilePlace {
  std::wstring path;
  std::uint64_t freshLinesFrom = 0;
  HeldMutex inUse;
};

// Removes the previous search's list file and makes sure the commands can
// write a new one: in the executable folder, or, where that folder refuses
// it (a read-only medium, Program Files for a standard user, a folder at the
// list file's path), in "%LOCALAPPDATA%\Kestrune\", else in the temporary
// folder, with the same rules for a stale file there. A place whose path is
// too long for the command interpreter, which is not long-path aware, is
// passed over too. A search that showed nothing because its list could not
// be written would read as "no file holds the text".
ListFilePlace prepareListFile();

// The name of the mutex that the searches of every copy sharing this list
// file hold from the removal of the old file to the end of the scan: the
// same for every spelling of the file's path.
std::wstring listFileMutexName(const std::wstring& listFile);
