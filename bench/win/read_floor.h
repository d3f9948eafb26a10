#pragma once
// What every benchmark of the scan is held against: the candidates a list
// file names, and the read floor, the same opens, size queries and reads of
// every byte that the scan makes, with no test.
#include <string>
#include <vector>

#include "engine/listing/search_request.h"

// The candidate paths of a list file, as the scan composes them.
std::vector<std::wstring> candidates(const SearchRequest& request, const std::wstring& listFile);

// Every byte of every candidate read through one reused buffer, nothing tested;
// on `threads` threads, each with a buffer of its own, taking the next
// candidate in turn: what the workers cost the system with no test and no
// ordering.
void readFloor(const std::vector<std::wstring>& paths, unsigned threads = 1);
