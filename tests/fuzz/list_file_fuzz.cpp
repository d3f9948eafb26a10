// The list-file line reader and composeCandidatePath on any bytes: lines
// never hold a CR LF, together they never exceed the input, and the
// result does not depend on how the bytes arrive. A recursive line under the
// short form DIR was given is spelled under the long one, or passed over
// with the dotted subfolder it is under.
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "engine/listing/list_file_lines.h"
#include "engine/listing/listing_rules.h"

namespace {
std::vector<std::u16string> read(const std::string& bytes, std::size_t piece) {
  ListFileLines lines;
  std::vector<std::u16string> all;
  std::u16string line;
  for (std::size_t at = 0; at < bytes.size(); at += piece) {
    lines.append(bytes.data() + at, std::min(piece, bytes.size() - at));
    while (lines.next(line)) all.push_back(line);
  }
  if (lines.rest(line)) all.push_back(line);
  return all;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const auto whole = read(bytes, 1 << 20);
  if (read(bytes, 1 + size % 5) != whole) std::abort();
  std::size_t total = 0;
  SearchInputs inputs;
  inputs.folder = u"C:\\data\\";
  const SearchRequest request = requestFrom(inputs);
  inputs.subfolders = 1;
  const SearchRequest recursive = requestFrom(inputs);
  for (const std::u16string& line : whole) {
    if (line.find(u"\r\n") != std::u16string::npos) std::abort();
    total += line.size() * 2;
    if (composeCandidatePath(request, u"C:\\data", line) != u"C:\\data\\" + line) std::abort();
    const ListedFolder shortened{.folder = {}, .givenAs = u"C:\\DATA~1", .spelled = u"C:\\data."};
    const std::optional<std::u16string> respelled = candidatePath(recursive, shortened, u"C:\\DATA~1\\" + line);
    if (respelled && *respelled != u"C:\\data.\\" + line) std::abort();
    if (!respelled && !hasNameEndingInDot(line)) std::abort();
    // A line passed over names the dotted subfolder to list as itself: a
    // folder of the line's own, spelled under the long form, ending in a dot.
    const std::optional<std::u16string> dotted = dottedSubfolderOf(recursive, shortened, u"C:\\DATA~1\\" + line);
    if (dotted.has_value() == respelled.has_value()) std::abort();
    if (dotted) {
      const std::u16string spelled = u"C:\\data.\\" + line;
      const bool aFolderOfTheLine = spelled.starts_with(*dotted + u'\\') || spelled.starts_with(*dotted + u'/');
      if (!dotted->starts_with(u"C:\\data.\\") || dotted->back() != u'.' || !aFolderOfTheLine) std::abort();
    }
  }
  if (total > size) std::abort();
  return 0;
}
