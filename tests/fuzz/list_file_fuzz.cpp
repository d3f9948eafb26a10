// The list-file line reader and composeCandidatePath on any bytes: lines
// never hold a CR or Ctrl-Z, together they never exceed the input, and the
// result does not depend on how the reads are cut.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/list_file_lines.h"
#include "engine/listing_rules.h"
#include "support/memory_source.h"

namespace {
std::vector<std::string> read(const std::string& bytes, std::size_t piece) {
  MemorySource source(bytes, piece);
  ListFileLines lines(source.reader(), 7);
  std::vector<std::string> all;
  for (std::string line; lines.next(line);) all.push_back(line);
  return all;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const auto whole = read(bytes, 1 << 20);
  if (read(bytes, 1 + size % 5) != whole) std::abort();
  std::size_t total = 0;
  SearchInputs inputs;
  inputs.folder = "C:\\data\\";
  const SearchRequest request = requestFrom(inputs, CodePageFacts{});
  for (const std::string& line : whole) {
    if (line.find('\r') != std::string::npos || line.find('\x1A') != std::string::npos) std::abort();
    total += line.size();
    if (composeCandidatePath(request, line) != "C:\\data\\" + line) std::abort();
  }
  if (total > size) std::abort();
  return 0;
}
