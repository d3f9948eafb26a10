#pragma once
// A whole search, from the window's inputs to the last result row.

// Copies the window's five inputs into TheSearchRequest.
void captureRequest();

// Lists the candidates with one DIR command per pattern, then scans them.
void runSearch();
