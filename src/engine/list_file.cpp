#include "engine/list_file.h"

#include <windows.h>

#include <cstdint>
#include <optional>

#include "platform/file_path.h"
#include "platform/file_virtualization.h"
#include "platform/long_path.h"
#include "platform/unique_handle.h"

namespace {

// The folder's path as the file system knows it, through links, substituted
// drives and short names; its full path when it cannot be opened.
std::wstring finalFolderPath(const std::wstring& folder) {
  const UniqueHandle handle(CreateFileW(folder.c_str(), FILE_READ_ATTRIBUTES,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                        FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (handle) {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
      const DWORD length = GetFinalPathNameByHandleW(handle.get(), path.data(), static_cast<DWORD>(path.size()),
                                                     FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
      if (length == 0) break;
      if (length < path.size()) {
        path.resize(length);
        return path;
      }
      path.resize(length);
    }
  }
  return folder;
}

constexpr wchar_t ListFileName[] = L"kestrune_dir.txt";

// Opens the file the commands' ">>" will write, creating it when it is
// missing; one that is there is not cut, so that a stale file which could
// not be removed still ends where this search's lines will begin.
bool listFileCanBeWritten(const std::wstring& listFile) {
  const UniqueHandle file(CreateFileW(fileSystemPath(listFile).c_str(), GENERIC_WRITE,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
  return file.valid();
}

// The list file at `path`, held for this search and a stale one removed.
ListFilePlace placeAt(const std::wstring& path) {
  // Copies whose searches share this list file take turns: the mutex is held
  // before the old file goes, and to the end of the scan.
  HeldMutex inUse(listFileMutexName(path));
  const std::uint64_t freshLinesFrom = removeStaleListFile(path);
  return ListFilePlace{path, freshLinesFrom, std::move(inUse)};
}

// The list file in `folder`, a stale one removed, if the commands can write
// it there. The command line is UTF-16, so any name will do; but the
// interpreter's ">>" takes only a plain path, which opens nothing at
// MAX_PATH characters and more.
std::optional<ListFilePlace> writablePlaceIn(const std::wstring& folder) {
  if (folder.empty()) return std::nullopt;
  const std::wstring path = folder + ListFileName;
  const std::optional<std::wstring> full = resolvedPath(path);
  if (!full || full->size() >= ShortPathLimit) return std::nullopt;
  ListFilePlace place = placeAt(path);
  if (!listFileCanBeWritten(place.path)) return std::nullopt;
  return place;
}

// "%LOCALAPPDATA%\Kestrune\", made when it is first needed.
std::wstring ownLocalAppDataFolder() {
  const std::wstring local = localAppDataFolder();
  if (local.empty()) return {};
  const std::wstring own = local + L"Kestrune\\";
  CreateDirectoryW(own.c_str(), nullptr);
  return own;
}

}  // namespace

std::wstring listFilePath() { return executableFolder() + ListFileName; }

ListFilePlace prepareListFile() {
  // The test of the folder must not pass where only the program's writes
  // would be redirected.
  const FileVirtualizationOff asTheInterpreterSeesIt;
  if (auto place = writablePlaceIn(executableFolder())) return std::move(*place);
  if (auto place = writablePlaceIn(ownLocalAppDataFolder())) return std::move(*place);
  if (auto place = writablePlaceIn(temporaryFolder())) return std::move(*place);
  // Nowhere to write: the commands add nothing, and the scan reads what the
  // executable folder's list file holds of its own.
  return placeAt(listFilePath());
}

std::uint64_t removeStaleListFile(const std::wstring& listFile) {
  const std::wstring path = fileSystemPath(listFile);
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return 0;
  if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return 0;
  constexpr DWORD Protecting = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
  if (data.dwFileAttributes & Protecting) SetFileAttributesW(path.c_str(), data.dwFileAttributes & ~Protecting);
  DeleteFileW(path.c_str());
  // Its result is not the last word: Wine reports a file that the file
  // system refuses to remove (an immutable one) as deleted, and Windows one
  // that another program holds open with delete sharing, which stays until
  // that program lets go. Whatever is still there is not this search's.
  return fileSizeAt(path).value_or(0);
}

std::wstring listFileMutexName(const std::wstring& listFile) {
  const std::wstring given = fileSystemPath(listFile);
  const std::wstring path = resolvedPath(given).value_or(given);
  const std::size_t slash = path.rfind(L'\\');
  std::wstring canonical = path;
  if (slash != std::wstring::npos) {
    canonical = finalFolderPath(path.substr(0, slash + 1));
    if (canonical.empty() || canonical.back() != L'\\') canonical += L'\\';
    canonical += path.substr(slash + 1);
  }
  // File names are compared without regard to case, and so are these.
  CharUpperBuffW(canonical.data(), static_cast<DWORD>(canonical.size()));
  // A mutex name holds no backslash and has a length limit; a hash has
  // neither trouble.
  std::uint64_t hash = 14695981039346656037ull;  // 64-bit FNV-1a
  for (const wchar_t c : canonical) {
    hash ^= static_cast<std::uint16_t>(c);
    hash *= 1099511628211ull;
  }
  std::wstring name = L"Local\\Kestrune-list-";
  for (int shift = 60; shift >= 0; shift -= 4) name += L"0123456789abcdef"[(hash >> shift) & 0xF];
  return name;
}
