#pragma once
// A whole search, from the window's inputs to the last result row.
#include "engine/listing/search_request.h"
#include "engine/scan/result_sink.h"

// The request of the inputs, the search text spelled in the system's ANSI
// code page.
SearchRequest capturedRequest(const SearchInputs& inputs);

// Overwrites every field of TheSearchRequest from the inputs.
void captureRequest(const SearchInputs& inputs);

// Captures the inputs, lists the candidates with one DIR command per pattern,
// and scans them while they are listed, reporting the rows to `results` in
// list order. A search that cannot run as typed tells `results` why before
// anything is listed; patterns that cannot be listed as typed are passed
// over and named when the others' search has ended.
void runSearch(const SearchInputs& inputs, ResultSink& results);
