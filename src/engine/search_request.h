#pragma once
// The program's one search request: what the window's inputs said at the last
// capture, in the system ANSI code page.
#include <cstdint>
#include <string>
#include <string_view>

inline constexpr std::string_view RecursiveSwitches = " /b  /s ";
inline constexpr std::string_view BareSwitches = " /b ";

struct SearchRequest {
  std::string searchText;
  std::string filePatterns;
  std::string folder;  // without trailing backslashes
  std::int32_t caseSensitive = 0;
  std::int32_t subfolders = 0;
  std::string listingSwitches;  // RecursiveSwitches or BareSwitches
};

extern SearchRequest TheSearchRequest;
