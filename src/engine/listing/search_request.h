#pragma once
// The program's one search request: what the window's inputs said at the
// last capture. The folder and the patterns are UTF-16 exactly as typed, so
// that any name the file system can hold is searched; so is the search text,
// which is looked for in the code page's bytes, in UTF-8 and in UTF-16.
#include <cstdint>
#include <string>
#include <string_view>

inline constexpr std::string_view RecursiveSwitches = " /b  /s ";
inline constexpr std::string_view BareSwitches = " /b ";

// The five inputs as the window holds them, before anything is derived.
struct SearchInputs {
  std::int32_t caseSensitive = 0;  // check states: 0 clear, non-zero set
  std::int32_t subfolders = 0;
  std::u16string searchText;
  std::u16string filePatterns;
  std::u16string folder;
};

struct SearchRequest {
  std::u16string typedSearchText;  // as the box held it: what the settings keep
  std::string searchText;          // in the ANSI code page: the bytes of the ANSI form
  // The characters of the typed text that the code page cannot spell, each
  // once: a stand-in for one would match other text, so such a text has no
  // ANSI form. Empty when it spells all.
  std::u16string unspelledCharacters;
  std::u16string filePatterns;  // as typed
  std::u16string folder;        // searched: without its quotes, with backslashes only, none trailing
  std::u16string typedFolder;   // as the box held it, without trailing backslashes: what the settings keep
  std::int32_t caseSensitive = 0;
  std::int32_t subfolders = 0;
  std::string listingSwitches;  // RecursiveSwitches or BareSwitches
};

// The request of the inputs, but for the search text's ANSI spelling, which
// only the system knows: the switches follow the SubFolders state and the
// folder is made the one searched.
SearchRequest requestFrom(const SearchInputs& inputs);

// The folder that a typed folder text names: pasted with its quotes
// (Explorer's "Copy as path" gives "D:\Work") it is the folder between them,
// since no folder's name holds a double quote; forward slashes, as many
// programs write paths, are backslashes; trailing backslashes go; one in
// the extended-length or device form is in its plain form where it has one,
// with its "." and ".." names resolved.
std::u16string searchedFolder(std::u16string_view typed);

// A text that begins and ends with a double quote without the two; any other
// text as it is, its quotes included.
std::u16string_view folderBetweenQuotes(std::u16string_view text);

extern SearchRequest TheSearchRequest;
