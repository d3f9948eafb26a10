#pragma once
// The in-memory cases of the finder, shared by the native and the i686
// benchmark: a 64 MiB
// buffer of text, needles of 1, 3, 8 and 32 bytes that never occur in it, or
// that occur once, in upper case, at its very end.
#include <string>
#include <vector>

#include <cstddef>

struct FinderCase {
  std::string name;
  std::string needle;  // lower case
  bool atEnd;
};

inline constexpr std::size_t BenchBufferSize = 64u << 20;

std::vector<FinderCase> finderCases();
std::string benchBuffer(const FinderCase& c);
// The needle in upper case, as the at-end cases hold it.
std::string upperNeedle(const FinderCase& c);
