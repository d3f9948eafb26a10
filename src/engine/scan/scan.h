#pragma once
// The scan: every listed file is read and tested for the needle, as soon as
// the listing has named it.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/listing/listing.h"
#include "engine/listing/search_request.h"
#include "engine/match/text_forms.h"
#include "engine/scan/candidate_pool.h"
#include "engine/scan/result_sink.h"
#include "platform/code_page_facts.h"

// The search text as typed and, where the code page spells it, its ANSI
// bytes, lower-cased unless the search is case-sensitive.
SearchNeedle makeNeedle(const SearchRequest& request);

// Runs the listing commands one after another and, while each runs, reads
// the lines it appends to the list file from `freshLinesFrom` on and hands
// every candidate that holds the needle to `results`, in list order. The
// interpreter lists and the program reads at the same time, in two
// processes. What a command appended up to its end is its part: its bare
// names join the folder it listed, and its last line counts without a
// terminator. An empty needle makes every line a result without opening any
// file; the list file itself is never one. When `results` asks to stop, the
// running command is ended and nothing more is listed or tested; it is also
// asked while a large candidate is read, which then is no result.
// `facts` are the system code page's. The candidates are tested on
// `workers` threads; the rows are added on the calling thread only.
// A recursive listing's lines under a subfolder whose name ends in a dot
// name the files of the folder without the dot: they are passed over, and
// that subfolder is listed as itself right after the command that found it,
// before the next pattern's.
//
// What the listing passed over while it ran, with the place of its pattern
// among the request's.
struct SkippedWhileListing {
  std::size_t patternIndex = 0;
  SkippedPattern skipped;
};
struct ListAndScanEnd {
  bool stopped = false;
  std::uint32_t startError = 0;  // why a command could not be started; the search then ends
  // In pattern order: the patterns whose interpreter ended before DIR had
  // listed everything (a crash, a kill, an error code), their rows kept; and
  // the dotted subfolders that could not be listed as themselves, each named
  // by its path and the pattern's entry pattern.
  std::vector<SkippedWhileListing> skipped;
};
ListAndScanEnd listAndScan(const SearchRequest& request, const SearchNeedle& needle, const std::wstring& listFile,
                           std::uint64_t freshLinesFrom, const std::vector<ListingCommand>& commands,
                           const CodePageFacts& facts, ResultSink& results, unsigned workers = candidateWorkers());

// The same for the lines that a listing of the request's folder left in the
// list file from `startOffset` on, with no command running.
void scanListFile(const SearchRequest& request, const SearchNeedle& needle, const std::wstring& listFile,
                  std::uint64_t startOffset, const CodePageFacts& facts, ResultSink& results,
                  unsigned workers = candidateWorkers());
