#pragma once
// The listing phase: the command interpreter's DIR writes the list file.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/search_request.h"
#include "platform/code_page_facts.h"
#include "platform/unique_handle.h"

// Starts one command hidden and returns its process, or an empty handle when
// it cannot be started; failures pass silently.
UniqueHandle startHidden(const std::wstring& commandLine);

// Waits for a started child to end and reads its exit code.
void waitForChild(HANDLE process);

// Runs one command hidden and waits for it to end; failures pass silently.
void runHiddenAndWait(const std::wstring& commandLine);

// The command line that appends DIR's bare listing of one pattern to the
// list file, or nothing when the pattern builds none.
std::optional<std::wstring> buildListingCommand(const SearchRequest& request, std::string_view pattern,
                                                const std::wstring& listFile, const CodePageFacts& facts);

// One pattern's command, and the folder that the bare names it lists are
// relative to.
struct ListingCommand {
  std::wstring commandLine;
  std::u16string listedFolder;
};

// One command per pattern, in pattern order; a pattern that builds no
// command is passed over, and without the system's command interpreter there
// are none at all. `facts` are the system code page's.
std::vector<ListingCommand> listingCommands(const SearchRequest& request, const std::wstring& listFile,
                                            const CodePageFacts& facts);

// Runs each command to its end before the next starts.
void runListingCommands(const std::vector<ListingCommand>& commands);
