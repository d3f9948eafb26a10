/*
 * Turns a finished list file into candidate paths, then reads those files without testing them.
 * The paths from candidates are what callers hand to readFloor, so list parsing stays outside the
 * floor's timing.
 */
#include "read_floor.h"

#include <windows.h>

#include <algorithm>

#include "engine/candidate_test.h"
#include "engine/list_file_lines.h"
#include "engine/listing_rules.h"
#include "platform/ansi_text.h"
#include "platform/file_path.h"
#include "platform/utf16.h"

std::vector<std::wstring> candidates(const SearchRequest& request, const std::wstring& listFile) {
  // Share mode 0 makes this open fail while another handle is still reading or writing the list,
  // so the listing must have ended.
  const UniqueHandle file(
      CreateFileW(fileSystemPath(listFile).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
  ListFileLines lines;
  std::vector<char> buffer(64 * 1024);
  for (DWORD read = 0; ReadFile(file.get(), buffer.data(), static_cast<DWORD>(buffer.size()), &read, nullptr) && read;)
    lines.append(buffer.data(), read);
  const std::u16string folder = request.folder;
  std::vector<std::wstring> paths;
  std::u16string line;
  while (lines.next(line)) paths.push_back(toSystemWide(composeCandidatePath(request, folder, line)));
  // A last line left over once next finds no more still counts as a path.
  if (lines.rest(line)) paths.push_back(toSystemWide(composeCandidatePath(request, folder, line)));
  return paths;
}

void readFloor(const std::vector<std::wstring>& paths) {
  static std::vector<char> buffer(CandidatePieceSize);
  for (const std::wstring& path : paths) {
    const UniqueHandle file = openCandidate(path);
    LARGE_INTEGER size;
    if (!file || !GetFileSizeEx(file.get(), &size)) continue;
    for (long long left = size.QuadPart; left > 0;) {
      DWORD read = 0;
      const auto want = static_cast<DWORD>(std::min<long long>(left, static_cast<long long>(buffer.size())));
      // A file that shrank after the size query reads zero bytes; without this break the loop
      // would never end.
      if (!ReadFile(file.get(), buffer.data(), want, &read, nullptr) || read == 0) break;
      left -= read;
    }
  }
}
