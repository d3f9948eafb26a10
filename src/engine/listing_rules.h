#pragma once
// How a search request becomes listing commands, and how a list-file line
// becomes a candidate path. Plain text in, text out.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/search_request.h"

// Drops trailing backslashes only: leading ones name a network share or the
// root of the current drive and must stay.
std::string normalizeFolder(std::string text);

// One pattern per space-separated field; empty fields stay, so the result has
// one more entry than the text has spaces.
std::vector<std::string> splitPatterns(std::string_view filePatterns);

std::string_view listingSwitchesFor(std::int32_t subfolders);

// The command that appends DIR's bare listing for one pattern to the list
// file, or nothing when a double quote would break out of the quoted path or
// the folder holds a character that the code page could not spell.
std::optional<std::string> buildListingCommand(const SearchRequest& request, std::string_view pattern,
                                               std::string_view listFile);

// Bare listings give names relative to the folder, recursive ones full paths.
std::string composeCandidatePath(const SearchRequest& request, std::string_view line);
