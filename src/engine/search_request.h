#pragma once
// The program's one search request: what the window's inputs said at the last
// capture, in the system ANSI code page.
#include <cstdint>
#include <string>
#include <string_view>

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
};

struct SearchRequest {
  std::string searchText;
  std::string filePatterns;
  std::string folder;  // without trailing backslashes
  std::int32_t caseSensitive = 0;
  std::int32_t subfolders = 0;
  std::string listingSwitches;  // RecursiveSwitches or BareSwitches
};

// All six fields from the inputs: the switches follow the SubFolders state,
// the folder is normalised in the code page the texts are in.
SearchRequest requestFrom(const SearchInputs& inputs, const CodePageFacts& facts);

extern SearchRequest TheSearchRequest;
