#pragma once
// The listing phase: the command interpreter's DIR writes the list file.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/listing/folder_forms.h"
#include "engine/listing/listing_rules.h"
#include "engine/listing/search_refusal.h"
#include "engine/listing/search_request.h"
#include "platform/unique_handle.h"

// Starts one command hidden and returns its process, or an empty handle when
// it cannot be started, with the system's reason as the last error.
UniqueHandle startHidden(const std::wstring& commandLine);

// Waits for a started child to end and returns its exit code.
DWORD waitForChild(HANDLE process);

// Whether the interpreter ended as DIR ends it: 0 when it listed, 1 when
// nothing matched the pattern (or the folder was not there). Anything else
// (a crash, a kill, an error code) leaves the listing unfinished.
inline bool endedAsDirEnds(DWORD exitCode) { return exitCode <= 1; }

// Runs one command hidden and waits for it to end; failures pass silently.
void runHiddenAndWait(const std::wstring& commandLine);

// One pattern's command, where the lines it lists belong, the pattern, with
// its place among the request's patterns, and what DIR matches the entries
// of every folder it lists against (the pattern's last name, or every entry
// where the pattern names a folder).
struct ListingCommand {
  std::wstring commandLine;
  ListedFolder listedFolder;
  std::u16string pattern;
  std::size_t patternIndex = 0;
  std::u16string entryPattern;
};

// The commands of a request, one per pattern in pattern order, and the
// patterns that build none.
struct ListingPlan {
  std::vector<ListingCommand> commands;
  std::vector<SkippedPattern> skipped;
};

// The forms of the request's folder, the file system asked once.
FolderForms folderFormsOf(const SearchRequest& request);

ListingPlan planListing(const SearchRequest& request, const FolderForms& folder, const std::wstring& listFile);

// The same commands alone, the folder's forms worked out for them.
std::vector<ListingCommand> listingCommands(const SearchRequest& request, const std::wstring& listFile);

// The patterns that build no command, told before the list file has a
// place: as planListing tells them, where the folder is sound; else those
// that hold a double quote or a variable themselves.
std::vector<SkippedPattern> unlistablePatterns(const SearchRequest& request, const FolderForms& folder,
                                               bool folderSound);

// The listings of the subfolders whose names end in a dot whose lines a
// recursive command's listing passed over (DIR listed the folders of the
// names without the dot there): each, as the file system spells it, listed
// as itself through its short form, with the command's entry pattern and
// its subfolders, its rows spelled under it, in the order given. One that
// cannot be listed so is passed over as a pattern of its own path would be.
ListingPlan dottedSubfolderListings(const std::vector<std::u16string>& subfolders, const ListingCommand& found,
                                    std::string_view listingSwitches, const std::wstring& listFile);

// Runs each command to its end before the next starts.
void runListingCommands(const std::vector<ListingCommand>& commands);
