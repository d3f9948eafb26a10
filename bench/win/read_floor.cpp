#include "read_floor.h"

#include <windows.h>

#include <algorithm>

#include "engine/list_file_lines.h"
#include "engine/listing_rules.h"
#include "engine/scan.h"
#include "platform/file_path.h"

std::vector<std::string> candidates(const SearchRequest& request, const std::string& listFile) {
  const UniqueHandle file(
      CreateFileW(fileSystemPath(listFile).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
  ListFileLines lines([&](char* buffer, std::size_t capacity) -> std::size_t {
    DWORD read = 0;
    return ReadFile(file.get(), buffer, static_cast<DWORD>(capacity), &read, nullptr) ? read : 0;
  });
  std::vector<std::string> paths;
  for (std::string line; lines.next(line);) paths.push_back(composeCandidatePath(request, line));
  return paths;
}

UniqueHandle openCandidate(const std::string& path) {
  return UniqueHandle(CreateFileW(fileSystemPath(path).c_str(), GENERIC_READ,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                  FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
}

void readFloor(const std::vector<std::string>& paths) {
  static std::vector<char> buffer(CandidatePieceSize);
  for (const std::string& path : paths) {
    const UniqueHandle file = openCandidate(path);
    LARGE_INTEGER size;
    if (!file || !GetFileSizeEx(file.get(), &size)) continue;
    for (long long left = size.QuadPart; left > 0;) {
      DWORD read = 0;
      const auto want = static_cast<DWORD>(std::min<long long>(left, static_cast<long long>(buffer.size())));
      if (!ReadFile(file.get(), buffer.data(), want, &read, nullptr) || read == 0) break;
      left -= read;
    }
  }
}
