#pragma once
// The list file: where a search's listing commands write, its stale copy
// from the last search, and the hold that keeps copies of the program that
// share it from searching at once.
#include <cstdint>
#include <string>

#include <functional>
#include <optional>
#include <vector>

#include "platform/held_file_lock.h"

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
  HeldFileLock inUse;
};

// Removes the previous search's list file and makes sure the commands can
// write a new one: in the executable folder, or, where that folder refuses
// it (a read-only medium, Program Files for a standard user, a folder at the
// list file's path), in "%LOCALAPPDATA%\Kestrune\", else in the temporary
// folder, with the same rules for a stale file there. A place whose path is
// too long for the command interpreter, which is not long-path aware, or
// holds a %NAME% that the interpreter would expand, is passed over too. A
// search that showed nothing because its list could not be written would
// read as "no file holds the text".
// The hold on a place is a lock on "kestrune_dir.lock" beside the list file;
// while another copy holds it, this one waits, until `stop` says to give up,
// and then there is no place. Nor is there one when every place refuses the
// file; `refusedPlaces`, when given, then lists the paths tried.
std::optional<ListFilePlace> prepareListFile(const HeldFileLock::StopFn& stop = {},
                                             std::vector<std::wstring>* refusedPlaces = nullptr);
