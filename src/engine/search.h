#pragma once
// A whole search, from the window's inputs to the last result row.
#include "engine/result_sink.h"
#include "engine/search_request.h"

// Overwrites all six fields of TheSearchRequest from the inputs.
void captureRequest(const SearchInputs& inputs);

// Captures the inputs, lists the candidates with one DIR command per pattern,
// then scans them, reporting the rows to `results` in list order.
void runSearch(const SearchInputs& inputs, ResultSink& results);
