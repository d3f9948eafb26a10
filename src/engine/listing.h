#pragma once
// The listing phase: the command interpreter's DIR writes the list file.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/search_refusal.h"
#include "engine/search_request.h"
#include "platform/unique_handle.h"

// Starts one command hidden and returns its process, or an empty handle when
// it cannot be started, with the system's reason as the last error.
UniqueHandle startHidden(const std::wstring& commandLine);

// Waits for a started child to end and reads its exit code.
void waitForChild(HANDLE process);

// Runs one command hidden and waits for it to end; failures pass silently.
void runHiddenAndWait(const std::wstring& commandLine);

// One pattern's command, and the folder that the bare names it lists are
// relative to.
struct ListingCommand {
  std::wstring commandLine;
  std::u16string listedFolder;
};

// The commands of a request, one per pattern in pattern order, and the
// patterns that build none.
struct ListingPlan {
  std::vector<ListingCommand> commands;
  std::vector<SkippedPattern> skipped;
};
ListingPlan planListing(const SearchRequest& request, const std::wstring& listFile);

// The same commands alone.
std::vector<ListingCommand> listingCommands(const SearchRequest& request, const std::wstring& listFile);

// Everything about the request's folder that keeps every pattern from being
// listed as typed, in this order: a double quote, a variable the interpreter
// would expand, a folder that is not there as spelled, is no folder or
// cannot be listed (not looked for with a quote, which no name holds), and
// one too long for the interpreter whatever the pattern (looked for only in
// a folder that is otherwise sound). Empty when the folder is sound.
std::vector<SearchRefusal> folderRefusals(const SearchRequest& request);

// The patterns that build no command, told before the list file has a
// place: as planListing tells them, where the folder is sound; else those
// that hold a double quote or a variable themselves.
std::vector<SkippedPattern> unlistablePatterns(const SearchRequest& request, bool folderSound);

// Runs each command to its end before the next starts.
void runListingCommands(const std::vector<ListingCommand>& commands);
