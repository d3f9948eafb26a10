/*
 * Produces the needles and the repeatable text for the containment benchmarks, and a case-folding
 * map for Western letters. A caller takes a case from the list and passes it to the buffer
 * builder, which overwrites the tail of the text where the case asks for a match.
 */
#include "containment_cases.h"

#include <random>

std::vector<ContainmentCase> containmentCases() {
  // No word drawn below contains "k" or "~", so no needle arises by chance, even across two words.
  const std::string needles[] = {"~", "kq~", "kestrune", "kestrune searches files for text"};
  std::vector<ContainmentCase> cases;
  for (const std::string& n : needles) {
    cases.push_back({"len" + std::to_string(n.size()) + "/none", n, false});
    cases.push_back({"len" + std::to_string(n.size()) + "/at-end", n, true});
  }
  return cases;
}

std::string benchBuffer(const ContainmentCase& c) {
  static const char* const words[] = {"the ",  "of ",     "and ",    "to ",     "in ",    "is ",
                                      "that ", "for ",    "it ",     "with ",   "printf", "(",
                                      ");\n",  "return ", "struct ", "static ", "int ",   "char "};
  std::mt19937 random(7);
  std::string buffer;
  buffer.reserve(BenchBufferSize);
  while (buffer.size() < BenchBufferSize) buffer += words[random() % (sizeof words / sizeof *words)];
  buffer.resize(BenchBufferSize);
  if (c.atEnd) {
    std::string upper = c.needle;
    for (char& ch : upper)
      if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 32);
    // Equal lengths keep the buffer's size unchanged.
    buffer.replace(buffer.size() - upper.size(), upper.size(), upper);
  }
  return buffer;
}

LowerMap westernFold() {
  LowerMap map = identityLowerMap();
  for (int ch = 'A'; ch <= 'Z'; ++ch) map[static_cast<std::size_t>(ch)] = static_cast<unsigned char>(ch + 32);
  // 0xC4 becomes 0xE4, for example; 0xD7 is the multiplication sign, which has no lower case.
  for (int ch = 0xC0; ch <= 0xDE; ++ch)
    if (ch != 0xD7) map[static_cast<std::size_t>(ch)] = static_cast<unsigned char>(ch + 32);
  return map;
}
