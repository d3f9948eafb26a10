#pragma once
// The scan phase: every listed file is read and tested for the needle.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/listing.h"
#include "engine/search_request.h"
#include "platform/code_page_facts.h"

using RowFn = std::function<void(const std::string& path)>;

// How much of a candidate is read at a time: small enough to be tested while
// still in the cache, large enough that the calls cost little.
inline constexpr std::size_t CandidatePieceSize = 256 * 1024;

// The search text, lower-cased unless the search is case-sensitive.
std::string makeNeedle(const SearchRequest& request);

// Reads what the listing appended to the list file, part by part, and hands
// each candidate that holds the needle to `addRow`, in list order; a bare
// name joins the folder that its part listed. Bytes outside the parts are not
// this search's and are never read. An empty needle makes every line a
// result without opening any file. `facts` are the system code page's.
void scanListFile(const SearchRequest& request, std::string_view needle, const std::string& listFile,
                  const Listing& listing, const CodePageFacts& facts, const RowFn& addRow);

// The same for every line from `startOffset` to the end of the file, as if
// one listing of the request's folder had written them.
void scanListFile(const SearchRequest& request, std::string_view needle, const std::string& listFile,
                  std::uint64_t startOffset, const CodePageFacts& facts, const RowFn& addRow);
