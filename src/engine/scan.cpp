#include "engine/scan.h"

#include <windows.h>

#include <limits>
#include <new>

#include "engine/containment.h"
#include "engine/file_path.h"
#include "engine/list_file_lines.h"
#include "engine/listing_rules.h"
#include "engine/lower_map.h"
#include "engine/unique_handle.h"

namespace {

// Decides for one file's content whether it holds the needle. With a
// single-byte code page the content is folded while comparing; a multi-byte
// one is lowered whole first, since its trail bytes must not be folded alone.
class ContentTest {
 public:
  ContentTest(std::string_view needle, bool caseSensitive)
      : needle_(needle),
        lowerWhole_(!caseSensitive && !systemCodePageIsSingleByte()),
        fold_(caseSensitive || lowerWhole_ ? identityLowerMap() : systemLowerMap()) {}

  bool holdsNeedle(std::string content) const {
    if (lowerWhole_) lowerInPlace(content);
    return containsFolded(content, needle_, fold_);
  }

 private:
  std::string_view needle_;
  bool lowerWhole_;
  LowerMap fold_;
};

}  // namespace

std::string makeNeedle(const SearchRequest& request) {
  std::string needle = request.searchText;
  if (request.caseSensitive == 0) lowerInPlace(needle);
  return needle;
}

void scanListFile(const SearchRequest& request, std::string_view needle, const std::string& listFile,
                  std::uint64_t startOffset, const ResultSink& addRow) {
  // No sharing: nothing may write the list while it is read.
  const UniqueHandle file(CreateFileW(fileSystemPath(listFile).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
  if (!file) return;
  if (startOffset != 0) {
    LARGE_INTEGER offset;
    offset.QuadPart = static_cast<LONGLONG>(startOffset);
    if (!SetFilePointerEx(file.get(), offset, nullptr, FILE_BEGIN)) return;
  }
  ListFileLines lines([&file](char* buffer, std::size_t capacity) -> std::size_t {
    DWORD read = 0;
    if (!ReadFile(file.get(), buffer, static_cast<DWORD>(capacity), &read, nullptr)) return 0;
    return read;
  });
  const ContentTest test(needle, request.caseSensitive != 0);
  std::string line;
  while (lines.next(line)) {
    const std::string path = composeCandidatePath(request, line);
    if (needle.empty() || test.holdsNeedle(readWholeFile(path))) addRow(path);
  }
}

std::string readWholeFile(const std::string& path) {
  // Shared with writers and deleters, so that a file an editor or a logger
  // holds open is still searched.
  const UniqueHandle file(CreateFileW(fileSystemPath(path).c_str(), GENERIC_READ,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                      OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
  if (!file) return {};
  LARGE_INTEGER size;
  if (!GetFileSizeEx(file.get(), &size) || size.QuadPart <= 0) return {};
  if (static_cast<unsigned long long>(size.QuadPart) > std::numeric_limits<DWORD>::max()) return {};
  std::string content;
  try {
    content.resize(static_cast<std::size_t>(size.QuadPart));
  } catch (const std::bad_alloc&) {
    return {};
  }
  DWORD read = 0;
  if (!ReadFile(file.get(), content.data(), static_cast<DWORD>(content.size()), &read, nullptr)) read = 0;
  content.resize(read);
  return content;
}
