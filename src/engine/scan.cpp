#include "engine/scan.h"

#include <windows.h>

#include <algorithm>
#include <limits>
#include <optional>

#include "engine/containment.h"
#include "engine/list_file_lines.h"
#include "engine/listing_rules.h"
#include "engine/stream_search.h"
#include "engine/whole_characters.h"
#include "platform/ansi_text.h"
#include "platform/file_path.h"
#include "platform/system_code_page.h"
#include "platform/unique_handle.h"

namespace {

// Decides for each candidate whether it holds the needle. A single-byte code
// page folds the content while comparing, through a map built once; a
// multi-byte one is lowered character by character as the system lowers
// them, keeping its length, since its trail bytes must not be folded on their
// own, and in a double-byte one only occurrences that begin a character count.
class CandidateTest {
 public:
  CandidateTest(std::string_view needle, bool caseSensitive, const CodePageFacts& facts)
      : facts_(facts),
        lowerBySystem_(!caseSensitive && facts.kind != CodePageKind::SingleByte),
        lowering_(facts, lowerCharacterBySystem),
        finder_(needle, caseSensitive || lowerBySystem_ ? identityLowerMap() : facts.lower),
        search_(finder_, CandidatePieceSize, lowerBySystem_ ? wholeCharacterLowering() : nullptr, facts) {}

  bool holdsNeedle(const std::string& path) {
    // Shared with writers and deleters, so that a file an editor or a
    // logger holds open is still searched.
    const UniqueHandle file(CreateFileW(fileSystemPath(path).c_str(), GENERIC_READ,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                        FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    // Only disk files: a listed device name (CON, NUL, COM1, a pipe) opens a
    // device, which must never be read.
    if (!file || GetFileType(file.get()) != FILE_TYPE_DISK) return false;
    LARGE_INTEGER size;
    if (!GetFileSizeEx(file.get(), &size) || size.QuadPart <= 0) return false;
    return search_.found(static_cast<std::uint64_t>(size.QuadPart),
                         [&file](unsigned char* buffer, std::size_t capacity) -> std::size_t {
                           DWORD read = 0;
                           if (!ReadFile(file.get(), buffer, static_cast<DWORD>(capacity), &read, nullptr)) return 0;
                           return read;
                         });
  }

 private:
  StreamSearch::LowerFn wholeCharacterLowering() {
    return [this](unsigned char* bytes, std::size_t count, bool last) {
      return lowerWholeCharacters(bytes, count, last, facts_,
                                  [this](unsigned char* whole, std::size_t size) { lowering_.lower(whole, size); });
    };
  }

  CodePageFacts facts_;
  bool lowerBySystem_;
  CodePageLowering lowering_;
  NeedleFinder finder_;
  StreamSearch search_;
};

bool exists(const std::string& path) {
  return GetFileAttributesW(fileSystemPath(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool isPlainAscii(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Windows' command interpreter writes redirected DIR output in the OEM code
// page, not the ANSI one the program reads it in (Wine writes ANSI). A line
// whose ANSI reading names nothing, while its OEM reading names a file or a
// folder, is taken in its OEM reading.
class ListedNames {
 public:
  ListedNames() : codePagesDiffer_(GetACP() != GetOEMCP()) {}

  std::string candidate(const SearchRequest& request, const std::string& listedFolder, const std::string& line) const {
    std::string path = composeCandidatePath(request, listedFolder, line);
    if (!codePagesDiffer_ || isPlainAscii(line) || exists(path)) return path;
    // Only an exact reading: a stand-in or a look-alike names another file.
    const std::optional<std::string> oemLine = oemToAnsiExactly(line);
    if (!oemLine) return path;
    std::string oemPath = composeCandidatePath(request, listedFolder, *oemLine);
    return exists(oemPath) ? oemPath : path;
  }

 private:
  bool codePagesDiffer_;
};

// Others may read the list while it is scanned, nothing may write or delete
// it. Indexers, sync clients and virus scanners open a new file for a
// moment; such a sharing violation passes within a while, so the open is
// tried again for up to two seconds.
UniqueHandle openListFile(const std::string& listFile) {
  constexpr ULONGLONG PatienceMs = 2000;
  constexpr DWORD RetryEveryMs = 20;
  const std::wstring path = fileSystemPath(listFile);
  const ULONGLONG start = GetTickCount64();
  for (;;) {
    UniqueHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                  FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (file || GetLastError() != ERROR_SHARING_VIOLATION || GetTickCount64() - start >= PatienceMs) return file;
    Sleep(RetryEveryMs);
  }
}

}  // namespace

std::string makeNeedle(const SearchRequest& request) {
  std::string needle = request.searchText;
  if (request.caseSensitive == 0) lowerInPlace(needle);
  return needle;
}

void scanListFile(const SearchRequest& request, std::string_view needle, const std::string& listFile,
                  const Listing& listing, const CodePageFacts& facts, const RowFn& addRow) {
  if (listing.parts.empty()) return;
  const UniqueHandle file = openListFile(listFile);
  if (!file) return;
  if (listing.start != 0) {
    LARGE_INTEGER offset;
    offset.QuadPart = static_cast<LONGLONG>(listing.start);
    if (!SetFilePointerEx(file.get(), offset, nullptr, FILE_BEGIN)) return;
  }
  CandidateTest test(needle, request.caseSensitive != 0, facts);
  const ListedNames names;
  std::uint64_t position = listing.start;
  bool fileEnded = false;  // at its end, at a Ctrl-Z, or by a failed read
  for (const ListedPart& part : listing.parts) {
    if (fileEnded) return;
    std::uint64_t left = part.end > position ? part.end - position : 0;
    position = std::max(position, part.end);
    // Each part is read up to its own end only, so that its lines are its own.
    ListFileLines lines([&](char* buffer, std::size_t capacity) -> std::optional<std::size_t> {
      if (left == 0) return 0;
      DWORD read = 0;
      const DWORD wanted = static_cast<DWORD>(std::min<std::uint64_t>(capacity, left));
      if (!ReadFile(file.get(), buffer, wanted, &read, nullptr)) {
        fileEnded = true;
        return std::nullopt;  // a failed read ends the lines, a cut one too
      }
      if (read == 0) {
        fileEnded = true;
        return 0;
      }
      // The reader stops at a Ctrl-Z; nothing after it, in any part, is read.
      if (std::find(buffer, buffer + read, '\x1A') != buffer + read) fileEnded = true;
      left -= read;
      return read;
    });
    std::string line;
    while (lines.next(line)) {
      const std::string path = names.candidate(request, part.listedFolder, line);
      if (needle.empty() || test.holdsNeedle(path)) addRow(path);
    }
  }
}

void scanListFile(const SearchRequest& request, std::string_view needle, const std::string& listFile,
                  std::uint64_t startOffset, const CodePageFacts& facts, const RowFn& addRow) {
  Listing listing;
  listing.start = startOffset;
  listing.parts.push_back({std::numeric_limits<std::uint64_t>::max(), request.folder});
  scanListFile(request, needle, listFile, listing, facts, addRow);
}
