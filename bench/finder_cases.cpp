/*
 * Produces the needles and the repeatable text for the finder benchmarks. Each needle gives one
 * case that must not match and one that must, and the buffer builder writes the upper-case needle
 * over the tail for the latter.
 */
#include "finder_cases.h"

#include <random>

std::vector<FinderCase> finderCases() {
  const std::string needles[] = {"~", "kq~", "kestrune", "kestrune searches files for text"};
  std::vector<FinderCase> cases;
  for (const std::string& n : needles) {
    cases.push_back({"len" + std::to_string(n.size()) + "/none", n, false});
    cases.push_back({"len" + std::to_string(n.size()) + "/at-end", n, true});
  }
  return cases;
}

std::string benchBuffer(const FinderCase& c) {
  static const char* const words[] = {"the ",  "of ",     "and ",    "to ",     "in ",    "is ",
                                      "that ", "for ",    "it ",     "with ",   "printf", "(",
                                      ");\n",  "return ", "struct ", "static ", "int ",   "char "};
  // A fixed seed yields the same text on each call.
  std::mt19937 random(7);
  std::string buffer;
  buffer.reserve(BenchBufferSize);
  while (buffer.size() < BenchBufferSize) buffer += words[random() % (sizeof words / sizeof *words)];
  // The last word may overshoot, so the excess is cut off.
  buffer.resize(BenchBufferSize);
  if (c.atEnd) buffer.replace(buffer.size() - c.needle.size(), c.needle.size(), upperNeedle(c));
  return buffer;
}

std::string upperNeedle(const FinderCase& c) {
  std::string upper = c.needle;
  // Only ASCII letters change: "kq~" becomes "KQ~", while "~" stays as it is.
  for (char& ch : upper)
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 32);
  return upper;
}
