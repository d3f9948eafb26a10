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

// One pattern's command, where the lines it lists belong, and the pattern,
// with its place among the request's patterns.
struct ListingCommand {
  std::wstring commandLine;
  ListedFolder listedFolder;
  std::u16string pattern;
  std::size_t patternIndex = 0;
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

// Runs each command to its end before the next starts.
void runListingCommands(const std::vector<ListingCommand>& commands);
