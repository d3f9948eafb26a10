/*
 * Turns a list file into candidate paths and then reads those files whole, discarding the bytes,
 * to show what file access alone costs. The paths keep the list's order, and the readers share one
 * atomic index into them, so each path goes to one reader. A file that cannot be opened or sized
 * is passed over.
 */
#include "read_floor.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <thread>

#include "engine/listing/list_file_lines.h"
#include "engine/listing/listing_rules.h"
#include "engine/scan/candidate_check.h"
#include "platform/ansi_text.h"
#include "platform/file_path.h"
#include "platform/utf16.h"

std::vector<std::wstring> candidates(const SearchRequest& request, const std::wstring& listFile) {
  const UniqueHandle file(
      CreateFileW(fileSystemPath(listFile).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
  ListFileLines lines;
  std::vector<char> buffer(64 * 1024);
  // Ends on a failed read and on a successful one of zero bytes, which marks the end of the file.
  for (DWORD read = 0; ReadFile(file.get(), buffer.data(), static_cast<DWORD>(buffer.size()), &read, nullptr) && read;)
    lines.append(buffer.data(), read);
  const std::u16string folder = request.folder;
  std::vector<std::wstring> paths;
  std::u16string line;
  while (lines.next(line)) paths.push_back(toSystemWide(composeCandidatePath(request, folder, line)));
  // Picks up a last line that no line break ends.
  if (lines.rest(line)) paths.push_back(toSystemWide(composeCandidatePath(request, folder, line)));
  return paths;
}

namespace {

void readEach(const std::vector<std::wstring>& paths, std::atomic<std::size_t>& next) {
  std::vector<char> buffer(CandidatePieceSize);
  // The atomic increment claims an index, so two threads never get the same file.
  for (std::size_t i = next++; i < paths.size(); i = next++) {
    const UniqueHandle file = openCandidate(paths[i]);
    LARGE_INTEGER size;
    if (!file || !GetFileSizeEx(file.get(), &size)) continue;
    for (long long left = size.QuadPart; left > 0;) {
      DWORD read = 0;
      // Limited to the buffer before the cast, since a file's size may exceed a DWORD.
      const auto want = static_cast<DWORD>(std::min<long long>(left, static_cast<long long>(buffer.size())));
      // Zero bytes before the expected end, as when the file has shrunk, must stop the loop, or
      // `left` would never fall.
      if (!ReadFile(file.get(), buffer.data(), want, &read, nullptr) || read == 0) break;
      left -= read;
    }
  }
}

}  // namespace

void readFloor(const std::vector<std::wstring>& paths, unsigned threads) {
  std::atomic<std::size_t> next{0};
  // Zero or one thread reads on the caller's own, with no thread to start.
  if (threads <= 1) return readEach(paths, next);
  std::vector<std::thread> readers;
  for (unsigned i = 0; i < threads; ++i) readers.emplace_back([&] { readEach(paths, next); });
  // The readers use `next` and `paths` by reference, so they must finish before this returns.
  for (std::thread& reader : readers) reader.join();
}
