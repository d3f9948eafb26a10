#pragma once
// The program's one search request: what the window's inputs said at the last
// capture, in the system ANSI code page.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/code_page_facts.h"

inline constexpr std::string_view RecursiveSwitches = " /b  /s ";
inline constexpr std::string_view BareSwitches = " /b ";

// The five inputs as the window holds them, before anything is derived.
struct SearchInputs {
  std::int32_t caseSensitive = 0;  // check states: 0 clear, non-zero set
  std::int32_t subfolders = 0;
  std::string searchText;
  std::string filePatterns;
  std::string folder;  // as typed
  // Byte offsets, in each text, where the code page's default character
  // stands in for a character that the code page cannot spell.
  std::vector<std::size_t> searchTextStandIns;
  std::vector<std::size_t> filePatternsStandIns;
  std::vector<std::size_t> folderStandIns;
};

struct SearchRequest {
  std::string searchText;
  std::string filePatterns;
  std::string folder;       // the folder searched: without its quotes, without trailing backslashes
  std::string typedFolder;  // as the box held it, without trailing backslashes: what the settings keep
  std::int32_t caseSensitive = 0;
  std::int32_t subfolders = 0;
  std::string listingSwitches;  // RecursiveSwitches or BareSwitches
  // Whether the code page spelled each text as typed. A stand-in for a
  // character it cannot spell names another file, or none, and is not the
  // text looked for. Patterns in splitPatterns order; none listed: all are.
  bool searchTextSpelled = true;
  bool folderSpelled = true;
  std::vector<bool> patternsSpelled;
};

// All six fields from the inputs: the switches follow the SubFolders state,
// the folder is normalised in the code page the texts are in; and which of
// the texts the code page spelled.
SearchRequest requestFrom(const SearchInputs& inputs, const CodePageFacts& facts);

// A folder text pasted with its quotes (Explorer's "Copy as path" gives
// "D:\Work") names the folder between them: no folder's name holds a double
// quote. Any other text is returned as it is, its quotes included.
std::string_view folderBetweenQuotes(std::string_view text);

// Whether pattern `index` (in splitPatterns order) was spelled as typed.
bool patternSpelled(const SearchRequest& request, std::size_t index);

extern SearchRequest TheSearchRequest;
