#pragma once
// The in-memory cases, shared by the native and the i686 benchmark: a 64 MiB
// buffer of text, needles of 1, 3, 8 and 32 bytes that never occur in it, or
// that occur once, in upper case, at its very end.
#include <string>
#include <vector>

#include "engine/match/containment.h"

struct ContainmentCase {
  std::string name;
  std::string needle;  // lower case
  bool atEnd;
};

inline constexpr std::size_t BenchBufferSize = 64u << 20;

std::vector<ContainmentCase> containmentCases();
std::string benchBuffer(const ContainmentCase& c);
// The needle in upper case, as the at-end cases hold it.
std::string upperNeedle(const ContainmentCase& c);
